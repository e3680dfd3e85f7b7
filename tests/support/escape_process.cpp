#include "support/escape_process.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "platform/scene_loader.hpp"

namespace testing_support {

ProcessResult run_escape(const std::string& args, const std::string& error_file) {
    const std::string cmd = std::string(ESCAPE_BINARY) + " " + args + " 2>" + error_file;
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<nlohmann::json> state_lines(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("current_bg")) states.push_back(j);
    }
    return states;
}

void expect_clean_scene(const std::filesystem::path& scene) {
    const platform::LoadResult r = platform::validate_scene(scene, ESCAPE_CONTENT_DIR);
    std::string errors;
    for (const auto& e : r.errors) errors += e + "\n";
    EXPECT_TRUE(r.ok()) << errors;
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
}

}  // namespace testing_support
