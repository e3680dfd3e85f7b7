#pragma once
// `escape audit SCENE [--json]`: the interaction audit of app/audit.hpp on a scene file.
namespace app {

// Takes main's arguments as they are: argv[1] is "audit". Prints one line per finding
// ("STATE: PATH: WHAT") and a summary line, or with --json one JSON document. Returns 0 without
// findings, 1 with findings or when the scene does not start, 2 for bad usage.
int run_audit_command(int argc, char** argv);

}  // namespace app
