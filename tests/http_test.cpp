#include "platform/http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/settings.hpp"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpResponse;

constexpr auto generous = 10s;  // bound for waits that should end at once

// A loopback HTTP server on a free port. Each path answers with a fixed raw response; a path
// mapped to nullopt is read and never answered. Routes match the path without its query. Connections are served one after another.
class TestServer {
public:
    using Routes = std::map<std::string, std::optional<std::string>>;

    // `routes` gets the server's own port, for redirects back to it.
    explicit TestServer(const std::function<Routes(int port)>& routes) {
        listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_fd_, 16) != 0 ||
            getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || pipe(wake_) != 0)
            throw std::runtime_error("test server: cannot listen");
        port_ = ntohs(addr.sin_port);
        routes_ = routes(port_);
        thread_ = std::thread([this] { serve(); });
    }

    ~TestServer() {
        char c = 0;
        (void)!write(wake_[1], &c, 1);
        thread_.join();
        for (int fd : held_) close(fd);
        close(listen_fd_);
        close(wake_[0]);
        close(wake_[1]);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<std::string> paths_seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // A port nothing listens on: bound, then closed again.
    static int closed_port() {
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

private:
    // Waits for `fd` to be readable; false once the server is told to stop.
    bool readable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        while (poll(fds, 2, -1) < 0) {
        }
        return !(fds[1].revents & POLLIN);
    }

    void serve() {
        while (readable(listen_fd_)) {
            int client = accept(listen_fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                if (!readable(client)) {
                    close(client);
                    return;
                }
                ssize_t n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, size_t(n));
            }
            size_t start = request.find(' ') + 1;
            std::string path = request.substr(start, request.find(' ', start) - start);
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(path);
            }
            auto route = routes_.find(path.substr(0, path.find('?')));
            if (route == routes_.end()) {
                respond(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            } else if (!route->second) {
                held_.push_back(client);  // stalled: keep the connection open, say nothing
            } else {
                respond(client, *route->second);
            }
        }
    }

    static void respond(int client, const std::string& raw) {
        size_t sent = 0;
        while (sent < raw.size()) {
            ssize_t n = send(client, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;  // the client gave up (a body over its cap)
            sent += size_t(n);
        }
        close(client);
    }

    Routes routes_;
    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
    std::thread thread_;
};

std::string ok_response(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string redirect_to(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

constexpr size_t small_cap = 1000;

TestServer::Routes standard_routes(int self_port) {
    const std::string big(4 * small_cap, 'x');
    return {
        {"/ok", ok_response("hello")},
        {"/exactly-cap", ok_response(std::string(small_cap, 'y'))},
        {"/fail", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops"},
        {"/stall", std::nullopt},
        {"/big-undeclared", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big},
        {"/big-declared", ok_response(big)},
        {"/to-ok", redirect_to("/ok")},
        {"/to-ftp", redirect_to("ftp://127.0.0.1:" + std::to_string(self_port) + "/ok")},
        {"/to-file", redirect_to("file:///etc/hostname")},
        {"/loop", redirect_to("/loop")},
    };
}

// Issues one request and returns its response once poll() has delivered it.
HttpResponse fetch(HttpClient& client, const std::string& url, HttpOptions options = {}) {
    std::optional<HttpResponse> got;
    client.get(url, options, [&](const HttpResponse& r) { got = r; });
    client.wait_idle(generous + options.timeout);
    client.poll();
    EXPECT_TRUE(got.has_value()) << url;
    return got.value_or(HttpResponse{});
}

HttpClient::Mask no_mask() {
    return [](std::string_view s) { return std::string(s); };
}

struct Case {
    const char* name;
    std::string path;  // on the test server; starts with "!" for a complete address
    std::chrono::milliseconds timeout;
    size_t cap;
    bool ok;
    long status;
    std::string body;
    std::string error;  // substring; empty: must be empty
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HttpOutcome : public ::testing::TestWithParam<Case> {};

TEST_P(HttpOutcome, ResponseMatches) {
    const Case& c = GetParam();
    TestServer server(standard_routes);
    HttpClient client(no_mask());
    std::string url;
    if (c.path == "!refused")
        url = "http://127.0.0.1:" + std::to_string(TestServer::closed_port()) + "/ok";
    else if (c.path[0] == '!')
        url = c.path.substr(1);
    else
        url = server.url(c.path);

    HttpResponse r = fetch(client, url, HttpOptions{c.timeout, c.cap});
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.error.empty())
        EXPECT_EQ(r.error, "");
    else
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "error: " << r.error;
    EXPECT_FALSE(client.busy());
}

const std::string capped(small_cap, 'y');

INSTANTIATE_TEST_SUITE_P(
    Http, HttpOutcome,
    ::testing::Values(
        Case{"ok", "/ok", 5s, small_cap, true, 200, "hello", ""},
        Case{"body_at_the_cap", "/exactly-cap", 5s, small_cap, true, 200, capped, ""},
        Case{"server_error_keeps_body", "/fail", 5s, small_cap, false, 500, "oops", "HTTP 500"},
        Case{"not_found", "/nothing-here", 5s, small_cap, false, 404, "", "HTTP 404"},
        Case{"stalled", "/stall", 300ms, small_cap, false, 0, "", "timeout"},
        Case{"over_cap_without_length", "/big-undeclared", 5s, small_cap, false, 200, "", "body too large"},
        Case{"over_cap_with_length", "/big-declared", 5s, small_cap, false, 200, "", "body too large"},
        Case{"redirect_followed", "/to-ok", 5s, small_cap, true, 200, "hello", ""},
        Case{"redirect_to_ftp_refused", "/to-ftp", 5s, small_cap, false, 302, "", "ftp"},
        Case{"redirect_to_file_refused", "/to-file", 5s, small_cap, false, 302, "", "file"},
        Case{"redirect_loop_stops", "/loop", 5s, small_cap, false, 302, "", "redirects"},
        Case{"file_address_refused", "!file:///etc/hostname", 5s, small_cap, false, 0, "", "file"},
        Case{"connection_refused", "!refused", 5s, small_cap, false, 0, "", "onnect"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class HttpClientTest : public ::testing::Test {
protected:
    TestServer server_{standard_routes};
};

TEST_F(HttpClientTest, RedirectsStopAfterFive) {
    HttpClient client(no_mask());
    HttpResponse r = fetch(client, server_.url("/loop"));
    EXPECT_FALSE(r.ok);
    auto seen = server_.paths_seen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/loop"), 6) << "the first request and five redirects";
}

TEST_F(HttpClientTest, RefusedRedirectTargetIsNeverContacted) {
    HttpClient client(no_mask());
    fetch(client, server_.url("/to-ftp"));
    EXPECT_EQ(server_.paths_seen(), std::vector<std::string>{"/to-ftp"});
}

TEST_F(HttpClientTest, CompletionsRunOnlyInPollOnTheCallingThread) {
    HttpClient client(no_mask());
    std::vector<std::string> bodies;
    std::thread::id ran_on;
    for (int i = 0; i < 3; ++i)
        client.get(server_.url("/ok"), {}, [&](const HttpResponse& r) {
            bodies.push_back(r.body);
            ran_on = std::this_thread::get_id();
        });
    EXPECT_TRUE(client.busy());
    client.wait_idle(generous);
    EXPECT_TRUE(bodies.empty()) << "finished requests wait for poll";
    EXPECT_TRUE(client.busy()) << "busy until the completions have run";
    client.poll();
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello", "hello", "hello"}));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_FALSE(client.busy());
}

TEST_F(HttpClientTest, CompletionMayStartTheNextRequest) {
    HttpClient client(no_mask());
    std::vector<long> statuses;
    client.get(server_.url("/fail"), {}, [&](const HttpResponse& r) {
        statuses.push_back(r.status);
        client.get(server_.url("/ok"), {}, [&](const HttpResponse& r2) { statuses.push_back(r2.status); });
    });
    for (int round = 0; round < 2; ++round) {
        client.wait_idle(generous);
        client.poll();
    }
    EXPECT_EQ(statuses, (std::vector<long>{500, 200}));
    EXPECT_FALSE(client.busy());
}

TEST_F(HttpClientTest, CancelledRequestsNeverComplete) {
    HttpClient client(no_mask());
    int completed = 0;
    client.get(server_.url("/stall"), {.timeout = 60s}, [&](const HttpResponse&) { ++completed; });
    client.get(server_.url("/ok"), {}, [&](const HttpResponse&) { ++completed; });
    client.cancel_all();
    EXPECT_FALSE(client.busy());
    client.wait_idle(generous);
    client.poll();
    EXPECT_EQ(completed, 0);

    HttpResponse after = fetch(client, server_.url("/ok"));
    EXPECT_EQ(after.body, "hello") << "the client still works after a cancel";
    EXPECT_EQ(completed, 0);
}

TEST_F(HttpClientTest, DestroyingWithARequestInFlightAbandonsIt) {
    bool completed = false;
    {
        HttpClient client(no_mask());
        client.get(server_.url("/stall"), {.timeout = 60s}, [&](const HttpResponse&) { completed = true; });
        client.get(server_.url("/ok"), {}, [&](const HttpResponse&) { completed = true; });
    }
    EXPECT_FALSE(completed);
}

TEST_F(HttpClientTest, LogLinesShowAddressesWithSecretsMasked) {
    platform::Settings settings;
    settings.set("sheet_api_key", "AIzaSecret123");
    HttpClient client([&](std::string_view s) { return settings.mask_secrets(s); });
    platform::log::Capture capture;
    fetch(client, server_.url("/ok?includeGridData=true&key=AIzaSecret123"));
    fetch(client, server_.url("/fail?key=AIzaSecret123"));
    EXPECT_TRUE(capture.contains(platform::log::Level::info, "GET " + server_.url("/ok?includeGridData=true&key=***")));
    EXPECT_TRUE(capture.contains(platform::log::Level::info, "/fail?key=*** failed: HTTP 500"));
    EXPECT_FALSE(capture.contains("AIzaSecret123"));
    EXPECT_NE(server_.paths_seen().at(0).find("key=AIzaSecret123"), std::string::npos)
        << "only the log is masked, not the request";
}

}  // namespace
