/*
 * Gives the ad enums their fixed texts, without any state. The texts are string literals, so the
 * returned views stay valid for the whole run. The switches have no default case, which lets a
 * compiler warn when a new enumerator is left out.
 */
#include "runtime/ad_networks.hpp"

namespace platform {

std::string_view ad_kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::interstitial: return "interstitial";
        case AdKind::rewarded: return "rewarded";
        case AdKind::rewarded_interstitial: return "rewarded_interstitial";
        case AdKind::app_open: return "app_open";
        case AdKind::banner: return "banner";
    }
    // Reached only by a value without a case above, such as an integer cast to AdKind.
    return "interstitial";
}

std::string_view ad_orientation_name(AdOrientation orientation) {
    switch (orientation) {
        case AdOrientation::any: return "any";
        case AdOrientation::portrait: return "portrait";
        case AdOrientation::landscape: return "landscape";
    }
    return "any";
}

std::string_view banner_corner_name(BannerLayout::Corner corner) {
    switch (corner) {
        case BannerLayout::Corner::top_left: return "top_left";
        case BannerLayout::Corner::top_right: return "top_right";
        case BannerLayout::Corner::bottom_left: return "bottom_left";
        case BannerLayout::Corner::bottom_right: return "bottom_right";
    }
    return "top_left";
}

// Any value other than foreground reads as "Background".
std::string_view app_state_name(AppState state) { return state == AppState::foreground ? "Foreground" : "Background"; }

}  // namespace platform
