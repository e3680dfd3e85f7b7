#pragma once
// The interaction audit: puts a scene's game into every screen state it can reach and checks
// each one the way a player touches it.
//
//   covered    every press target (runtime/press_targets.hpp) is what the runtime's point
//              query returns at some visible point of it; otherwise the finding names what
//              takes the press instead
//   popup      while a popup is open nothing outside it takes a press: a press anywhere on the
//              screen lands inside the popup, and nothing outside it draws above it (a popup
//              opened over another one is checked against that one too)
//   scene      the scene checks of `escape validate`, so every component a script operation
//              needs is the same rule here as at run time: the black fade
//              (core::black_fade_renderer), the side menu's coin parts (core/menu_parts.hpp), the
//              no-video alert (ads::VantorAds::no_video_alert), a code lock's answer
//              (puzzles::NumberLock::answer_fault)
//
// Warnings do not fail the audit: a press target without a label (GameObject::label) is one,
// reported once, in the first state that shows it, since focus and screen readers name it by
// its label.
//
// Screen states: the title and its pages, each room, each zoom view, each inner view (over the
// room, and over the first zoom view), the clue book's page over each view that has one (a
// popup: its blocker covers the screen), the low-coin and no-video alerts over a room and a zoom
// view (they take no presses), and the popups over the screens they open over (the exit question over every kind of screen and over the other
// popups, the free-coins offer, the more-games popup, the new-game alert, the completion page).
// Each is visited in the plain and the package (portal) build, on every platform whose side menu
// differs from one already visited.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/world.hpp"

namespace app {

struct AuditFinding {
    std::string state;  // "android: room 2", "web package: zoom 5 + Exit"
    std::string path;   // the scene path of the object at fault
    std::string what;
    friend bool operator==(const AuditFinding&, const AuditFinding&) = default;
};

struct AuditReport {
    std::vector<AuditFinding> findings;
    std::vector<AuditFinding> warnings;
    int states = 0;                           // screen states checked
    std::vector<std::string> configurations;  // "android", "android package", "web", ...
    std::string error;                        // set when the scene could not be started
};

// Checks one screen state of a live world; `popup` is the popup open on top (null for none).
void audit_screen(platform::World& world, const std::string& state, platform::GameObject* popup,
                  std::vector<AuditFinding>& out);

// A warning for each press target of the current screen that has no label.
void label_warnings(platform::World& world, const std::string& state, std::vector<AuditFinding>& out);

// Audits `scene` (a file inside `content`) in every configuration.
AuditReport run_audit(const std::filesystem::path& content, const std::string& scene);

}  // namespace app
