#pragma once
// ESCAPE_ASSERT(condition): an invariant of the engine's own bookkeeping that only a programming
// error can break (a scene's faults are logged errors and the game plays on; these are not for
// them). It holds in every build, NDEBUG or not: the normal and test builds are RelWithDebInfo,
// where a plain assert would be off, and going on past a broken invariant corrupts the state.
// A failure prints the condition and its place on standard error and aborts. It sits on the
// lowest floor so the file formats can state theirs too.
#define ESCAPE_ASSERT(condition) \
    ((condition) ? void(0) : ::platform::invariant_broken(#condition, __FILE__, __LINE__))

namespace platform {

[[noreturn]] void invariant_broken(const char* condition, const char* file, int line);

}  // namespace platform
