#pragma once
// Screen capture for the zoom views: a press on a zoom hotspot captures the current frame; when
// the capture ends the picture is shown in m_Texture, fitted to the height of m_ImageContainer's
// rectangle, and that scale becomes Global::ss_scale (the zoom backdrop's first sizing uses it).
#include "runtime/raw_image.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/screenshot_capture.hpp"

namespace core {
class Global;
}

namespace services {

class MyScreenShot : public platform::ComponentOf<MyScreenShot> {
public:
    using GameObject = platform::GameObject;

    platform::Ref<platform::RawImage> m_Texture;
    platform::Ref<GameObject> m_ImageContainer;  // its rect_size.y is the height fitted to

    static inline platform::Ref<core::Global> global;

    MyScreenShot() = default;
    // A copy starts without a capture outstanding.
    MyScreenShot(const MyScreenShot& other) : ComponentOf(other), m_Texture(other.m_Texture), m_ImageContainer(other.m_ImageContainer) {}

    void on_created() override;
    void on_destroyed() override;

    void Capture();
    void OnCaptureEndDelegate();
    void OnSaveCallback();
    void OnDiscardCallback();

    static void reset_class_state() { global.reset(); }
    static void describe(platform::TypeBuilder<MyScreenShot>& t);

private:
    void stop_listening();
    platform::ScreenshotCapture& screenshots();

    std::optional<platform::ScreenshotCapture::ListenerId> listening_;
};

}  // namespace services
