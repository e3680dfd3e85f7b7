#include "support/shipped_session.hpp"

#include <gtest/gtest.h>

#include <string>

#include "runtime/app_services.hpp"
#include "runtime/audio.hpp"

namespace testing_support {

std::unique_ptr<app::Session> open_shipped_session(const std::filesystem::path& save_dir, platform::log::Level level) {
    app::reset_all_class_state();
    app::Options options;
    options.headless = true;
    options.content = ESCAPE_CONTENT_DIR;
    options.save_dir = save_dir;
    options.log_level = level;
    auto session = std::make_unique<app::Session>(options, std::make_unique<platform::RecordingAudioDevice>(),
                                                  std::make_unique<platform::RecordingUrlOpener>(), nullptr);
    std::string error;
    if (!session->open(error)) {
        ADD_FAILURE() << "the shipped scene does not open: " << error;
        return nullptr;
    }
    return session;
}

}  // namespace testing_support
