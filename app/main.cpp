// escape: the desktop window, the headless runner and the command-line tools.
#include <cstring>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/audit_command.hpp"
#include "app/front_ends.hpp"
#include "app/hint_command.hpp"
#include "app/options.hpp"
#include "app/save_command.hpp"
#include "app/screenshots_command.hpp"
#include "app/session.hpp"
#include "app/validate_command.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded pictures come and go (see AssetCache); a fixed threshold keeps their buffers in
    // their own mappings, so a released picture goes back to the system instead of the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    app::register_all_types();
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) return app::run_validate(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return app::run_save_command(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "screenshots") == 0) return app::run_screenshots(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "audit") == 0) return app::run_audit_command(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "hint") == 0) return app::run_hint_command(argc, argv);

    app::Options options;
    std::string error;
    if (!app::parse_options(argc, argv, 1, options, error)) {
        std::cerr << "escape: " << error << "\n\n" << app::usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    return options.headless ? app::run_headless(options) : app::run_desktop(options);
}
