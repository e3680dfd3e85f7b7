// The game manager's interstitial cadence over solved zoom views, and the remote ad sheet.
#include <chrono>
#include <optional>
#include <string>

#include "core/ad_sheet.hpp"
#include "core/Global.hpp"
#include "runtime/http.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/settings.hpp"
#include "runtime/url.hpp"
#include "runtime/world.hpp"

namespace core {

namespace {

constexpr float start_interstitial_delay = 1;
// Built-in store link (store_link_<n>) of each more-games entry: five and six repeat one and three.
constexpr int store_link_of_entry[6] = {1, 2, 3, 4, 1, 3};

const char* network(bool admob) { return admob ? "AdMob" : "Vantor"; }

}  // namespace

void Global::slider_solved_fun() {
    ++slider_solve_cnt;
    const bool on_web = running_platform() == platform::RunningPlatform::web;
    // The remote sheet may send 0 (never) or a negative count (read by its magnitude: the
    // remainder by a negative divisor is 0 exactly for the multiples of its magnitude).
    const int every = on_web ? web_ad_slider_cnt : android_ad_slider_cnt;
    if (every == 0 || slider_solve_cnt % every != 0) return;
    if (on_web)
        gd_mid_ad_calling();
    else
        ShowInterestialAds();
}

void Global::take_ad_defaults() {
    // A setting the settings lack leaves the scene's value.
    const platform::Settings* settings = world()->services().settings;
    website_name = settings->get_string("portal_domain", website_name);
    for (size_t i = 0; i < game_link_arr.size(); ++i)
        game_link_arr[i] = settings->get_string("store_link_" + std::to_string(store_link_of_entry[i]), game_link_arr[i]);
}

void Global::Get_Ad_Provider() {
    const platform::Services& services = world()->services();
    const platform::Settings* settings = services.settings;
    const std::string id = settings->get_string("sheet_id");
    const std::string key = settings->get_string("sheet_api_key");
    if (id.empty() || key.empty()) {
        platform::log::info("remote ad sheet: no sheet_id or sheet_api_key set; the built-in ad settings stay");
        return;
    }
    // Settings come from the environment and the command line too: keep them inside their URL part.
    myad_json_url = settings->get_string("sheet_base_url") + platform::percent_encode(id) +
                    "?includeGridData=true&key=" + platform::percent_encode(key);
    platform::HttpOptions options;
    options.timeout = std::chrono::milliseconds(settings->get_number("sheet_timeout_ms"));
    // The scene may be gone when the answer comes.
    platform::Ref<Global> self = this;
    services.http->get(myad_json_url, options, [self](const platform::HttpResponse& response) {
        // A failed request changes nothing; the client has logged it.
        if (Global* global = self.get(); global && response.ok) global->apply_ad_sheet(response.body);
    });
}

void Global::apply_ad_sheet(const std::string& body) {
    const std::optional<core::AdSheet> sheet = core::AdSheet::parse(body);
    if (!sheet) {
        platform::log::warning("remote ad sheet: the answer is not JSON; the built-in ad settings stay");
        return;
    }
    const platform::Settings* settings = world()->services().settings;
    const core::SheetContext context{settings->get_string("package_identifier"),
                                    running_platform() == platform::RunningPlatform::android};
    const core::SheetOutcome outcome = core::apply_ad_sheet(*sheet, context);
    if (!outcome.complete) {
        platform::log::warning("remote ad sheet: " + outcome.stopped_at + "; the later ad settings keep their values");
        return;
    }
    if (outcome.start_interstitial) invoke("ShowInterestialAds", start_interstitial_delay);
    platform::log::trace(std::string("interstitial ") + network(main_ita_admob) + ", rewarded " +
                         network(main_RV_admob) + ", cadence " + std::to_string(android_ad_slider_cnt) + " (web " +
                         std::to_string(web_ad_slider_cnt) + ")");
    platform::log::trace(std::string("start interstitial ") + (starting_ita_enable ? "on" : "off"));
    more_game_refresh();
}

void Global::vantor_call(const std::string& domain) {
    platform::log::info("domain_name" + domain);
    website_name = domain;
}

void Global::ita_mid_call() { ShowInterestialAds(); }

void Global::describe_ads(platform::TypeBuilder<Global>& t) {
    t.method("slider_solved_fun", &Global::slider_solved_fun)
        .method("Get_Ad_Provider", &Global::Get_Ad_Provider)
        .method("vantor_call", &Global::vantor_call)
        .method("ita_mid_call", &Global::ita_mid_call);
}

}  // namespace core
