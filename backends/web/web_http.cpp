// HttpClient over the page's fetch(): the page runs the transfers and reports each finished one
// through escape_fetch_done, which queues it for poll() on the frame thread. Redirects are the
// browser's to follow (its own limit); addresses other than http and https are refused here.
#include <emscripten/emscripten.h>

#include <cctype>
#include <string_view>

#include "runtime/http.hpp"
#include "backends/web/js_calls.hpp"

namespace platform {

namespace {
bool fetchable(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (char(std::tolower(static_cast<unsigned char>(url[i]))) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}
}  // namespace

void deliver_fetched(HttpClient& client, RequestId id, HttpResponse response) {
    client.finished_.push_back({id, std::move(response)});
}

HttpClient::HttpClient(Mask mask) : mask_(std::move(mask)) {}

HttpClient::HttpClient(Offline) : offline_(true) {}

HttpClient::~HttpClient() { escape_js_fetch_cancel(this); }

RequestId HttpClient::get(std::string url, HttpOptions options, Completion done) {
    const RequestId id = begin_request(url, std::move(done));
    if (offline_) {
        finished_.push_back({id, offline_failure()});
    } else if (!fetchable(url)) {
        HttpResponse refused;
        refused.error = "only http and https addresses are fetched";
        finished_.push_back({id, std::move(refused)});
    } else {
        escape_js_fetch(this, double(id), url.c_str(), int(options.timeout.count()), double(options.max_body));
    }
    return id;
}

void HttpClient::poll() {
    std::vector<Finished> finished;
    finished.swap(finished_);
    run_completions(finished);
}

// The page cannot block: transfers finish between frames.
void HttpClient::wait_idle(std::chrono::milliseconds) {}

void HttpClient::cancel_all() {
    escape_js_fetch_cancel(this);
    finished_.clear();
    completions_.clear();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void escape_fetch_done(platform::HttpClient* client, double id, int status, int ok,
                                                      const char* body, int body_size, const char* error) {
    platform::HttpResponse response;
    response.ok = ok != 0;
    response.status = status;
    response.body.assign(body, size_t(body_size));
    response.error = error;
    platform::deliver_fetched(*client, platform::RequestId(id), std::move(response));
}
