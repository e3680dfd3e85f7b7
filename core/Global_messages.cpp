// Short on-screen messages: what the game tells the player when it refuses something, so that
// nothing is refused in silence. One message at a time on the scene's "Message" object (a panel
// with its text in the child "text"); a newer message replaces the one on show.
#include <algorithm>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"

namespace core {

using platform::GameObject;

namespace {

constexpr std::string_view message_path = "Message", message_text = "text";
// Half the width between the side menu and the strip, and how far above the object a message
// near it sits.
constexpr float play_half_width = 660, above_object = 95;
// Room left and right of the text inside the panel.
constexpr float text_margin = 90;

}  // namespace

void Global::show_message(const std::string& text, GameObject* near, float seconds) {
    platform::log::info("message: " + text);
    GameObject* message = Canvas ? Canvas->find(message_path) : nullptr;
    if (!message) return;  // a scene without the panel keeps only the log line
    GameObject* label = message->find_child(message_text);
    set_ui_text(label, text);
    if (!message_placed_) {
        message_rest_ = message->local_position;
        message_width_ = message->rect_size.x;
        message_placed_ = true;
    }
    // The panel hugs its text, up to the width the scene gives it.
    const platform::UiText* words = label ? label->get<platform::UiText>() : nullptr;
    const platform::TextLayout* laid = words ? words->layout(1) : nullptr;
    const float width = laid ? std::min(message_width_, laid->extent.x + text_margin) : message_width_;
    message->rect_size.x = width;
    platform::Vec3 at = message_rest_;
    if (near) {
        const platform::Vec3 p = near->world_position();
        const platform::Vec3 s = Canvas->lossy_scale();
        const float half = width / 2;
        at.x = std::clamp(s.x != 0 ? p.x / s.x : 0, -play_half_width + half, play_half_width - half);
        at.y = (s.y != 0 ? p.y / s.y : 0) + above_object;
    }
    message->local_position = at;
    message->set_active(true);
    cancel_invoke("message_hide");
    invoke("message_hide", seconds);
}

void Global::refuse(const std::string& text, GameObject* near) {
    Play_Sound(refusal_sound);
    show_message(text, near);
}

void Global::message_hide() {
    if (GameObject* message = Canvas ? Canvas->find(message_path) : nullptr) message->set_active(false);
}

void Global::describe_messages(platform::TypeBuilder<Global>& t) { t.method("message_hide", &Global::message_hide); }

}  // namespace core
