#pragma once
// The built shipped game in this test's process, headless, with recording sound and opener:
// for tests that look into the live world while the real scene plays.
#include <filesystem>
#include <memory>

#include "app/session.hpp"
#include "runtime/log.hpp"

namespace testing_support {

// Class-wide state reset first, the save in `save_dir`; null (with the reason as a test
// failure) when the scene does not open.
std::unique_ptr<app::Session> open_shipped_session(const std::filesystem::path& save_dir,
                                                   platform::log::Level level = platform::log::Level::info);

}  // namespace testing_support
