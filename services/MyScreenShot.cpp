#include "services/MyScreenShot.hpp"

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace services {

void MyScreenShot::on_created() {
    global = core::find_global(*this);
    m_ScreenshotManager = world()->services().screenshots;
    if (!m_ScreenshotManager) platform::log::error(game_object().path() + ": MyScreenShot: no screenshot service");
}

void MyScreenShot::on_destroyed() { stop_listening(); }

void MyScreenShot::stop_listening() {
    if (listening_ && m_ScreenshotManager) m_ScreenshotManager->remove_capture_ended(*listening_);
    listening_.reset();
}

void MyScreenShot::Capture() {
    if (!m_ScreenshotManager) return;
    // One capture outstanding at a time: a second press before it ends asks again, once.
    if (!listening_) listening_ = m_ScreenshotManager->add_capture_ended([this] { OnCaptureEndDelegate(); });
    m_ScreenshotManager->capture();
}

void MyScreenShot::OnCaptureEndDelegate() {
    stop_listening();
    if (!m_ScreenshotManager) return;
    const std::shared_ptr<const platform::Image>& picture = m_ScreenshotManager->texture();
    platform::RawImage* shown = m_Texture.get();
    GameObject* container = m_ImageContainer.get();
    if (!picture || !shown || !container) {
        platform::log::error(game_object().path() + ": MyScreenShot: no picture, m_Texture or m_ImageContainer");
        return;
    }
    shown->texture = picture;
    const float s = container->rect_size.y / float(picture->height);
    shown->game_object().local_scale = {s, s, s};
    core::Global::ss_scale = s;
}

void MyScreenShot::OnSaveCallback() {
    platform::DataFolder* data = world()->services().data;
    if (!m_ScreenshotManager || !data) {
        platform::log::error(game_object().path() + ": MyScreenShot: nothing to export to");
        return;
    }
    m_ScreenshotManager->export_all(*data);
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
