#include "support/escape_process.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

ProcessResult run_escape(const std::string& args) {
    const std::string cmd = std::string(ESCAPE_BINARY) + " " + args + " 2>/dev/null";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support
