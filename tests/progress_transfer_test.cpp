// Progress carried between two copies of the shipped game: the first half of the game played in
// one save folder, exported on the title's progress page, imported on the progress page of a
// fresh copy, and the second half played there to the end. Damaged texts and a "no" to the
// question change nothing; the command line reads and writes the same texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::read_bytes;
using testing_support::run_escape;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;
const char* save_name = "Clockmaker.txt";

// The commands go into script.txt beside the save folder, so the parent of save_dir must exist
// before this is called. The unnamed ofstream is closed at the end of its statement, which puts
// the whole script on disk before the process starts. A second call for the same parent overwrites
// the earlier script.
ProcessResult play(const fs::path& save_dir, const std::string& commands, const fs::path& log) {
    const fs::path script = save_dir.parent_path() / "script.txt";
    std::ofstream(script) << commands;
    return run_escape("--headless --strict --content " + content.string() + " --save-dir " + save_dir.string() +
                          " --script " + script.string(),
                      log.string());
}

// Runs a script that already exists, so nothing is written here and the save folder's parent need
// not be there for this function's own sake.
ProcessResult play_file(const fs::path& save_dir, const fs::path& script, const fs::path& log) {
    return run_escape("--headless --strict --content " + content.string() + " --save-dir " + save_dir.string() +
                          " --script " + script.string(),
                      log.string());
}

std::string clipboard_of(const std::string& out) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The false turns off exceptions: a line of output that is not JSON gives a discarded
        // value, which is_object() rejects, and the scan moves on to the next line.
        const json j = json::parse(line, nullptr, false);
        // The first line with a "clipboard" key wins, so a script that exports twice would get its
        // first text back here.
        if (j.is_object() && j.contains("clipboard")) return j.at("clipboard");
    }
    // An empty result stands for "no such line"; the caller asserts that the text is not empty
    // before using it.
    return "";
}

// The state without what a new process sets up on its own (the ad networks' offer state).
json saved_part(json state) {
    json out;
    // The lookup below uses at(), which throws on a missing key, so a state that lost one of these
    // fields fails the test instead of comparing equal by omission.
    for (const char* key : {"hit_arr", "obj_eff_arr1", "obj_arr", "seen_arr", "code_arr", "door_arr", "book_arr",
                            "inv_arr", "resume", "Coins", "progress_count", "video_activated", "area_activated",
                            "book_activated"})
        out[key] = state.at(key);
    return out;
}

// Ends with a newline so that further commands can be appended directly. Callers wrap it in
// std::string first, because two C strings cannot be joined with +.
const char* open_page =
    "click /Title/Progress_Btn\n"
    "wait 0.2\n";

TEST(ProgressTransfer, TheSecondHalfIsPlayedInAFreshCopy) {
    TempDir dir;
    // Each copy gets its own parent folder, which keeps the two saves and the two script.txt files
    // apart. The parents are created here, since play() writes its script into them; the save
    // folders themselves are left to the game.
    const fs::path first = dir.path() / "first" / "save", second = dir.path() / "second" / "save";
    fs::create_directories(first.parent_path());
    fs::create_directories(second.parent_path());
    ASSERT_EQ(play_file(first, content / "walkthrough" / "resume_a.txt", dir.path() / "log_a").code, 0);

    const ProcessResult exported =
        play(first, std::string(open_page) + "click /Title/progress/export\nwait 0.2\nstate\n", dir.path() / "log_e");
    ASSERT_EQ(exported.code, 0) << exported.out;
    const std::string text = clipboard_of(exported.out);
    ASSERT_FALSE(text.empty()) << "Export copies the text:\n" << exported.out;
    // The last state line is printed after the export click, so it is the progress that the copied
    // text has to stand for.
    const json original = saved_part(state_lines(exported.out).back());
    // A fresh copy has resume false, as checked further down. Requiring true here makes sure the
    // later comparison is between two different states and not between two fresh ones.
    ASSERT_TRUE(original.at("resume"));

    // The command line writes the same text for the same save.
    const ProcessResult command = run_escape("save export " + (first / save_name).string());
    EXPECT_EQ(command.code, 0);
    EXPECT_EQ(command.out, text + "\n");

    std::string damaged = text;
    // Swaps the middle character for 'A', or for 'B' if it is 'A' already. The text therefore
    // differs in exactly one place, keeps its length and still uses letters of the text's
    // alphabet.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    // One process runs the whole sequence and prints the state five times: 0 at the start, 1 after
    // importing from an empty clipboard, 2 after the damaged text, 3 after answering no, 4 after
    // answering yes. The indexes used below depend on this order, so a state command added or
    // removed here shifts them.
    const ProcessResult imported = play(second,
                                        std::string(open_page) +
                                            "state\n"
                                            // The clipboard of a new process is empty.
                                            "click /Title/progress/import\nwait 0.1\nstate\n"
                                            "call /Title/progress import_text " + damaged + "\nwait 0.1\n"
                                            "expect /Title/progress/confirm inactive\nstate\n"
                                            "call /Title/progress import_text " + text + "\nwait 0.1\n"
                                            "expect /Title/progress/confirm active\n"
                                            "click /Title/progress/confirm/no\nwait 0.1\nstate\n"
                                            "expect /Title/Play_Page/Resume inactive\n"
                                            "call /Title/progress import_text " + text + "\nwait 0.1\n"
                                            "click /Title/progress/confirm/yes\nwait 0.1\nstate\n"
                                            "click /Title/progress/close\nwait 0.1\n"
                                            "expect /Title/progress inactive\n"
                                            "expect /Title/Play_Page/Resume active\n",
                                        dir.path() / "log_i");
    ASSERT_EQ(imported.code, 0) << imported.out << read_bytes(dir.path() / "log_i");
    const std::vector<json> states = state_lines(imported.out);
    // Must stop the test on a mismatch, because states[0] to states[4] are indexed without further
    // checks.
    ASSERT_EQ(states.size(), 5u);
    const json fresh = saved_part(states[0]);
    EXPECT_FALSE(fresh.at("resume"));
    // States 1, 2 and 3 follow the three attempts that must leave the progress alone; each is
    // compared with state 0, not with its neighbour, so a change cannot slip through in small
    // steps.
    for (size_t i : {1, 2, 3}) EXPECT_EQ(saved_part(states[i]), fresh) << "state " << i << " changed";
    EXPECT_EQ(saved_part(states[4]), original);
    const std::string log = read_bytes(dir.path() / "log_i");
    // An unchanged state would also result if the command had done nothing. The log line shows
    // that the damaged text was examined and turned down.
    EXPECT_NE(log.find("progress text refused: it is damaged"), std::string::npos) << log;

    // The imported save is the exported one, byte for byte.
    EXPECT_EQ(read_bytes(second / save_name), read_bytes(first / save_name));
    // Equal bytes do not prove that the save is playable, so the second half is run from the
    // imported save. Its last state has resume false again, where the import had made it true.
    const ProcessResult rest = play_file(second, content / "walkthrough" / "resume_b.txt", dir.path() / "log_b");
    ASSERT_EQ(rest.code, 0) << rest.out;
    EXPECT_FALSE(state_lines(rest.out).back().at("resume")) << "the game was finished";
}

// Both clicks are in one script and so in one process: the import click finds the text that the
// export click has just put on the clipboard.
TEST(ProgressTransfer, ExportThenImportInOneCopyGoesThroughTheClipboard) {
    TempDir dir;
    const fs::path save = dir.path() / "save";
    ASSERT_EQ(play_file(save, content / "walkthrough" / "resume_a.txt", dir.path() / "log_a").code, 0);
    // Read before the second process starts, so it can be compared with both the save and its
    // backup afterwards.
    const std::string before = read_bytes(save / save_name);
    const ProcessResult run = play(save,
                                   std::string(open_page) +
                                       "click /Title/progress/export\nwait 0.1\nstate\n"
                                       "click /Title/progress/import\nwait 0.1\n"
                                       "click /Title/progress/confirm/yes\nwait 0.1\nstate\n",
                                   dir.path() / "log");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<json> states = state_lines(run.out);
    ASSERT_EQ(states.size(), 2u);
    // The first state is printed after the export and the second after the confirmed import, so
    // equality means that the round trip through the text lost nothing.
    EXPECT_EQ(saved_part(states[1]), saved_part(states[0]));
    EXPECT_EQ(read_bytes(save / save_name), before);
    // The import replaces the save with the same progress, so save and backup hold identical
    // bytes. That the .bak file has this content shows a replacement really took place.
    EXPECT_EQ(read_bytes(save / (std::string(save_name) + ".bak")), before) << "the replaced save is the backup";
}

TEST(ProgressTransfer, TheCommandLineImportsIntoAFolderAndRefusesDamage) {
    TempDir dir;
    const fs::path from = dir.path() / "from", to = dir.path() / "to";
    ASSERT_EQ(play_file(from, content / "walkthrough" / "resume_a.txt", dir.path() / "log_a").code, 0);
    const ProcessResult exported = run_escape("save export " + (from / save_name).string());
    ASSERT_EQ(exported.code, 0);
    // The command ends its output with a newline, which would break the command line built next,
    // so the text is cut there.
    const std::string text = exported.out.substr(0, exported.out.find('\n'));

    const ProcessResult written =
        run_escape("save import " + text + " --save-dir " + to.string() + " --content " + content.string());
    EXPECT_EQ(written.code, 0);
    // The target folder has no save yet, hence the plain "written". The import over an existing
    // save at the end of this test is expected to say "replaced".
    EXPECT_EQ(written.out, (to / save_name).string() + ": written\n");
    EXPECT_EQ(read_bytes(to / save_name), read_bytes(from / save_name));

    const std::string kept = read_bytes(to / save_name);
    const fs::path err = dir.path() / "err";
    // Leaves off the last three characters. The error output goes to its own file, because the
    // exact wording of the refusal is checked below.
    const ProcessResult refused = run_escape(
        "save import " + text.substr(0, text.size() - 3) + " --save-dir " + to.string() + " --content " + content.string(),
        err.string());
    EXPECT_EQ(refused.code, 1);
    const std::string why = read_bytes(err);
    // rfind with start position 0 can match at the very beginning and nowhere else, so a result of
    // 0 means that the message starts with this prefix.
    EXPECT_EQ(why.rfind("escape save import: the progress text was refused: it is ", 0), 0u) << why;
    EXPECT_NE(why.find("; nothing was changed\n"), std::string::npos) << why;
    EXPECT_EQ(read_bytes(to / save_name), kept);
    // The first import had nothing to replace and the refused one must stop before it touches the
    // folder, so no backup may exist yet. This also guarantees that the backup found at the end
    // comes from the piped import.
    EXPECT_FALSE(fs::exists(to / (std::string(save_name) + ".bak")));

    // From standard input, over an existing save: the old one becomes the backup.
    const ProcessResult piped = testing_support::run_shell("echo " + text + " | " + std::string(ESCAPE_BINARY) +
                                                           " save import - --save-dir " + to.string() +
                                                           " --content " + content.string() + " 2>/dev/null");
    // A shell pipeline returns the status of its last command, so this is the result of the import
    // and not of echo.
    EXPECT_EQ(piped.code, 0);
    EXPECT_NE(piped.out.find("replaced"), std::string::npos) << piped.out;
    EXPECT_EQ(read_bytes(to / (std::string(save_name) + ".bak")), kept);
}

}  // namespace
