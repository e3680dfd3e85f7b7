/*
 * Runs HTTP requests on one worker thread through curl's multi interface and delivers the results
 * on whichever thread calls `poll`. `get` queues a job in `submitted_`; the worker turns it into a
 * `Transfer`, drives it to its end and puts the outcome in `finished_`, which `poll` empties.
 * `mutex_` guards both queues, `live_from_` and `stopping_`. Once the worker runs, other threads
 * touch the multi handle only to wake it, until the destructor has joined the worker. An offline
 * client has neither worker nor handle and answers with a failure through the same `finished_`
 * queue.
 */
#include "runtime/http.hpp"

#include <memory>
#include <new>
#include <utility>

#include <curl/curl.h>


namespace platform {
namespace {

constexpr long max_redirects = 5;
constexpr int idle_poll_ms = 1000;

// One transfer on the worker thread.
struct Transfer {
    // Owned here and freed by the destructor. Curl keeps pointers to this object and its `error`
    // buffer, so a `Transfer` must not move in memory; the worker holds each one by `unique_ptr`.
    CURL* easy = nullptr;
    RequestId id = 0;
    size_t max_body = 0;
    std::string body;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never exceeds `max_body`, so the subtraction cannot wrap, whereas adding the sizes
    // might. With a cap of 100 and 90 bytes held, a chunk of 20 exceeds the 10 left and is refused
    // whole.
    if (n > t->max_body - t->body.size()) {
        t->too_large = true;
        return 0;  // anything but n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// False with the reason when curl refuses an option.
bool configure(Transfer& t, const std::string& url, const HttpOptions& options, std::string& error) {
    t.easy = curl_easy_init();
    if (!t.easy) {
        error = "cannot create a transfer";
        return false;
    }
    CURLcode rc = CURLE_OK;
    // After the first refused option the rest are skipped, so `rc` still names the original
    // failure.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(t.easy, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, max_redirects);
    set(CURLOPT_TIMEOUT_MS, long(options.timeout.count()));
    // A declared length over the cap fails before any byte is read; the write callback covers
    // bodies without one.
    set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.max_body));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_WRITEFUNCTION, &write_body);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_ERRORBUFFER, t.error);
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    if (rc != CURLE_OK) {
        error = curl_easy_strerror(rc);
        return false;
    }
    return true;
}

HttpResponse failure(std::string error) {
    HttpResponse r;
    r.error = std::move(error);
    return r;
}

HttpResponse response_of(Transfer& t, CURLcode result) {
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (result == CURLE_OK) {
        // Any completed exchange keeps its body, so a 404 gives `ok` false, the error "HTTP 404"
        // and the server's page.
        r.ok = r.status >= 200 && r.status < 300;
        if (!r.ok) r.error = "HTTP " + std::to_string(r.status);
        r.body = std::move(t.body);
    } else if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        // Tested before the general case because an abort by `write_body` reaches here as a plain
        // curl write error.
        r.error = "body too large";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        r.error = "timeout";
    } else {
        // Curl's buffer is more specific but may be left empty, hence the fallback to the generic
        // text.
        r.error = t.error[0] ? t.error : curl_easy_strerror(result);
    }
    return r;
}

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient(Mask mask) : mask_(std::move(mask)) {
    init_curl_once();
    multi_ = curl_multi_init();
    if (!multi_) throw std::bad_alloc();  // curl fails this only when out of memory
    // Started last, because the worker uses `multi_` straight away.
    worker_ = std::thread([this] { run_worker(); });
}

HttpClient::HttpClient(Offline) : offline_(true), multi_(nullptr) {}

HttpClient::~HttpClient() {
    if (offline_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Without the wakeup the join could wait up to `idle_poll_ms` for the worker to notice
    // `stopping_`.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestId HttpClient::get(std::string url, HttpOptions options, Completion done) {
    const RequestId id = begin_request(url, std::move(done));
    if (offline_) {
        std::lock_guard lock(mutex_);
        // `done` is not called from inside `get`; even an offline failure waits for `poll`.
        finished_.push_back({id, offline_failure()});
        return id;
    }
    {
        std::lock_guard lock(mutex_);
        submitted_.push_back({id, std::move(url), options});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void HttpClient::poll() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    // Runs with the mutex released, so a completion can call `get` without deadlocking.
    run_completions(finished);
}

void HttpClient::wait_idle(std::chrono::milliseconds max) {
    std::unique_lock lock(mutex_);
    finished_changed_.wait_for(lock, max, [&] { return finished_.size() >= completions_.size(); });
}

void HttpClient::cancel_all() {
    {
        std::lock_guard lock(mutex_);
        // Marks every id below `next_id_` as dead: if that is 4, requests 1 to 3 are dropped
        // wherever they are, and 4 onwards proceed.
        live_from_ = next_id_;
        submitted_.clear();
        finished_.clear();
    }
    completions_.clear();
    if (!offline_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::run_worker() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> active;
    // The handle has to leave the multi before erasing the `Transfer` frees it.
    auto forget = [&](Transfer* t) {
        curl_multi_remove_handle(multi, t->easy);
        std::erase_if(active, [&](const auto& a) { return a.get() == t; });
    };

    for (;;) {
        std::vector<Job> jobs;
        RequestId live_from;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            jobs.swap(submitted_);
            live_from = live_from_;
        }
        // Collected first, since `forget` erases from `active` and would invalidate the loop over
        // it.
        std::vector<Transfer*> cancelled;
        for (const auto& t : active)
            if (t->id < live_from) cancelled.push_back(t.get());
        for (Transfer* t : cancelled) forget(t);

        std::vector<Finished> done;
        for (Job& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->id = job.id;
            t->max_body = job.options.max_body;
            std::string error;
            if (!configure(*t, job.url, job.options, error)) {
                // A request that cannot start still yields a finished entry, so its caller gets an
                // answer.
                done.push_back({job.id, failure(error)});
            } else if (CURLMcode mc = curl_multi_add_handle(multi, t->easy); mc != CURLM_OK) {
                done.push_back({job.id, failure(curl_multi_strerror(mc))});
            } else {
                active.push_back(std::move(t));
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out now because `msg` is no longer valid once `forget` removes the handle.
            const CURLcode result = msg->data.result;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            done.push_back({t->id, response_of(*t, result)});
            forget(t);
        }

        if (!done.empty()) {
            std::lock_guard lock(mutex_);
            // Checks `live_from_` afresh, as `cancel_all` may have run since the copy was taken at
            // the top of the loop.
            for (Finished& f : done)
                if (f.id >= live_from_) finished_.push_back(std::move(f));
            finished_changed_.notify_all();
        }
        // Sleeps until there is socket activity, a curl timer, a wakeup or the time limit. A
        // wakeup sent before this call makes it return at once, so a job queued meanwhile is not
        // delayed.
        curl_multi_poll(multi, nullptr, 0, idle_poll_ms, nullptr);
    }
    for (const auto& t : active) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace platform
