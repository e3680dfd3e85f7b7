/*
 * Runs a small HTTP/1.1 server on a background thread over plain sockets. The constructor listens
 * and then starts serve(), which accepts a client, reads its headers, has answer_for record the
 * target and render the route, and then sends the answer or holds the connection. The caller's
 * thread and the serving thread share the routes and the recorded targets under mutex_. A pipe
 * ends the serving thread's waits at shutdown, since they have no timeout.
 */
#include "support/local_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

const char* reason(long status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Without a '?' find gives npos, and substr then keeps the whole target; "/a?x=1" becomes "/a".
std::string without_query(const std::string& target) { return target.substr(0, target.find('?')); }

std::string raw_response(const HttpRoute& r) {
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    if (!r.content_type.empty()) out += "Content-Type: " + r.content_type + "\r\n";
    for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
    // When the length is left out, the client can only tell the end of the body by the connection
    // closing.
    if (r.declare_length) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    return out + "Connection: close\r\n\r\n" + r.body;
}

void send_all_and_close(int client, const std::string& raw) {
    size_t sent = 0;
    while (sent < raw.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        ssize_t n = send(client, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up (a body over its cap)
        sent += size_t(n);
    }
    close(client);
}

}  // namespace

HttpRoute HttpRoute::ok(std::string body, std::string content_type) {
    HttpRoute r;
    r.body = std::move(body);
    r.content_type = std::move(content_type);
    return r;
}

HttpRoute HttpRoute::json(std::string body) { return ok(std::move(body), "application/json"); }

HttpRoute HttpRoute::error(long status, std::string body) {
    HttpRoute r = ok(std::move(body));
    r.status = status;
    return r;
}

HttpRoute HttpRoute::redirect(std::string location) {
    HttpRoute r = error(302);
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

HttpRoute HttpRoute::stalled() {
    HttpRoute r;
    r.stall = true;
    return r;
}

LocalHttpServer::LocalHttpServer() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listen_fd_, 32) != 0 || getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        pipe(wake_) != 0)
        throw std::runtime_error("local http server: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    // Started last, because serve() uses the listening socket and the pipe at once. Clients may
    // connect as soon as the constructor returns: the socket already listens, so they queue.
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The byte is never read from the pipe, so every later readable() call sees it too and serve()
    // returns from whichever wait it is in.
    char c = 0;
    (void)!write(wake_[1], &c, 1);
    // Join before closing anything: the serving thread uses these descriptors and changes held_
    // without a lock.
    thread_.join();
    for (int fd : held_) close(fd);
    close(listen_fd_);
    close(wake_[0]);
    close(wake_[1]);
}

void LocalHttpServer::set_route(const std::string& path, HttpRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::paths_seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

int LocalHttpServer::request_count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& target : seen_) n += without_query(target) == path;
    return n;
}

// The system picks the port, as in the constructor, but listen is never called on the socket.
int LocalHttpServer::closed_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

bool LocalHttpServer::readable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A negative result, such as an interrupted call, just polls again.
    while (poll(fds, 2, -1) < 0) {
    }
    // Shutdown wins even when fd is ready as well.
    return !(fds[1].revents & POLLIN);
}

std::string LocalHttpServer::answer_for(const std::string& target, bool& stall) {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests for unknown paths count too.
    seen_.push_back(target);
    auto route = routes_.find(without_query(target));
    // stall is left untouched here, so the caller must pass it in as false.
    if (route == routes_.end()) return raw_response(HttpRoute::error(404));
    stall = route->second.stall;
    return raw_response(route->second);
}

// Connections are served one after another; each answer closes its connection.
void LocalHttpServer::serve() {
    while (readable(listen_fd_)) {
        int client = accept(listen_fd_, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char buf[4096];
        // Only the headers are waited for, up to their blank line; a request body is not looked
        // at.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!readable(client)) {
                // This client is not in held_, so the destructor would not close it.
                close(client);
                return;
            }
            ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        // With no space in the request, npos + 1 wraps to 0, which the next line takes as "no
        // target". For "GET /a?x=1 HTTP/1.1" start is 4 and the next space is at 10, giving the
        // six characters "/a?x=1".
        size_t start = request.find(' ') + 1;
        std::string target = start == 0 ? "" : request.substr(start, request.find(' ', start) - start);
        bool stall = false;
        std::string raw = answer_for(target, stall);
        if (stall)
            held_.push_back(client);  // keep the connection open, say nothing
        else
            send_all_and_close(client, raw);
    }
}

}  // namespace testing_support
