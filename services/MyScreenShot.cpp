/*
 * Captures the screen and shows the picture in a scene image. Capture subscribes to the capture
 * service and asks for a frame; the end callback unsubscribes, fits the picture and leaves the
 * scale in Global::ss_scale. listening_ has a value only while subscribed, which lets destruction
 * remove a callback that would otherwise point at a dead object.
 */
#include "services/MyScreenShot.hpp"

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace services {

void MyScreenShot::on_created() {
    global = core::find_global(*this);
}

void MyScreenShot::on_destroyed() { stop_listening(); }

platform::ScreenshotCapture& MyScreenShot::screenshots() { return *world()->services().screenshots; }

// Harmless without a subscription; the reset keeps one id from being removed twice.
void MyScreenShot::stop_listening() {
    if (listening_) screenshots().remove_capture_ended(*listening_);
    listening_.reset();
}

void MyScreenShot::Capture() {
    // One capture outstanding at a time: a second press before it ends asks again, once.
    if (!listening_) listening_ = screenshots().add_capture_ended([this] { OnCaptureEndDelegate(); });
    screenshots().capture();
}

void MyScreenShot::OnCaptureEndDelegate() {
    // Comes first so that the early return below also leaves the next Capture free to subscribe.
    stop_listening();
    const std::shared_ptr<const platform::Image>& picture = screenshots().texture();
    platform::RawImage* shown = m_Texture.get();
    GameObject* container = m_ImageContainer.get();
    if (!picture || !shown || !container) {
        platform::log::error(game_object().path() + ": MyScreenShot: no picture, m_Texture or m_ImageContainer");
        return;
    }
    shown->texture = picture;
    // A container 540 high and a picture 1080 high give 0.5. Width plays no part, so a wide
    // picture may reach beyond the container's sides.
    const float s = container->rect_size.y / float(picture->height);
    shown->game_object().local_scale = {s, s, s};
    core::Global::ss_scale = s;
}

void MyScreenShot::OnSaveCallback() {
    screenshots().export_all(*world()->services().data);
}

void MyScreenShot::OnDiscardCallback() {}

void MyScreenShot::describe(platform::TypeBuilder<MyScreenShot>& t) {
    t.field("m_Texture", &MyScreenShot::m_Texture)
        .field("m_ImageContainer", &MyScreenShot::m_ImageContainer)
        .method("Capture", &MyScreenShot::Capture)
        .method("OnCaptureEndDelegate", &MyScreenShot::OnCaptureEndDelegate)
        .method("OnSaveCallback", &MyScreenShot::OnSaveCallback)
        .method("OnDiscardCallback", &MyScreenShot::OnDiscardCallback);
}

}  // namespace services
