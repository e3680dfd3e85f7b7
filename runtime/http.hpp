#pragma once
// HTTP GET over libcurl. Transfers run on one worker thread (a curl multi handle, so several may
// be in flight at once); their completions wait in a queue until the frame loop calls poll(),
// which runs them on the frame thread. Every public method is for the frame thread only.
// The web build keeps this interface over the browser's fetch(); wait_idle() cannot block there.
//
// Bounds: a total time limit and a body size cap per request; http and https only, redirects
// included (at most 5).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

struct HttpOptions {
    std::chrono::milliseconds timeout{10000};  // whole request, redirects included
    size_t max_body = 1 << 20;
};

struct HttpResponse {
    bool ok = false;     // a 2xx response arrived whole
    long status = 0;     // the last response's status, 0 when none arrived
    std::string body;    // empty unless a response arrived whole
    std::string error;   // "timeout", "body too large", "HTTP <status>" or curl's message
};

using RequestId = std::uint64_t;

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    // Applied to every text that is logged (addresses, curl messages), to hide secrets.
    using Mask = std::function<std::string(std::string_view)>;

    explicit HttpClient(Mask mask);
    // A client with no network: it transfers and logs nothing, and every request fails with the
    // error "offline" at the next poll.
    struct Offline {};
    static constexpr Offline offline{};
    explicit HttpClient(Offline);
    // Stops the worker at once; transfers still running are abandoned, their completions never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId get(std::string url, HttpOptions options, Completion done);

    // Runs the completions of finished requests, in the order they finished.
    void poll();
    // A request whose completion has not run yet.
    bool busy() const { return !completions_.empty(); }
    // Blocks until every request has finished transferring (their completions then wait for
    // poll) or `max` has passed.
    void wait_idle(std::chrono::milliseconds max);
    // Abandons every request; none of their completions will run.
    void cancel_all();

private:
    struct Job {
        RequestId id;
        std::string url;
        HttpOptions options;
    };
    struct Finished {
        RequestId id;
        HttpResponse response;
    };

    // Shared by both builds (http_completions.cpp): numbers and logs a new request and keeps its
    // completion; runs the completions of finished requests that are still awaited.
    RequestId begin_request(const std::string& url, Completion done);
    static HttpResponse offline_failure();
    void run_completions(std::vector<Finished>& finished);

    Mask mask_;
    const bool offline_ = false;

    // Frame thread only.
    RequestId next_id_ = 1;
    std::unordered_map<RequestId, std::pair<std::string, Completion>> completions_;  // masked url, callback

#ifdef __EMSCRIPTEN__
    // In the browser the page's fetch() does the transfers (backends/web/web_http.cpp) and hands
    // each finished one back here, on the frame thread between steps.
    friend void deliver_fetched(HttpClient& client, RequestId id, HttpResponse response);
    std::vector<Finished> finished_;
#else
    void run_worker();

    void* multi_;  // CURLM*, kept out of this header

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable finished_changed_;
    std::vector<Job> submitted_;
    std::vector<Finished> finished_;
    RequestId live_from_ = 1;  // requests below this id were cancelled
    bool stopping_ = false;

    std::thread worker_;
#endif
};

}  // namespace platform
