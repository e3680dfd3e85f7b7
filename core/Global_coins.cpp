// The game manager's coins, unlocks and skips, and the ad requests they make.
#include <algorithm>
#include <string>
#include <utility>

#include "core/AdRequests.hpp"
#include "core/Global.hpp"
#include "core/menu_parts.hpp"
#include "runtime/animation.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"
#include "core/Property.hpp"
#include "core/scene_paths.hpp"

namespace core {

using platform::GameObject;
using platform::RunningPlatform;

namespace {

// The input gate stays closed this long while the coin counter shows that coins are short.
constexpr float low_coin_lock = 1.1f;
// Alphas of the get-coins icon: RV_ad_calling dims it to the lower one, purchase_btn_enable brings
// back the full one.
constexpr float offer_ready_alpha = 1.0f, offer_cooling_alpha = 0.2f;
// Only the way back to ready is a visible fade; the dimming passes 0 seconds.
constexpr float offer_ready_fade = 0.5f;

// The get-coins button's readiness lives in its Property.pro: 1 ready, 0 cooling down.
constexpr int offer_ready = 1, offer_cooling = 0;

// The cast is unchecked, so the part named by offer_readiness has to be a Property. The result may
// be null, and both callers test for it.
core::Property* offer_state(const Global& global) {
    return static_cast<core::Property*>(menu_part(global, offer_readiness));
}

// Fades the get-coins button's icon; a fade still running from the last change gives way.
void fade_offer_icon(const Global& global, float alpha, float seconds) {
    auto* image = static_cast<platform::UiImage*>(menu_part(global, offer_icon));
    if (!image) return;
    platform::TweenEngine& tweens = global.world()->tweens();
    tweens.kill(*image);
    tweens.fade(*image, alpha, seconds);
}

// Off the web this returns before the log line, so a log entry means that the page really was
// asked.
void page_interstitial(const Global& global, const char* log_text) {
    if (global.running_platform() != RunningPlatform::web) return;
    platform::log::info(log_text);
    global.world()->services().host->gd_ad_fun();
}

}  // namespace

// The sum is made in long long and clamped before it is narrowed to int, so a large amount stops
// at max_count instead of wrapping. With 30 coins, an amount of -50 gives -20 and is stored as 0.
// Nothing is shown, sent or saved here: that is the caller's next step, mostly through
// coin_update.
void Global::add_coins(long long amount) {
    Coins = int(std::clamp(Coins + amount, 0LL, (long long)max_count));
}

// Runs after Coins has changed. The host gets the whole balance as text, not the difference.
void Global::coin_update() {
    show_coins();
    send_host_message("pass_coins", std::to_string(Coins));
    SaveGame();
}

// The host's own balance: shown and saved, never echoed back to it.
void Global::android_coin_update(int Coin_val) {
    // Starting from 0 turns add_coins into a clamped assignment: with 80 coins held, a host value
    // of 50 gives 50, not 130, and a negative one gives 0.
    Coins = 0;
    add_coins(Coin_val);
    show_coins();
    SaveGame();
}

// Callers have checked the balance (puzzles refuse with low_coin_alert first).
void Global::skip_adfun() {
    // Widened before the minus sign, so the negation is done in 64 bits. A price above the balance
    // would leave 0 coins, because add_coins clamps.
    add_coins(-(long long)Skip_need_coins);
    ++play_.skipped;
    coin_update();
}

// Closes the input gate first and leaves the reopening to the delayed mouse_enab_fun; without that
// invoke, left_menu_fun would go on ignoring clicks. If the signal part is absent, just the
// animation is skipped.
void Global::low_coin_alert(GameObject* near) {
    mouse_enabled = false;
    refuse("Not enough coins", near);
    if (auto* anim = static_cast<platform::Animation*>(menu_part(*this, low_coin_signal))) anim->play();
    invoke("mouse_enab_fun", low_coin_lock);
}

void Global::skip_ad_alert_show() {}

// Works in one direction: an unlocked feature swaps its price tag for the bought icon, while a
// locked one keeps whatever the scene shows. It can be run again without changing the result.
void Global::purchase_checker() {
    const std::pair<std::string_view, bool> unlocks[] = {
        {menu::book, book_activated}, {menu::video, video_activated}, {menu::area_show, area_activated}};
    for (const auto& [button, unlocked] : unlocks) {
        if (!unlocked) continue;
        set_active(menu_child(std::string(button) + "/" + std::string(menu::price_tag)), false);
        set_active(menu_child(std::string(button) + "/" + std::string(menu::bought_icon)), true);
    }
}

void Global::RV_ad_calling() {
    core::Property* state = offer_state(*this);
    if (!state) return;
    if (state->pro != offer_ready) {
        platform::log::info("Wait..");
        return;
    }
    // Set before the ad is requested, so a second call during the cooldown ends at the "Wait.."
    // branch and cannot be paid again.
    state->pro = offer_cooling;
    fade_offer_icon(*this, offer_cooling_alpha, 0);
    ShowRewardedAds();
    // Has to follow ShowRewardedAds, which on the web adds the reward itself; this shows, sends
    // and saves the new balance.
    coin_update();
    invoke("RV_Popup_Close", 0);
    invoke("purchase_btn_enable", rewarded_video_cooldown);
}

// Android just passes the request to the adapter and adds no coins here. Platforms other than
// Android and web do nothing.
void Global::ShowRewardedAds() {
    switch (running_platform()) {
        case RunningPlatform::android:
            ask_ad_adapter(&AdRequests::ShowRewardedAds);
            return;
        case RunningPlatform::web:
            // Paid before the page plays the video: the page never reports how it ended.
            add_coins(rewarded_video_coins);
            world()->services().host->gd_RV_ad_fun();
            return;
        default:
            return;
    }
}

// Ends the cooldown begun in RV_ad_calling, which schedules this by name.
void Global::purchase_btn_enable() {
    if (core::Property* state = offer_state(*this)) state->pro = offer_ready;
    fade_offer_icon(*this, offer_ready_alpha, offer_ready_fade);
}

// Brings back what ui_popup_open hid. ui_popup_close cannot do it for this popup, since it keeps
// the game view hidden while the video popup is still active.
void Global::RV_Popup_Close() {
    set_active(current_view(), true);
    mouse_enabled = true;
    set_active(Left_menu_mc.get(), true);
    set_active(canvas_child(paths::inventory), true);
    set_active(canvas_child(paths::video_popup), false);
}

void Global::ShowInterestialAds() { ask_ad_adapter(&AdRequests::ShowInterestialAds); }

// Takes the request as a member pointer so that interstitial and rewarded ads share one lookup and
// one error report. The adapter is looked up on each call, so one that appears later is used.
void Global::ask_ad_adapter(void (AdRequests::*request)()) {
    if (AdRequests* adapter = VantorAds ? VantorAds->get<AdRequests>() : nullptr) {
        (adapter->*request)();
        return;
    }
    // The error is logged once; later requests without an adapter are dropped silently.
    if (ad_adapter_missing_reported_) return;
    ad_adapter_missing_reported_ = true;
    platform::log::error("Global: no ad adapter (the VantorAds field names no object with one); no ads are shown");
}

void Global::gd_first_ad_calling() { page_interstitial(*this, "gd...playing"); }

// slider_solved_fun calls this on the web when its count reaches the cadence. The request equals
// that of gd_first_ad_calling; the log text tells them apart.
void Global::gd_mid_ad_calling() { page_interstitial(*this, "gd..mid....playing"); }

// The invoke calls name methods by text, such as "RV_Popup_Close" and "purchase_btn_enable", so an
// entry here and its invoke must change together.
void Global::describe_coins(platform::TypeBuilder<Global>& t) {
    t.method("coin_update", &Global::coin_update)
        .method("android_coin_update", &Global::android_coin_update)
        .method("skip_adfun", &Global::skip_adfun)
        .method("low_coin_alert", &Global::low_coin_alert)
        .method("skip_ad_alert_show", &Global::skip_ad_alert_show)
        .method("purchase_checker", &Global::purchase_checker)
        .method("RV_ad_calling", &Global::RV_ad_calling)
        .method("ShowRewardedAds", &Global::ShowRewardedAds)
        .method("RV_Popup_Close", &Global::RV_Popup_Close)
        .method("purchase_btn_enable", &Global::purchase_btn_enable)
        .method("ShowInterestialAds", &Global::ShowInterestialAds)
        .method("gd_first_ad_calling", &Global::gd_first_ad_calling)
        .method("gd_mid_ad_calling", &Global::gd_mid_ad_calling);
}

}  // namespace core
