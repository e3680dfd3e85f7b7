/*
 * Runs the audit from the command line: it reads the arguments, splits the scene path into a
 * content folder and a file name, calls run_audit and prints the report as text or as one JSON
 * document. The Subcommand at the end ties the name and usage text to the function, which gets
 * that same object back to word its usage errors.
 */
#include "app/audit_command.hpp"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/audit.hpp"
#include "app/subcommand.hpp"

namespace app {

namespace {

constexpr const char* usage_text =
    "usage: escape audit SCENE [--json]\n"
    "  SCENE   scene file; asset and include paths are relative to the folder holding it\n"
    "  --json  one JSON document: {\"findings\": [{\"state\", \"path\", \"what\"}], \"warnings\": [...],\n"
    "          \"states\", \"configurations\"}\n"
    "Visits every screen state the scene can reach (title and its pages, rooms, zoom views, popups\n"
    "over the screens they open over) in the plain and the package build, on each platform whose\n"
    "side menu differs, and reports every object a press cannot reach, every popup that lets a\n"
    "press through or draws under something, and every scene fault. Exits 1 on findings.\n"
    "Warns (without failing) about every object meant to be pressed that has no label.\n";

// Findings, warnings and the summary go to standard output in both forms. In the text form the
// report's error goes to standard error, while in JSON it is part of the document.
int run_audit_command(const Subcommand& self, int argc, char** argv) {
    namespace fs = std::filesystem;
    std::optional<fs::path> scene;
    bool json = false;
    const Flag flags[] = {switch_flag("--json", json)};
    const PlainWord plain{"one scene file at a time", [&](const char* v) { scene = v; }};
    // When reading the arguments already settles the outcome, its exit code is returned unchanged
    // and no audit runs.
    if (const ReadArgs read = read_args(self, argc, argv, flags, &plain); read.exit) return *read.exit;
    if (!scene) return bad_usage(self, "no scene file given");
    // With an error code, a path that cannot be examined counts as no file and gives the usage
    // message instead of an exception.
    std::error_code ec;
    if (!fs::is_regular_file(*scene, ec)) return bad_usage(self, "no scene file " + scene->string());

    // "games/a.json" gives the folder "games" and the scene "a.json". A bare "a.json" has an empty
    // parent path, so the current folder stands in.
    const fs::path content = scene->parent_path().empty() ? fs::path(".") : scene->parent_path();
    const AuditReport report = run_audit(content, scene->filename().string());
    if (json) {
        // Starts from an explicit array so that an empty list prints as [] and not as null.
        auto list = [](const std::vector<AuditFinding>& from) {
            nlohmann::json out = nlohmann::json::array();
            for (const AuditFinding& f : from) out.push_back({{"state", f.state}, {"path", f.path}, {"what", f.what}});
            return out;
        };
        nlohmann::json doc{{"findings", list(report.findings)},
                           {"warnings", list(report.warnings)},
                           {"states", report.states},
                           {"configurations", report.configurations}};
        // The key is present only when there is an error, so readers must not expect it.
        if (!report.error.empty()) doc["error"] = report.error;
        std::cout << doc.dump() << "\n";
    } else {
        for (const AuditFinding& f : report.findings) std::cout << f.state << ": " << f.path << ": " << f.what << "\n";
        for (const AuditFinding& w : report.warnings)
            std::cout << w.state << ": " << w.path << ": warning: " << w.what << "\n";
        if (!report.error.empty()) std::cerr << "escape audit: " << report.error << "\n";
        std::cout << scene->string() << ": " << report.findings.size()
                  << (report.findings.size() == 1 ? " finding" : " findings") << " in " << report.states
                  << " screen states (";
        for (size_t i = 0; i < report.configurations.size(); ++i)
            std::cout << (i ? ", " : "") << report.configurations[i];
        std::cout << "), " << report.warnings.size() << (report.warnings.size() == 1 ? " warning" : " warnings") << "\n";
    }
    // An error fails the run even without findings, since some screens were then not visited.
    // Warnings do not change the result.
    return report.findings.empty() && report.error.empty() ? 0 : 1;
}

}  // namespace

// The extern declaration in the header gives this const object external linkage, and constinit
// makes it ready before any dynamic initialisation runs.
constinit const Subcommand audit_command{"audit", "SCENE [--json]",
                                         "press every screen state the way a player presses it and report what fails",
                                         usage_text, run_audit_command};

}  // namespace app
