#pragma once
// The web page as the game's host: the page functions are looked up by name on the game's own
// window first, then on a same-origin parent (the portal); an absent one is reported once.
// SyncFiles also flushes the game's own save folder to IndexedDB, whatever the page does.
#include "runtime/app_services.hpp"
#include "runtime/host_bridge.hpp"

namespace platform {

class WebHost : public HostBridge {
public:
    void gd_ad_fun() override;
    void gd_RV_ad_fun() override;
    void send_message_fun(const std::string& type, const std::string& name, const std::string& value) override;
    void SyncFiles() override;
    void eval_script(const std::string& script) override;
};

// Opens addresses in a new tab of the browser.
class WebUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

}  // namespace platform
