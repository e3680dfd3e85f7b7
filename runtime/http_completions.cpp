// The frame-thread half of HttpClient, the same over libcurl and over the page's fetch().
#include "runtime/http.hpp"
#include "runtime/log.hpp"

namespace platform {

RequestId HttpClient::begin_request(const std::string& url, Completion done) {
    const RequestId id = next_id_++;
    std::string shown = offline_ ? std::string() : mask_(url);
    if (!offline_) log::info("http: GET " + shown);
    completions_.emplace(id, std::pair(std::move(shown), std::move(done)));
    return id;
}

HttpResponse HttpClient::offline_failure() {
    HttpResponse failed;
    failed.error = "offline";
    return failed;
}

void HttpClient::run_completions(std::vector<Finished>& finished) {
    for (Finished& f : finished) {
        // A completion may cancel the rest; those are gone from the map then.
        auto it = completions_.find(f.id);
        if (it == completions_.end()) continue;
        auto [shown, done] = std::move(it->second);
        completions_.erase(it);
        if (f.response.ok)
            log::trace("http: " + shown + " -> " + std::to_string(f.response.status) + ", " +
                       std::to_string(f.response.body.size()) + " bytes");
        else if (!offline_)
            log::info("http: " + shown + " failed: " + mask_(f.response.error));
        if (done) done(f.response);
    }
}

}  // namespace platform
