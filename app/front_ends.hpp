#pragma once
#include "app/options.hpp"

namespace app {

// Each returns the process exit code.
int run_headless(const Options& options);
int run_desktop(const Options& options);

}  // namespace app
