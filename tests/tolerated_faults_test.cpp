// Scene faults the game plays on with, each made in a copy of the shipped content: a zoom
// hotspot, a door, a collectable or a board whose name lacks its number, a multi-hit board
// missing a gap or its panel, a code lock whose answer its buttons cannot meet. Started as a player starts it,
// the game logs the script's own line, leaves that one object inert and plays on; `--strict`
// refuses the scene as before, and `escape validate` and `escape audit` list the fault as an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::read_bytes;
using testing_support::run_escape;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// The object at `path` (child names from the file's root object, "/"-separated; "" is the root).
json& object_at(json& root, std::string_view path) {
    json* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        json* next = nullptr;
        for (json& child : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) throw std::runtime_error("no child " + std::string(name));
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return *at;
}

void rename(json& object, const char* name) { object["name"] = name; }

void remove_child(json& object, const char* name) {
    json& children = object["children"];
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].value("name", "") == name) {
            children.erase(i);
            return;
        }
    throw std::runtime_error(std::string("no child ") + name);
}

void set_lock_answer(json& lock, const char* answer) {
    for (json& c : lock["components"])
        if (c["type"] == "NumberLock") c["answer"] = answer;
}

constexpr const char* enter_game =
    "click /Title/Play_Page/Play\n"
    "wait 0.5\n"
    "click /Title/inst/start\n"
    "wait 1.0\n"
    "expect /Bg1 active\n";
constexpr const char* to_library =
    "click /inventory/right_arw\n"
    "wait 1.2\n"
    "expect /Bg2 active\n";

struct FaultCase {
    const char* what;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }
    const char* file;    // inside the content folder
    const char* object;  // in that file
    std::function<void(json&)> edit;
    const char* logged;      // the line the script at fault logs
    const char* validated;   // part of escape validate's error line
    std::string presses;     // after entering the game: the faulty object inert, the game going on
};

const FaultCase fault_cases[] = {
    {"a hotspot without its number", "rooms/room1.json", "zoom11", [](json& o) { rename(o, "zoomX"); },
     "zoomX..applied zoom script...name...wrong", "/Bg1/zoomX: Zoom_Touch: the name needs the zoom number",
     "click /Bg1/zoomX\nwait 0.5\nexpect /zoom_container/zoom11 inactive\n"
     "click /Bg1/zoom1\nwait 0.5\nexpect /zoom_container/zoom1 active\n"},
    {"a door without its number", "rooms/room1.json", "door2", [](json& o) { rename(o, "doorX"); },
     "doorX..applied door script...name...wrong", "/Bg1/doorX: Door_script: the name needs the door number",
     "click /Bg1/doorX\nwait 3.2\nexpect /Bg1/doorX/panel active\nexpect /Bg1/obj2 inactive\n"
     "click /Bg1/zoom1\nwait 0.5\nexpect /zoom_container/zoom1 active\n"},
    {"a collectable without its number", "rooms/room1.json", "obj1", [](json& o) { rename(o, "objX"); },
     "objX..applied object script...name...wrong", "/Bg1/objX: Object_Collect: the name needs the object number",
     "click /Bg1/objX\nwait 1.2\nexpect /Bg1/objX active\n"
     "click /Bg1/door2\nwait 3.2\nexpect /Bg1/obj2 active\n"},
    {"a board without its number", "rooms/room2.json", "board1", [](json& o) { rename(o, "boardX"); },
     "boardX..applied board script...name...wrong", "/Bg2/boardX: HitScript: the name needs the board number",
     std::string(to_library) + "click /Bg2/zoom3\nwait 0.5\nexpect /zoom_container/zoom3 active\n"},
    {"a multi-hit board missing a gap", "rooms/room2.json", "board4/panel", [](json& o) { remove_child(o, "12"); },
     "Board4..hit_object..12...missing", "/Bg2/board4: HitScript.hit_arr: no gap /Bg2/board4/panel/12",
     std::string(to_library) + "click /Bg2/zoom3\nwait 0.5\nexpect /zoom_container/zoom3 active\n"},
    {"a multi-hit board without its panel", "rooms/room2.json", "board4", [](json& o) { remove_child(o, "panel"); },
     "Board4..Panel...Missing..", "/Bg2/board4/panel: missing object (needed by HitScript (multi-hit board))",
     std::string(to_library) + "click /Bg2/zoom3\nwait 0.5\nexpect /zoom_container/zoom3 active\n"},
    {"a code lock answer without its final comma", "puzzles/zoom12.json", "", [](json& o) { set_lock_answer(o, "3,1,4,2"); },
     "/zoom_container/zoom12: answer: \"3,1,4,2\" is empty or lacks its final comma (each value is followed by one, "
     "the last too); the lock cannot be solved",
     "/zoom_container/zoom12: answer: \"3,1,4,2\" is empty or lacks its final comma",
     "click /Bg1/zoom12\nwait 0.5\n" + read_bytes(content / "walkthrough" / "solve" / "zoom12.txt") +
         "wait 2.0\nexpect /zoom_container/zoom12 active\nclick /zoom_container/zoom_close\nwait 0.5\n"
         "click /Bg1/zoom1\nwait 0.5\nexpect /zoom_container/zoom1 active\n"},
    {"a code lock answer naming a button it lacks", "puzzles/zoom11.json", "", [](json& o) { set_lock_answer(o, "4,1,9,3,"); },
     "/zoom_container/zoom11: answer: names button b9, which the lock does not have; the lock cannot be solved",
     "/zoom_container/zoom11: answer: names button b9",
     "click /Bg1/zoom11\nwait 0.5\n" + read_bytes(content / "walkthrough" / "solve" / "zoom11.txt") +
         "wait 2.0\nexpect /zoom_container/zoom11 active\n"},
};

class ToleratedFault : public ::testing::TestWithParam<FaultCase> {
protected:
    // The shipped content with the case's change, copied (the loader refuses links that lead out
    // of the content folder).
    void SetUp() override {
        const FaultCase& c = GetParam();
        fs::copy(content, folder(), fs::copy_options::recursive);
        json file = json::parse(std::ifstream(folder() / c.file));
        c.edit(object_at(file, c.object));
        std::ofstream(folder() / c.file) << file.dump(1);
        std::ofstream(dir.path() / "script.txt") << std::string(enter_game) + c.presses;
    }
    fs::path folder() const { return dir.path() / "content"; }
    testing_support::ProcessResult play(const std::string& flags) {
        return run_escape("--headless --content " + folder().string() + " --save-dir " + (dir.path() / "save").string() +
                              " --script " + (dir.path() / "script.txt").string() + flags,
                          log().string());
    }
    fs::path log() const { return dir.path() / "log.txt"; }
    TempDir dir;
};

TEST_P(ToleratedFault, IsLoggedAndLeftInertWhileTheGamePlaysOn) {
    const FaultCase& c = GetParam();
    const auto run = play("");
    const std::string log = read_bytes(this->log());
    EXPECT_EQ(run.code, 0) << log;
    EXPECT_NE(log.find(std::string("[error] ") + c.logged + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(c.validated), std::string::npos) << "the start names the fault too:\n" << log;
}

TEST_P(ToleratedFault, RefusesToStartWhenStrict) {
    const FaultCase& c = GetParam();
    const auto run = play(" --strict");
    const std::string log = read_bytes(this->log());
    EXPECT_NE(run.code, 0);
    EXPECT_NE(log.find(c.validated), std::string::npos) << log;
    EXPECT_EQ(log.find(c.logged), std::string::npos) << "nothing started:\n" << log;
}

TEST_P(ToleratedFault, IsAnErrorOfValidateAndTheAudit) {
    const FaultCase& c = GetParam();
    for (const char* tool : {"validate", "audit"}) {
        const auto run = testing_support::run_shell(std::string(ESCAPE_BINARY) + " " + tool + " " +
                                                    (folder() / "scene.json").string() + " 2>&1");
        EXPECT_EQ(run.code, 1) << tool << ":\n" << run.out;
        EXPECT_NE(run.out.find(c.validated), std::string::npos) << tool << ":\n" << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ToleratedFault, ::testing::ValuesIn(fault_cases), testing_support::case_name<FaultCase>);

}  // namespace
