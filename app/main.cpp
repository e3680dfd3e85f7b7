// escape: the desktop window, the headless runner and the command-line tools.
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/front_ends.hpp"
#include "app/options.hpp"
#include "app/session.hpp"
#include "app/subcommand.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded pictures come and go (see AssetCache); a fixed threshold keeps their buffers in
    // their own mappings, so a released picture goes back to the system instead of the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    app::register_all_types();
    if (const app::Subcommand* command = argc > 1 ? app::find_subcommand(argv[1]) : nullptr)
        return command->run(*command, argc, argv);

    app::Options options;
    std::string error;
    const std::string help = app::usage() + "\n" + app::subcommands_help();
    if (!app::parse_options(argc, argv, 1, options, error)) {
        std::cerr << "escape: " << error << "\n\n" << help;
        return 2;
    }
    if (options.help) {
        std::cout << help;
        return 0;
    }
    return options.headless ? app::run_headless(options) : app::run_desktop(options);
}
