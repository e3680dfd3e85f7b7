#pragma once
// The reference .NET serializer's reader and writer of the save record: a small C# program
// (tests/data/mono/savedata.cs) compiled with mcs and run by mono, for the interoperability test
// and the side-by-side benchmark of the codec.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct ReferenceOutcome {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;  // standard output; standard error passes through
};

class MonoReference {
public:
    // Compiles the program into a folder of its own. Null with the reason in `why` when mcs or
    // mono is not on the PATH (`missing` is then set) or the program does not compile.
    static std::unique_ptr<MonoReference> build(std::string& why, bool& missing);
    ~MonoReference();

    // Runs the program with these arguments (no shell).
    ReferenceOutcome run(const std::vector<std::string>& args) const;
    // The program's own folder, for the files it reads and writes.
    const std::filesystem::path& dir() const { return dir_; }

private:
    MonoReference() = default;

    std::filesystem::path mono_, dir_, exe_;
};

}  // namespace testing_support
