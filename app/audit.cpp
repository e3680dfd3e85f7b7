/*
 * Plays a scene through its screens in headless sessions and records each object a press cannot
 * reach, each popup that lets a press past it and whatever draws above an open popup. run_audit
 * validates the scene, then opens a fresh session for each platform and build whose side menu is
 * new. Auditor drives that session through ScreenTour, and its check() lets the screen settle
 * before handing it to audit_screen and label_warnings. One AuditReport is passed by reference
 * through all of this and gathers the results of every configuration. Global keeps part of the
 * game's state in statics, so each session has to begin with the reset in open_session.
 */
#include "app/audit.hpp"

#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "app/options.hpp"
#include "app/screen_tour.hpp"
#include "app/session.hpp"
#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/press_targets.hpp"
#include "runtime/renderer.hpp"
#include "runtime/scene_loader.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/game_completion.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;
using core::Global;
using platform::GameObject;

// Game time each screen state runs before it is checked: popups and views finish opening.
constexpr float settle_seconds = 1.0f;
// The grid of screen points a popup must take every press at.
constexpr int cover_columns = 32, cover_rows = 16;

// Walks up the parents, so the holder itself counts as inside. Null gives false, which makes a
// press that hits nothing count as landing outside the popup.
bool inside(const GameObject* object, const GameObject& holder) {
    for (; object; object = object->parent())
        if (object == &holder) return true;
    return false;
}

std::string path_or_nothing(const GameObject* object) { return object ? object->path() : "nothing"; }

// One enabled, visible renderer. The pair (order, index) is compared as a whole: order 5 index 9
// lies above order 5 index 2, and order 6 index 0 above both.
struct Drawn {
    const GameObject* object;
    int order;
    size_t index;  // tree order: later draws above at the same sorting order
};

// Walks parents before children and numbers the entries by the size of the shared list, so the
// index keeps growing across the recursion. An inactive object ends the walk for its whole
// subtree.
void collect_drawn(const GameObject& object, std::vector<Drawn>& out) {
    if (!object.active_in_hierarchy()) return;
    for (auto& c : object.components()) {
        if (c->kind() != platform::Component::Kind::renderer || !c->enabled()) continue;
        const auto& r = static_cast<const platform::Renderer&>(*c);
        // An effect draws only while it has particles out.
        const auto* effect = dynamic_cast<const platform::ParticleEmitter*>(&r);
        if (r.color.a > 0 && (!effect || effect->is_playing())) out.push_back({&object, r.sorting_order, out.size()});
    }
    for (auto& child : object.children()) collect_drawn(*child, out);
}

// Makes two separate checks: presses on a grid of points must land inside the popup, then nothing
// outside may draw above its lowest part. The first check adds at most one finding, the second one
// for each object outside.
void check_popup(platform::World& world, const std::string& state, GameObject& popup, std::vector<AuditFinding>& out) {
    const platform::Vec2 screen = world.camera().screen_size;
    for (int row = 0; row < cover_rows; ++row)
        for (int col = 0; col < cover_columns; ++col) {
            // Takes the centre of each grid cell. On a 1600 x 720 screen the cells are 50 x 45, so
            // the points run from (25, 22.5) to (1575, 697.5) and none lies on the screen's edge.
            const platform::Vec2 px{(col + 0.5f) * screen.x / cover_columns, (row + 0.5f) * screen.y / cover_rows};
            platform::BoxCollider* hit = world.point_query(world.camera().screen_to_world(px));
            GameObject* taker = hit ? &hit->game_object() : nullptr;
            if (inside(taker, popup)) continue;
            out.push_back({state, popup.path(),
                           "does not cover the screen: a press at (" + std::to_string(int(px.x)) + ", " +
                               std::to_string(int(px.y)) + ") goes to " + path_or_nothing(taker)});
            // The break leaves only the column loop, so the row is moved to its end as well.
            row = cover_rows;  // one finding per popup and state
            break;
        }

    std::vector<Drawn> drawn;
    // Collects from the world's root rather than from the popup, so that the indexes of the
    // popup's parts and of the objects outside can be compared. The floor pointer below points
    // into this list, which must not grow after that.
    collect_drawn(world.root(), drawn);
    const Drawn* floor = nullptr;  // the popup's lowest drawn part
    for (const Drawn& d : drawn)
        if (inside(d.object, popup) && (!floor || std::tie(d.order, d.index) < std::tie(floor->order, floor->index)))
            floor = &d;
    // Without a drawn part there is no level to compare the other objects with. A popup that is
    // inactive also ends here.
    if (!floor) {
        out.push_back({state, popup.path(), "draws nothing"});
        return;
    }
    const GameObject* last = nullptr;
    for (const Drawn& d : drawn) {
        // An object with several renderers has its entries next to each other, ahead of its
        // children's, so remembering the last reported object is enough to name it once.
        if (inside(d.object, popup) || d.object == last) continue;
        // With the floor at order 100 index 40, an outside object at order 100 index 52 is
        // reported, and one at order 99 is not, whatever its index.
        if (std::tie(d.order, d.index) > std::tie(floor->order, floor->index)) {
            out.push_back({state, d.object->path(),
                           "draws above the open popup " + popup.path() + " (sorting order " + std::to_string(d.order) +
                               " over " + std::to_string(floor->order) + ")"});
            last = d.object;
        }
    }
}

// ---- the tour -----------------------------------------------------------------------------

struct Configuration {
    platform::RunningPlatform platform;
    bool package;
};

std::string configuration_name(const Configuration& c) {
    return std::string(platform::running_platform_name(c.platform)) + (c.package ? " package" : "");
}

Options session_options(const fs::path& content, const std::string& scene, const Configuration& c, const fs::path& save) {
    Options o;
    o.headless = true;
    o.content = content;
    o.scene = scene;
    o.save_dir = save;
    o.platform = c.platform;
    o.log_level = platform::log::Level::error;
    if (c.package) o.settings.push_back("package_build=true");
    return o;
}

// Takes one open session through its screen states, once. It keeps references to the session, the
// Global and the report, so all three must outlive it.
class Auditor {
public:
    Auditor(Session& session, Global& global, std::string prefix, AuditReport& report)
        : session_(session), global_(global), tour_(session, global), prefix_(std::move(prefix)), report_(report) {}

    // The order matters: the title is checked before play starts, and the completion page comes
    // last because nothing closes it again. Popups and alerts are tried over room 1 and the first
    // zoom view that opens, not over each room and zoom, and the inner views over that zoom and
    // over the room.
    void run() {
        tour_.run_frames(settle_seconds);
        title_states();
        // The findings of the title states stay in the report when play does not start; the
        // remaining states are skipped.
        if (!tour_.start_play()) return;
        for (int n = 1; tour_.room(n); ++n) {
            tour_.show_room(n);
            check("room " + std::to_string(n));
        }
        // The loop above leaves the last room on show.
        tour_.show_room(1);
        popups_over("room 1");
        alerts_over("room 1");
        bool first = true;
        for (const auto& [n, spot] : tour_.hotspots()) {
            // A hotspot that opens no zoom leaves `first` set, so the popups go over the next one
            // that does.
            if (!tour_.open_zoom(*spot)) continue;
            const std::string state = "zoom " + std::to_string(n);
            check(state);
            if (first) {
                popups_over(state);
                alerts_over(state);
                inner_views_over(state + " + ");
            }
            first = false;
            book_page_over(state);
            tour_.close_view();
        }
        // With nothing in front, the states are named "inner 3" rather than "zoom 2 + inner 3".
        inner_views_over("");
        completion_states();
    }

private:
    GameObject* canvas_child(std::string_view name) { return global_.canvas_child(name); }

    // Callers open something and call this at once, since the settling time is run here. Pass
    // `popup` only for something that must block the whole screen; null asks for every target to
    // be reachable.
    void check(const std::string& state, GameObject* popup = nullptr) {
        tour_.run_frames(settle_seconds);
        ++report_.states;
        audit_screen(session_.world(), prefix_ + ": " + state, popup, report_.findings);
        // Gathered apart from the report so that paths already listed there can be dropped. The
        // warning kept carries the name of the first state that showed the object.
        std::vector<AuditFinding> unlabelled;
        label_warnings(session_.world(), prefix_ + ": " + state, unlabelled);
        auto& warnings = report_.warnings;  // each object once, over every configuration
        for (AuditFinding& w : unlabelled)
            if (std::none_of(warnings.begin(), warnings.end(), [&](const AuditFinding& o) { return o.path == w.path; }))
                warnings.push_back(std::move(w));
    }

    // The exit question as the back key opens it.
    void exit_over(const std::string& state) {
        GameObject* exit = canvas_child(core::paths::exit_popup);
        if (!exit) return;
        platform::Input& in = session_.world().input();
        in.key_pressed(platform::Key::escape);
        in.key_released(platform::Key::escape);
        // Checked without asking whether the key opened it: if the question stays inactive, it is
        // reported as a popup that draws nothing.
        check(state + " + Exit", exit);
        global_.ui_popup_close(exit);
    }

    // Checks the exit question alone, then each of the two popups alone and with the exit question
    // on top. The lower popup stays open meanwhile, so the question is also checked against it.
    void popups_over(const std::string& state) {
        exit_over(state);
        for (std::string_view name : {core::paths::video_popup, core::paths::more_games}) {
            GameObject* popup = canvas_child(name);
            if (!popup) continue;
            global_.ui_popup_open(popup);
            check(state + " + " + std::string(name), popup);
            exit_over(state + " + " + std::string(name));
            global_.ui_popup_close(popup);
        }
    }

    // Each inner view, over the room or over the open zoom view (`over` names it); the close
    // button goes back to what it covers.
    void inner_views_over(const std::string& over) {
        // View numbers start at 1, so entry 0 is passed over.
        for (int k = 1; k < int(Global::inner_arr.size()); ++k) {
            if (!tour_.open_inner(k)) continue;
            const std::string state = over + "inner " + std::to_string(k);
            check(state);
            book_page_over(state);
            tour_.close_view();
        }
    }

    // The clue book's page of the zoom number open last, over its zoom or inner view, as the side
    // menu's book button opens it once paid for.
    void book_page_over(const std::string& state) {
        scene::Container_Zoom* container = scene::Container_Zoom::of(global_);
        if (!container) return;
        container->zoom_book_open();
        if (!Global::book_open) return;  // no page for this zoom
        // The book lies over the whole screen with a blocker of its own, as a popup does.
        check(state + " + book page " + std::to_string(Global::current_zoom), container->Zoom_Book_mc.get());
        container->zoom_book_close();
        tour_.run_frames(ScreenTour::frame);
    }

    // The alerts that show over a screen without stopping it: the low-coin alert (the side
    // menu's book button pressed without coins) and the alert that no rewarded video is there.
    void alerts_over(const std::string& state) {
        GameObject* menu = global_.Left_menu_mc.get();
        // The alert is anchored to the menu's "Book" child, or given null when there is no menu.
        global_.low_coin_alert(menu ? menu->find_child("Book") : nullptr);
        // No popup is passed, so the targets under the alert must still take their presses; an
        // alert that took them would be reported as covering them.
        check(state + " + low-coin alert");
        global_.message_hide();
        // Set by hand so that the states after this one start with presses enabled.
        Global::mouse_enabled = true;
        GameObject* alert = canvas_child("Rv_Ad_Alert");
        platform::Animation* anim = alert ? alert->get<platform::Animation>() : nullptr;
        if (!anim) return;
        anim->play();
        check(state + " + no-video alert");
    }

    // Switches pages by setting them active directly, without pressing the title's buttons, and
    // puts each one back before the next.
    void title_states() {
        check("title");
        GameObject* title = canvas_child(core::paths::title);
        GameObject& root = global_.game_object().root();
        GameObject* play_page = root.find(core::paths::play_page);
        if (GameObject* alert = root.find(core::paths::resume_alert)) {
            alert->set_active(true);
            check("title + Alert", alert);
            alert->set_active(false);
        }
        // The title's other pages, each shown in place of the play page.
        if (title && play_page)
            for (auto& page : title->children()) {
                // A page that is already active was part of the "title" state.
                if (page.get() == play_page || page->active_self() || page->child_count() == 0) continue;
                page->set_active(true);
                play_page->set_active(false);
                // A page with a blocker of its own is a popup over the title.
                check("title page " + page->name(), page->find_child("blocker") ? page.get() : nullptr);
                page->set_active(false);
                play_page->set_active(true);
            }
        exit_over("title");
    }

    void completion_states() {
        GameObject* page = canvas_child(core::paths::completion_page);
        if (!page) return;
        scene::show_completion_page(global_);
        // Lets the page become active before the test below looks at it.
        tour_.run_frames(ScreenTour::frame);
        if (!page->active_in_hierarchy()) return;  // the portal shows its own
        check("completion page", page);
        if (GameObject* more = canvas_child(core::paths::more_games)) {
            global_.ui_popup_open(more);
            check("completion page + More_Games", more);
            exit_over("completion page + More_Games");
            global_.ui_popup_close(more);
        }
        exit_over("completion page");
    }

    Session& session_;
    Global& global_;
    ScreenTour tour_;
    std::string prefix_;
    AuditReport& report_;
};

// A fresh game of the configuration; null (with report.error) when it does not start.
std::unique_ptr<Session> open_session(const fs::path& content, const std::string& scene, const Configuration& c,
                                      const fs::path& save, AuditReport& report) {
    // Has to come before the session is built, because statics such as Global::book_open and
    // Global::current_zoom outlive the session that set them.
    reset_all_class_state();
    std::error_code ec;
    // Removes what an earlier session saved, so the game starts without progress. The error code
    // keeps a failure from throwing.
    fs::remove_all(save, ec);
    auto session = std::make_unique<Session>(session_options(content, scene, c, save),
                                             std::make_unique<platform::RecordingAudioDevice>(),
                                             std::make_unique<platform::RecordingUrlOpener>(), nullptr);
    std::string error;
    if (!session->open(error)) {
        report.error = error;
        return nullptr;
    }
    // The callers dereference get<Global>() on the root without a test of their own and rely on
    // this one.
    if (!session->world().root().get<Global>()) {
        report.error = "the scene has no game manager (Global) on its root";
        return nullptr;
    }
    return session;
}

// The side menu's shown buttons in room 1: platforms that show the same ones need one visit.
std::string side_menu_of(Session& session) {
    Global& global = *session.world().root().get<Global>();
    ScreenTour tour(session, global);
    tour.run_frames(settle_seconds);
    if (!tour.start_play()) return {};
    tour.run_frames(ScreenTour::frame);
    std::string shown;
    if (GameObject* menu = global.Left_menu_mc.get())
        for (auto& child : menu->children())
            if (child->active_self()) shown += child->name() + ",";
    return shown;
}

}  // namespace

// With a popup open the rule turns round for targets outside it: being covered is expected there
// and being reachable is the fault. Targets inside it must be reachable, as every target must be
// when no popup is open.
void audit_screen(platform::World& world, const std::string& state, GameObject* popup, std::vector<AuditFinding>& out) {
    for (const platform::PressTarget& t : platform::press_targets(world)) {
        if (popup && !inside(t.object, *popup)) {
            if (t.reachable)
                out.push_back({state, t.object->path(), t.role + " takes a press while the popup " + popup->path() + " is open"});
            continue;
        }
        // A closed door covers what lies behind it until a press opens it.
        const bool behind_door = t.taken_by && t.taken_by->get_by_type_name("Door_script");
        if (!t.reachable && !behind_door)
            out.push_back({state, t.object->path(),
                           t.role + " is covered: a press on it goes to " + path_or_nothing(t.taken_by)});
    }
    if (popup) check_popup(world, state, *popup, out);
}

// Looks at all press targets, covered ones and those outside an open popup included, so the same
// object comes back in state after state; Auditor::check drops the repeats.
void label_warnings(platform::World& world, const std::string& state, std::vector<AuditFinding>& out) {
    for (const platform::PressTarget& t : platform::press_targets(world))
        if (t.object->label().empty()) out.push_back({state, t.object->path(), t.role + " has no label"});
}

AuditReport run_audit(const fs::path& content, const std::string& scene) {
    AuditReport report;
    const platform::LoadResult checked = platform::validate_scene(content / scene, content);
    // Copied before the test below, so the errors are listed even when the audit stops there.
    for (const std::string& e : checked.errors) report.findings.push_back({"scene", scene, e});
    if (!checked.ok()) {
        report.error = "the scene has errors; its screens were not visited";
        return report;
    }
    // The process id keeps audits that run at the same time out of each other's saves.
    const fs::path save = fs::temp_directory_path() / ("escape-audit-" + std::to_string(::getpid()));
    std::set<std::string> seen;
    for (bool package : {false, true})
        for (auto p : {platform::RunningPlatform::android, platform::RunningPlatform::ios, platform::RunningPlatform::web,
                       platform::RunningPlatform::other}) {
            const Configuration c{p, package};
            std::string menu;
            // The probe lives only as long as this if statement, so it is gone before the next
            // session resets the class state.
            if (auto probe = open_session(content, scene, c, save, report))
                menu = side_menu_of(*probe);
            else
                break;
            // The prefix keeps the builds apart: if all four platforms show the same menu,
            // "android" and "android package" are audited and the other six combinations skipped.
            if (!seen.insert((package ? "package:" : "") + menu).second) continue;
            // Opened anew because the probe has already left the title, which the audit has to see
            // first.
            auto session = open_session(content, scene, c, save, report);
            // Leaves the platforms of this build only; the outer loop goes on, and report.error
            // stays set.
            if (!session) break;
            report.configurations.push_back(configuration_name(c));
            Auditor(*session, *session->world().root().get<Global>(), configuration_name(c), report).run();
        }
    std::error_code ec;
    fs::remove_all(save, ec);
    return report;
}

}  // namespace app
