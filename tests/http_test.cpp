/*
 * Runs the HTTP client against a server started inside the test process and checks what comes
 * back, what the server was asked for and what was logged. A request goes through three stages:
 * get() starts it, wait_idle() blocks until the transfers are over, and poll() runs the
 * completions on the calling thread. A test that skips poll() therefore sees no response. The
 * table covers the result of single requests; the fixture tests cover redirect limits, delivery,
 * cancelling, destruction and masking of log lines.
 */
#include "runtime/http.hpp"

#include <algorithm>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/log.hpp"
#include "runtime/settings.hpp"
#include "support/local_http_server.hpp"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpResponse;

constexpr auto generous = 10s;  // bound for waits that should end at once

using testing_support::HttpRoute;
using testing_support::LocalHttpServer;

// Body limit used by the table. It is inclusive: 1000 bytes still arrive whole, while the 4000
// bytes of the two big routes are refused.
constexpr size_t small_cap = 1000;

void add_standard_routes(LocalHttpServer& server) {
    const std::string big(4 * small_cap, 'x');
    server.set_route("/ok", HttpRoute::ok("hello"));
    server.set_route("/exactly-cap", HttpRoute::ok(std::string(small_cap, 'y')));
    server.set_route("/fail", HttpRoute::error(500, "oops"));
    server.set_route("/stall", HttpRoute::stalled());
    // Without a declared length the client can't refuse this body from its headers; it has to
    // notice the excess while the bytes come in.
    HttpRoute undeclared = HttpRoute::ok(big);
    undeclared.declare_length = false;
    server.set_route("/big-undeclared", undeclared);
    server.set_route("/big-declared", HttpRoute::ok(big));
    server.set_route("/to-ok", HttpRoute::redirect("/ok"));
    server.set_route("/to-ftp", HttpRoute::redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok"));
    server.set_route("/to-file", HttpRoute::redirect("file:///etc/hostname"));
    // Redirects to itself, so only the client's own limit on redirects ends the chain.
    server.set_route("/loop", HttpRoute::redirect("/loop"));
}

// Issues one request and returns its response once poll() has delivered it.
HttpResponse fetch(HttpClient& client, const std::string& url, HttpOptions options = {}) {
    std::optional<HttpResponse> got;
    client.get(url, options, [&](const HttpResponse& r) { got = r; });
    // The wait is longer than the request's own timeout, so a stalled request ends by that timeout
    // first: with 300 ms the wait allows 10.3 s. The completion has not run yet when this returns;
    // poll() below runs it and fills `got`.
    client.wait_idle(generous + options.timeout);
    client.poll();
    EXPECT_TRUE(got.has_value()) << url;
    // After a failed expectation the caller gets a default response instead of reading an empty
    // optional.
    return got.value_or(HttpResponse{});
}

HttpClient::Mask no_mask() {
    return [](std::string_view s) { return std::string(s); };
}

// One request and its expected outcome. `status` is that of the last response received: 0 when
// none came, 302 when a redirect was refused. `body` stays empty when the cap is exceeded, with
// nothing of the partial text handed over, but an HTTP error such as 500 keeps its body.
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
    LocalHttpServer server;
    add_standard_routes(server);
    HttpClient client(no_mask());
    std::string url;
    // Must come before the general "!" branch, which would strip the mark and request "refused" as
    // an address. The port is found at run time, so the table can't spell out the address.
    if (c.path == "!refused")
        url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/ok";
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

// The error column is matched as a substring, so "onnect" accepts the word with either a capital
// or a small c. The stalled row has a short timeout because it has to run out; the 5 s of the
// others is only an upper bound.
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

// GoogleTest builds a new fixture for each test, so the server's list of seen paths starts empty.
// The server is a member and the clients are locals of the test bodies, so a client is gone before
// its server.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { add_standard_routes(server_); }
    LocalHttpServer server_;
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

// Checks the two halves of delivery separately: after wait_idle() the transfers are done but no
// completion has run and the client still counts as busy; poll() then runs all three on this
// thread and clears busy.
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
    // Two rounds are needed: the first poll() delivers the 500 and its completion starts the
    // second request, which the next wait and poll deliver as 200.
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
    // One request is stalled and the other may already have finished by now; neither may be
    // delivered by the later poll(). Busy has to drop at once, without waiting for the 60 s
    // timeout.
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
        // The inner scope destroys the client while the stalled request is still open. `completed`
        // is declared outside it because the completions hold a reference to it.
        HttpClient client(no_mask());
        client.get(server_.url("/stall"), {.timeout = 60s}, [&](const HttpResponse&) { completed = true; });
        client.get(server_.url("/ok"), {}, [&](const HttpResponse&) { completed = true; });
    }
    EXPECT_FALSE(completed);
}

TEST_F(HttpClientTest, LogLinesShowAddressesWithSecretsMasked) {
    platform::Settings settings;
    settings.set("sheet_api_key", "AIzaSecret123");
    // The mask reads `settings` by reference, so `settings` is declared first and outlives the
    // client.
    HttpClient client([&](std::string_view s) { return settings.mask_secrets(s); });
    platform::log::Capture capture;
    fetch(client, server_.url("/ok?includeGridData=true&key=AIzaSecret123"));
    fetch(client, server_.url("/fail?key=AIzaSecret123"));
    EXPECT_TRUE(capture.contains(platform::log::Level::info, "GET " + server_.url("/ok?includeGridData=true&key=***")));
    EXPECT_TRUE(capture.contains(platform::log::Level::info, "/fail?key=*** failed: HTTP 500"));
    EXPECT_FALSE(capture.contains("AIzaSecret123"));
    // The server records paths with their query, which shows that the key went out unmasked.
    EXPECT_NE(server_.paths_seen().at(0).find("key=AIzaSecret123"), std::string::npos)
        << "only the log is masked, not the request";
}

}  // namespace
