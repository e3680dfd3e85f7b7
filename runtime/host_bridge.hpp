#pragma once
// The web page host: the functions the page provides to the game, and a way for the page to
// call game operations by name (through the registry, on the object that carries them).
// The web build implements it in the page's script; desktop and headless use the recording host,
// which prints every call as a JSON line and can answer like a portal.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual void gd_ad_fun() = 0;
    virtual void gd_RV_ad_fun() = 0;
    virtual void send_message_fun(const std::string& type, const std::string& name, const std::string& value) = 0;
    virtual void SyncFiles() = 0;
    // Runs a page script. Callers pass outside text only as a literal made by js_string_literal.
    virtual void eval_script(const std::string& script) = 0;
};

// A JavaScript string literal (with its quotes) that holds `text` exactly: quotes, backslashes,
// line breaks, "</script>" and every control character are escaped, so the text cannot end the
// literal or the script around it.
std::string js_string_literal(const std::string& text);

struct HostCall {
    std::string name;
    std::vector<std::string> args;
    friend bool operator==(const HostCall&, const HostCall&) = default;
};

// Records every call in order; with an output stream, also prints each as one JSON line
// {"host": NAME, "args": [...]}. `on_call` lets a test or a simulated portal answer.
class RecordingHost : public HostBridge {
public:
    explicit RecordingHost(std::ostream* out = nullptr) : out_(out) {}
    void gd_ad_fun() override { record({"gd_ad_fun", {}}); }
    void gd_RV_ad_fun() override { record({"gd_RV_ad_fun", {}}); }
    void send_message_fun(const std::string& type, const std::string& name, const std::string& value) override {
        record({"send_message_fun", {type, name, value}});
    }
    void SyncFiles() override { record({"SyncFiles", {}}); }
    void eval_script(const std::string& script) override { record({"eval_script", {script}}); }

    const std::vector<HostCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    size_t count(const std::string& name) const;
    std::function<void(const HostCall&)> on_call;
    // Where the JSON lines go (null: recorded only); the simulated ad networks print there too.
    std::ostream* output() const { return out_; }

private:
    void record(HostCall call);
    std::ostream* out_;
    std::vector<HostCall> calls_;
};

}  // namespace platform
