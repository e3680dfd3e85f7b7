#pragma once
// `escape validate SCENE [--content DIR]`: loads a scene file with the game's scene checks and
// reports every fault, without starting anything.
namespace app {

struct Subcommand;

// Faults go to standard error, one a line ("error: ..." / "warning: ..."); one summary line to
// standard output ("SCENE: ok (N objects)" or "SCENE: N errors, M warnings"). Returns 0 when the
// scene has no errors, 1 when it has, 2 for bad usage.
extern const Subcommand validate_command;

}  // namespace app
