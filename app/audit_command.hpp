#pragma once
// `escape audit SCENE [--json]`: the interaction audit of app/audit.hpp on a scene file.
namespace app {

struct Subcommand;

// Prints one line per finding ("STATE: PATH: WHAT") and a summary line, or with --json one JSON
// document. Returns 0 without findings, 1 with findings or when the scene does not start, 2 for
// bad usage.
extern const Subcommand audit_command;

}  // namespace app
