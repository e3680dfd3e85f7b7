#pragma once
// A loopback HTTP server for tests: listens on 127.0.0.1 at a free port, answers each path with a
// canned response, can hold a request open without answering, and records every request line.
// It serves from a thread of its own, started by the constructor and stopped by the destructor.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct HttpRoute {
    long status = 200;
    std::string body;
    std::string content_type = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;  // extra header lines
    bool declare_length = true;  // false: no Content-Length, the body ends when the connection closes
    bool stall = false;          // read the request and never answer

    static HttpRoute ok(std::string body, std::string content_type = "text/plain");
    static HttpRoute json(std::string body);
    static HttpRoute error(long status, std::string body = "");
    static HttpRoute redirect(std::string location);
    static HttpRoute stalled();
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Routes match the request path without its query; unknown paths answer 404. A route may be
    // replaced while the server runs: the next request sees the new one.
    void set_route(const std::string& path, HttpRoute route);

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // Request targets as received (path and query), in arrival order.
    std::vector<std::string> paths_seen() const;
    // How many requests named `path` (query ignored).
    int request_count(const std::string& path) const;

    // A loopback port nothing listens on: bound, then closed again.
    static int closed_port();

private:
    bool readable(int fd);
    void serve();
    std::string answer_for(const std::string& target, bool& stall);

    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<std::string> seen_;
    std::thread thread_;
};

}  // namespace testing_support
