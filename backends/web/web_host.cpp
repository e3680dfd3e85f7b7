/*
 * Forwards the game's host calls to the page: named functions go with an argument count and null
 * in the unused places, scripts go as text to be evaluated.
 */
#include "backends/web/web_host.hpp"

#include "backends/web/js_calls.hpp"

namespace platform {

void WebHost::gd_ad_fun() { escape_js_page_call("gd_ad_fun", 0, nullptr, nullptr, nullptr); }

void WebHost::gd_RV_ad_fun() { escape_js_page_call("gd_RV_ad_fun", 0, nullptr, nullptr, nullptr); }

void WebHost::send_message_fun(const std::string& type, const std::string& name, const std::string& value) {
    escape_js_page_call("send_message_fun", 3, type.c_str(), name.c_str(), value.c_str());
}

void WebHost::SyncFiles() { escape_js_sync_files(); }

void WebHost::eval_script(const std::string& script) { escape_js_eval(script.c_str()); }

// The address is quoted as a JavaScript string, so it stays a single argument of window.open.
bool WebUrlOpener::open(const std::string& url) {
    // "noopener": the opened page gets no handle on the game's window.
    const std::string script = "window.open(" + js_string_literal(url) + ", \"_blank\", \"noopener\")";
    escape_js_eval(script.c_str());
    return true;
}

}  // namespace platform
