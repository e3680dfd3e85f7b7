// Scene files: every fault named by file, object path and field; good files build the tree
// with every kind of field set, forward references, position paths, transforms and includes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/world.hpp"
#include "support/case_name.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Counts on_created calls over all TestComp objects in the process, so a test that reads it has to
// reset it first.
int g_created = 0;

// A field of every kind the scene can set.
class TestComp : public ComponentOf<TestComp> {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset;
    Vec3 point;
    Color tint;
    Ref<GameObject> target;
    Ref<BoxCollider> collider;
    ImagePath picture;
    SoundPath sound;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> targets;

    void on_created() override { ++g_created; }

    // Ties the names used in scene files to the members. The same names appear in the expected
    // errors, as in TestComp.speed, and a key not listed here is refused as an unknown field.
    static void describe(TypeBuilder<TestComp>& t) {
        t.field("flag", &TestComp::flag)
            .field("count", &TestComp::count)
            .field("speed", &TestComp::speed)
            .field("label", &TestComp::label)
            .field("offset", &TestComp::offset)
            .field("point", &TestComp::point)
            .field("tint", &TestComp::tint)
            .field("target", &TestComp::target)
            .field("collider", &TestComp::collider)
            .field("picture", &TestComp::picture)
            .field("sound", &TestComp::sound)
            .field("numbers", &TestComp::numbers)
            .field("targets", &TestComp::targets);
    }
};

// The initializer runs before main, so the type is known by the time a scene is loaded; otherwise
// TestComp would be refused as an unknown component type. The bool is there to give the lambda a
// place to run.
const bool registered = [] {
    registry().add<TestComp>("TestComp");
    // Applies only to scenes that ask for it, so other tests' scenes are left alone.
    register_scene_check([](GameObject& root, ValidationReport& report) {
        if (root.name() != "checked") return;
        // The component is asked for only when the object was found, so a missing object is
        // reported once and not followed by a second error about its collider.
        if (GameObject* skip = report.require(root, "/zoom_container/skip", "TestCheck"))
            report.require_component<BoxCollider>(*skip, "TestCheck");
    });
    return true;
}();

// A 2 x 3 RGBA picture.
const unsigned char tiny_png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb9, 0xea, 0xde, 0x81, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x05, 0x0c, 0x18, 0x0c, 0x00, 0x42, 0xe6, 0x17,
    0xe9, 0x3b, 0xe2, 0x57, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A content folder of its own per test, with a picture, a sound and a broken picture in it.
struct SceneFiles : ::testing::Test {
    // Absolute path of this test's content folder. It is both the place scene.json is written to
    // and the folder that paths inside scenes are relative to.
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "escape_scene_XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so the pattern must be a
        // writable string and dir can be set only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "rooms");
        // Written in binary mode with an explicit size, since the picture holds zero bytes and
        // line-end bytes that have to arrive unchanged.
        std::ofstream(dir / "rooms/room1.png", std::ios::binary).write(reinterpret_cast<const char*>(tiny_png), sizeof tiny_png);
        // The length of 16 is given because the text has zero bytes in it; built from the bare
        // literal, the string would end after five characters.
        write("click.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
        write("theme.ogg", "OggS");
        // The extension is that of a sound but the first bytes are not, which lets a test show
        // that the content decides and not the name.
        write("notes.wav", "ID3\x04 an MP3 under a WAV name");
        // The file exists and has a picture's extension, so a scene naming it gets past the check
        // for a missing file and fails in decoding.
        write("broken.png", "not a picture");
    }
    // Runs after a failed assertion in the test body too. Links in the folder are removed as
    // links, without touching what they lead to.
    void TearDown() override { fs::remove_all(dir); }

    // Replaces a file that already has this name and makes missing parent folders. The stream is a
    // temporary that closes at the end of its statement, so the text can be loaded straight after.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    // "@" stands for the content folder in expected lines.
    std::string expand(const std::string& line) const {
        std::string out;
        // The slash is added here, so "@scene.json" needs none. Each "@" in the line is replaced,
        // as the animation clip fault names two files in one message.
        for (char c : line) out += c == '@' ? dir.string() + "/" : std::string(1, c);
        return out;
    }
    // Overwrites scene.json at each call, with the test's folder as the content folder. Files the
    // scene refers to must have been written before.
    LoadResult load(const std::string& scene_text) {
        write("scene.json", scene_text);
        return load_scene(dir / "scene.json", dir);
    }
};

// A root holding one object "a" with the given component, and an object "b" without any.
std::string with_component(const std::string& component) {
    // The text in front of the component is 59 characters on a single line, and expected columns
    // build on that: in {"type": "TestComp", "count": 1.5} the number is at character 31, hence
    // column 90. Changing the wrapper shifts those columns. The argument may also hold several
    // components separated by commas.
    return R"({"name": "root", "children": [{"name": "a", "components": [)" + component + R"(]}, {"name": "b"}]})";
}

// Gives as many objects as levels, one inside the other, the innermost with an empty list of
// children. One more than max_object_depth is thus the smallest nesting that must be refused.
std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// Path of the innermost object of nested(levels). The root adds nothing to a path, so the loop
// starts at 1: three levels give "/n/n", one gives an empty path. The error for objects nested too
// deep is placed at the last object allowed, whose children go over the limit.
std::string nested_path(int levels) {
    std::string path;
    for (int i = 1; i < levels; ++i) path += "/n";
    return path;
}

// Files f1.json ... fN.json whose roots each include the next one.
std::vector<std::pair<std::string, std::string>> include_chain(int n) {
    // Makes n including files and one plain file at the end, so a chain of 2 is f1, f2 and f3.
    // With a limit of 16 the test asks for 17: the scene includes f1, f15 includes f16 as the
    // sixteenth, and the include of f17 inside f16 is the one refused.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i <= n; ++i)
        files.push_back({"f" + std::to_string(i) + ".json", R"({"include": "f)" + std::to_string(i + 1) + R"(.json"})"});
    // The last file includes nothing, so the chain itself is valid and its length is the one fault
    // in it.
    files.push_back({"f" + std::to_string(n + 1) + ".json", R"({"name": "end"})"});
    return files;
}

// One scene with one fault in it. The text in what names the test case, so it should differ from
// row to row.
struct BadScene {
    const char* what;
    std::string scene;
    // Pairs of relative path and content, written to the content folder before the scene is
    // loaded.
    std::vector<std::pair<std::string, std::string>> other_files;
    // The complete error line, with "@" for the content folder. It is the one error the load may
    // give, so a row must not contain a second fault.
    std::string error;
};

// Syntax errors and numbers out of range or of the wrong form carry line and column; other faults
// carry the object path alone. An object whose name is not usable is given by position, as in /#0.
// Size rows go one past the limit, 257 for 256 and 65537 for 65536. A syntax error wins over an
// earlier number too large for a double. In the row with the long type name the quoted message is
// cut after 512 bytes: 24 of wording and quote, then 488 letters.
const BadScene bad_scenes[] = {
    {"bad JSON, second line", "{\"name\": \"root\",\n  \"children\": [}\n", {},
     "@scene.json:2:16: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    {"truncated JSON", R"({"name": "root")", {},
     "@scene.json:1:16: syntax error while parsing object - unexpected end of input; expected '}'"},
    {"not an object", "[1, 2]", {}, "@scene.json: /: expected an object"},
    {"child not an object", R"({"name": "root", "children": [3]})", {}, "@scene.json: /#0: expected an object"},
    {"unknown object key", R"({"name": "root", "childs": []})", {},
     "@scene.json: /: childs: unknown key (expected one of name, active, tag, label, transform, components, children, include)"},
    {"name missing", R"({"name": "root", "children": [{"active": true}]})", {}, "@scene.json: /#0: name: missing"},
    {"name with a slash", R"({"name": "root", "children": [{"name": "a/b"}]})", {},
     "@scene.json: /#0: name: \"a/b\" contains '/'"},
    {"active not a bool", R"({"name": "root", "children": [{"name": "a", "active": 1}]})", {},
     "@scene.json: /a: active: expected a bool"},
    {"label not a string", R"({"name": "root", "children": [{"name": "a", "label": ["Oil", "can"]}]})", {},
     "@scene.json: /a: label: expected a string"},
    {"empty label", R"({"name": "root", "children": [{"name": "a", "label": ""}]})", {},
     "@scene.json: /a: label: must not be empty (leave the key out for no label)"},
    {"label over 256 bytes", R"({"name": "root", "children": [{"name": "a", "label": ")" + std::string(257, 'l') + R"("}]})",
     {}, "@scene.json: /a: label: a label of 257 bytes, over the limit of 256"},
    {"label of two lines", R"({"name": "root", "children": [{"name": "a", "label": "Oil\ncan"}]})", {},
     "@scene.json: /a: label: holds a control character (a label is one line of plain text)"},
    {"bad position", R"({"name": "root", "transform": {"position": [1]}})", {},
     "@scene.json: /: transform.position: expected [x, y, z]"},
    {"unknown transform key", R"({"name": "root", "transform": {"rotate": 90}})", {},
     "@scene.json: /: transform.rotate: unknown key (expected one of position, scale, euler, rotation, size)"},
    {"euler and rotation", R"({"name": "root", "transform": {"euler": [0, 0, 1], "rotation": 2}})", {},
     "@scene.json: /: transform.rotation: give euler or rotation, not both"},
    {"components not a list", R"({"name": "root", "components": {"type": "TestComp"}})", {},
     "@scene.json: /: components: expected a list"},
    {"component without type", with_component(R"({"speed": 1})"), {},
     "@scene.json: /a: components[0].type: expected a component type name"},
    {"unknown component type", with_component(R"({"type": "TestComp"}, {"type": "Sprit"})"), {},
     "@scene.json: /a: components[1]: unknown component type \"Sprit\""},
    {"unknown field", with_component(R"({"type": "TestComp", "sped": 1})"), {}, "@scene.json: /a: TestComp.sped: unknown field"},
    {"wrong field type", with_component(R"({"type": "TestComp", "speed": "fast"})"), {},
     "@scene.json: /a: TestComp.speed: expected a number"},
    {"enabled not a bool", with_component(R"({"type": "TestComp", "enabled": "no"})"), {},
     "@scene.json: /a: TestComp.enabled: expected a bool"},
    {"fraction for an int", with_component(R"({"type": "TestComp", "count": 1.5})"), {},
     "@scene.json:1:90: /a: TestComp.count: expected an integer"},
    {"wrong list element", with_component(R"({"type": "TestComp", "numbers": [1, "2"]})"), {},
     "@scene.json: /a: TestComp.numbers: [1]: expected an integer"},
    {"bad colour", with_component(R"({"type": "TestComp", "tint": "#12345"})"), {},
     "@scene.json: /a: TestComp.tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
    {"dangling reference", with_component(R"({"type": "TestComp", "target": "/b/c"})"), {},
     "@scene.json: /a: TestComp.target: no object at /b/c"},
    {"dangling position path", with_component(R"({"type": "TestComp", "targets": ["/#1", "/#2"]})"), {},
     "@scene.json: /a: TestComp.targets: [1]: no object at /#2"},
    {"component reference to an object without it", with_component(R"({"type": "TestComp", "collider": "/b"})"), {},
     "@scene.json: /a: TestComp.collider: object /b has no BoxCollider"},
    {"missing asset", with_component(R"({"type": "TestComp", "picture": "rooms/room2.png"})"), {},
     "@scene.json: /a: TestComp.picture: missing file rooms/room2.png"},
    {"undecodable image", with_component(R"({"type": "TestComp", "picture": "broken.png"})"), {},
     "@scene.json: /a: TestComp.picture: cannot decode image broken.png"},
    {"bad animation clip", with_component(R"({"type": "Animation", "clip": "anims/open.clip.json"})"),
     {{"anims/open.clip.json", "[1]"}},
     "@scene.json: /a: Animation.clip: @anims/open.clip.json: expected an object with \"tracks\""},
    {"sound neither WAV nor Ogg", with_component(R"({"type": "TestComp", "sound": "notes.wav"})"), {},
     "@scene.json: /a: TestComp.sound: not a WAV or Ogg sound: notes.wav"},
    {"name over 256 bytes", R"({"name": "root", "children": [{"name": ")" + std::string(257, 'n') + R"("}]})", {},
     "@scene.json: /#0: name: a name of 257 bytes, over the limit of 256"},
    {"text over 64 KiB", with_component(R"({"type": "TestComp", "label": ")" + std::string(65537, 't') + R"("})"), {},
     "@scene.json: /a: TestComp.label: a text of 65537 bytes, over the limit of 65536"},
    {"number beyond a float", with_component(R"({"type": "TestComp", "speed": 1e300})"), {},
     "@scene.json:1:90: /a: TestComp.speed: expected a number within the float range"},
    {"integer above the 32-bit range", with_component(R"({"type": "TestComp", "count": 2147483648})"), {},
     "@scene.json:1:90: /a: TestComp.count: expected a 32-bit integer"},
    {"integer below the 32-bit range", with_component(R"({"type": "TestComp", "count": -2147483649})"), {},
     "@scene.json:1:90: /a: TestComp.count: expected a 32-bit integer"},
    {"list element beyond the 32-bit range", with_component(R"({"type": "TestComp", "numbers": [1, 4294967296]})"), {},
     "@scene.json:1:96: /a: TestComp.numbers: [1]: expected a 32-bit integer"},
    {"vector element beyond a float", with_component(R"({"type": "TestComp", "offset": [0, -1e39]})"), {},
     "@scene.json:1:95: /a: TestComp.offset: [1]: expected a number within the float range"},
    {"colour element beyond a float", with_component(R"({"type": "TestComp", "tint": [1, 1, 1e40]})"), {},
     "@scene.json:1:96: /a: TestComp.tint: [2]: expected a number within the float range"},
    {"rotation beyond a float, third line", "{\"name\": \"root\",\n  \"children\": [{\"name\": \"a\",\n    \"transform\": {\"rotation\": 1e39}}]}", {},
     "@scene.json:3:31: /a: transform.rotation: expected a number within the float range"},
    {"number beyond range under an escaped key", with_component(R"({"type": "TestComp", "sp\u0065ed": 1e39})"), {},
     "@scene.json:1:95: /a: TestComp.speed: expected a number within the float range"},
    {"number beyond range in an included file", R"({"name": "root", "children": [{"include": "rooms/r.json", "name": "Bg1"}]})",
     {{"rooms/r.json", "{\"name\": \"r\", \"children\": [\n {\"name\": \"x\",\n  \"components\": [{\"type\": \"TestComp\", \"count\": 10000000000}]}]}"}},
     "@rooms/r.json:3:48: /Bg1/x: TestComp.count: expected a 32-bit integer"},
    {"number beyond a double", with_component(R"({"type": "TestComp", "speed": 1e999})"), {},
     "@scene.json:1:90: /a: number 1e999 is beyond the range of a double"},
    {"number beyond a double in an included file", R"({"name": "root", "children": [{"include": "rooms/r.json", "name": "Bg1"}]})",
     {{"rooms/r.json", "{\"name\": \"r\",\n \"transform\": {\"position\": [1, -1e400, 0]}}"}},
     "@rooms/r.json:2:32: /Bg1: number -1e400 is beyond the range of a double"},
    {"bad JSON after a number beyond a double", "{\"name\": \"root\", \"transform\": {\"rotation\": 1e999},\n}", {},
     "@scene.json:2:1: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"long text quoted in part", with_component(R"({"type": ")" + std::string(100000, 'T') + R"("})"), {},
     "@scene.json: /a: components[0]: unknown component type \"" + std::string(488, 'T') + "... (100025 bytes)"},
    {"path escaping content", with_component(R"({"type": "TestComp", "sound": "rooms/../../click.wav"})"), {},
     "@scene.json: /a: TestComp.sound: rooms/../../click.wav leaves the content folder"},
    {"absolute path", with_component(R"({"type": "TestComp", "sound": "/etc/hostname"})"), {},
     "@scene.json: /a: TestComp.sound: absolute path /etc/hostname (content paths are relative to the content folder)"},
    {"objects nested too deep", nested(max_object_depth + 1), {},
     "@scene.json: " + nested_path(max_object_depth) + ": children: objects nested deeper than 64 levels"},
    {"JSON nested too deep", std::string(200, '[') + std::string(200, ']'), {}, "@scene.json:1:145: nested deeper than 144 levels"},
    {"include missing", R"({"name": "root", "children": [{"include": "rooms/room9.json"}]})", {},
     "@scene.json: /#0: include: missing file rooms/room9.json"},
    {"include escaping content", R"({"name": "root", "children": [{"name": "x", "include": "../scene.json"}]})", {},
     "@scene.json: /x: include: ../scene.json leaves the content folder"},
    {"include beside children", R"({"name": "root", "children": [{"include": "rooms/r.json", "children": []}]})",
     {{"rooms/r.json", R"({"name": "r"})"}},
     "@scene.json: /r: children: unknown key (expected one of include, name, active, tag, label, transform)"},
    {"include cycle", R"({"name": "root", "children": [{"include": "rooms/r.json"}]})",
     {{"rooms/r.json", R"({"name": "r", "children": [{"name": "again", "include": "rooms/r.json"}]})"}},
     "@rooms/r.json: /r/again: include: include cycle through rooms/r.json"},
    {"includes nested too deep", R"({"name": "root", "children": [{"include": "f1.json"}]})", include_chain(max_include_depth + 1),
     "@f16.json: /#0: include: files nested deeper than 16"},
    {"fault inside an included file", R"({"name": "root", "children": [{"include": "rooms/r.json", "name": "Bg1"}]})",
     {{"rooms/r.json", R"({"name": "r", "children": [{"name": "x", "components": [{"type": "TestComp", "flag": 1}]}]})"}},
     "@rooms/r.json: /Bg1/x: TestComp.flag: expected a bool"},
    {"bad JSON in an included file", R"({"name": "root", "children": [{"include": "rooms/r.json"}]})",
     {{"rooms/r.json", "{\"name\": \"r\",\n\"children\": [,]}"}},
     "@rooms/r.json:2:14: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
};

// Found by GoogleTest through the parameter's type; without it a failing case would be shown as a
// dump of the struct's bytes.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }

// Joins the content folder of SceneFiles with the parameter. SetUp runs for each row, so files
// written for one row are not there for the next.
class BadSceneTest : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, NamesFileObjectAndField) {
    // These go first because load() reads the scene at once, and a missing include would then be
    // reported in place of the fault under test.
    for (auto& [name, text] : GetParam().other_files) write(name, text);
    const LoadResult r = load(GetParam().scene);
    // Comparing the whole list means that a second error, such as one caused by the first, fails
    // the case as much as a wrong text does.
    EXPECT_EQ(r.errors, std::vector<std::string>{expand(GetParam().error)});
    EXPECT_FALSE(r.ok());
}

// The last argument is the name generator: it makes the test names from the rows, so a failure
// shows which row it was without counting.
INSTANTIATE_TEST_SUITE_P(Faults, BadSceneTest, ::testing::ValuesIn(bad_scenes), testing_support::case_name<BadScene>);

// A link inside the content folder that leads out of it is refused like a "../" path, for assets
// and includes alike; a link that stays inside is followed.
TEST_F(SceneFiles, LinksOutOfTheContentFolderAreRefused) {
    // A sibling of the content folder whose path begins with the same characters, so comparing the
    // start of the two strings would not tell inside from outside.
    const fs::path outside = dir.string() + "_outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.wav", std::ios::binary) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    std::ofstream(outside / "r.json") << R"({"name": "r"})";
    fs::create_symlink(outside / "secret.wav", dir / "linked.wav");
    // Here the folder is the link, so the path elsewhere/r.json leaves through its middle part and
    // its last part is an ordinary file.
    fs::create_symlink(outside, dir / "elsewhere");
    // The counterpart that must load: a link whose target lies in the content folder. Object "b"
    // uses it and is expected to give no error.
    fs::create_symlink(dir / "click.wav", dir / "inner.wav");
    const LoadResult r = load(R"({"name": "root", "children": [
        {"name": "a", "components": [{"type": "TestComp", "sound": "linked.wav"}]},
        {"name": "b", "components": [{"type": "TestComp", "sound": "inner.wav"}]},
        {"name": "c", "include": "elsewhere/r.json"}]})");
    // TearDown removes just the content folder, so this one has to go here. The load is over by
    // now and the result holds its own strings.
    fs::remove_all(outside);
    // The include error comes first although "c" stands after "a": includes are dealt with while
    // the tree is built, component fields after that.
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            expand("@scene.json: /c: include: elsewhere/r.json leads out of the content folder through a link"),
                            expand("@scene.json: /a: TestComp.sound: linked.wav leads out of the content folder through a link"),
                        }));
}

TEST_F(SceneFiles, ReportsEveryFaultNotJustTheFirst) {
    const LoadResult r = load(R"({"name": "root", "children": [
        {"name": "a", "childs": [], "components": [{"type": "TestComp", "speed": "x", "target": "/gone"}]},
        {"name": "b", "components": [{"type": "Nope"}, {"type": "TestComp", "count": true}]}]})");
    // The first two errors come from building the tree, the other three from setting fields, each
    // group in scene order. One component can give several, as "a" does for speed and target, and
    // true is not taken as an integer.
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            expand("@scene.json: /a: childs: unknown key (expected one of name, active, tag, label, transform, "
                                   "components, children, include)"),
                            expand("@scene.json: /b: components[0]: unknown component type \"Nope\""),
                            expand("@scene.json: /a: TestComp.speed: expected a number"),
                            expand("@scene.json: /a: TestComp.target: no object at /gone"),
                            expand("@scene.json: /b: TestComp.count: expected an integer"),
                        }));
    // A load with errors still returns the tree. The assertion stops the test here if it did not,
    // since the next line goes through the pointer.
    ASSERT_TRUE(r.root);
    // The unknown type is left out, while the component with the bad count stays in the tree, so
    // "b" ends up with one component and not two or none.
    EXPECT_EQ(r.root->find("/b")->components().size(), 1u);
}

TEST_F(SceneFiles, MissingSceneFile) {
    // Calls load_scene directly, since load() would write the file first.
    const LoadResult r = load_scene(dir / "none.json", dir);
    // With no file there is no object to name, so the error has neither a path nor a position, and
    // no tree is returned.
    EXPECT_EQ(r.errors, std::vector<std::string>{expand("@none.json: no such file")});
    EXPECT_FALSE(r.root);
}

TEST_F(SceneFiles, DuplicateSiblingNamesWarnWithPositionPaths) {
    // Three children: two named "a", the second with a faulty field, and one whose name looks like
    // a position path.
    const LoadResult r = load(R"({"name": "root", "children": [{"name": "a"}, {"name": "a",
        "components": [{"type": "TestComp", "speed": "x"}]}, {"name": "#2"}]})");
    // The second "a" is given as /#1 because /a would lead to the first one. These two are
    // warnings and not errors: the objects are still built, though a path by name does not reach
    // them.
    EXPECT_EQ(r.warnings, (std::vector<std::string>{
                              expand("@scene.json: /#1: name: \"a\" repeats an earlier sibling's name; paths reach only the first"),
                              expand("@scene.json: /#2: name: \"#2\" starts with '#' and cannot be reached by path"),
                          }));
    // The fault's path reaches the very object at fault.
    EXPECT_EQ(r.errors, std::vector<std::string>{expand("@scene.json: /#1: TestComp.speed: expected a number")});
    // Looking up the reported path gives the same component as taking the child at index 1,
    // counting from 0.
    EXPECT_EQ(r.root->find("/#1")->get<TestComp>(), r.root->child(1)->get<TestComp>());
}

TEST_F(SceneFiles, SetsEveryKindOfField) {
    // The clip has to exist and be well formed before the load, as a fault in it would be reported
    // as an error of the Animation field.
    write("anims/open.clip.json", R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": true}]}]})");
    // The path /b serves two fields of different kinds: target takes the object itself, collider
    // takes the BoxCollider on it. "b" comes after "a", so both also point forward.
    const LoadResult r = load(R"({"name": "root", "children": [
        {"name": "a", "components": [{"type": "TestComp", "flag": true, "count": -7, "speed": 2.5, "label": "obj1,code3",
            "offset": [1, -2], "point": [1, 2, 3], "tint": "#ff000080", "target": "/b", "collider": "/b",
            "picture": "rooms/room1.png", "sound": "click.wav", "numbers": [3, 1, 2], "targets": ["/b", null, "/a"]}]},
        {"name": "b", "components": [{"type": "BoxCollider", "size": [2, 3], "offset": [0.5, 0], "is_trigger": true},
                                     {"type": "Animation", "clip": "anims/open.clip.json", "play_automatically": false}]}]})");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list of errors.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_TRUE(r.warnings.empty());
    // The root counts as an object: root, "a" and "b" make three.
    EXPECT_EQ(r.objects, 3u);
    GameObject& a = *r.root->find("/a");
    GameObject& b = *r.root->find("/b");
    const TestComp& t = *a.get<TestComp>();
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.count, -7);
    EXPECT_EQ(t.speed, 2.5f);
    EXPECT_EQ(t.label, "obj1,code3");
    EXPECT_EQ(t.offset, (Vec2{1, -2}));
    EXPECT_EQ(t.point, (Vec3{1, 2, 3}));
    // The last two digits are the alpha, 0x80, which is 128 of 255. Without them the colour form
    // has six digits.
    EXPECT_EQ(t.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(t.target.get(), &b);
    EXPECT_EQ(t.collider.get(), b.get<BoxCollider>());
    EXPECT_EQ(t.picture.path, "rooms/room1.png");
    EXPECT_EQ(t.sound.path, "click.wav");
    EXPECT_EQ(t.numbers, (std::vector<int>{3, 1, 2}));
    // The elements are indexed below, so a wrong size has to end the test here.
    ASSERT_EQ(t.targets.size(), 3u);
    EXPECT_EQ(t.targets[0].get(), &b);
    // A null in a list of references is allowed and keeps its place as an empty reference, so the
    // one after it stays at index 2.
    EXPECT_EQ(t.targets[1].get(), nullptr);
    EXPECT_EQ(t.targets[2].get(), &a);
    const BoxCollider& box = *b.get<BoxCollider>();
    EXPECT_EQ(box.size, (Vec2{2, 3}));
    EXPECT_EQ(box.offset, (Vec2{0.5f, 0}));
    EXPECT_TRUE(box.is_trigger);
    // The path stays as written in the scene, relative to the content folder.
    EXPECT_EQ(b.get<Animation>()->clip.path, "anims/open.clip.json");
    EXPECT_FALSE(b.get<Animation>()->play_automatically);
}

TEST_F(SceneFiles, BracketsInsideStringsAreNotNesting) {
    // Deeper than the bound if counted, before and after an escaped quote.
    const std::string brackets = std::string(150, '[') + "\\\"" + std::string(150, '{');
    // The limit is 144 levels, so either run of 150 brackets would be refused if it were counted.
    // The run after the escaped quote catches a scan that takes that quote for the end of the
    // string.
    const LoadResult r = load(with_component(R"({"type": "TestComp", "label": ")" + brackets + R"("})"));
    ASSERT_TRUE(r.ok()) << r.errors.front();
    // The backslash belongs to the JSON text and is gone from the loaded label, while the quote
    // stays.
    EXPECT_EQ(r.root->find("/a")->get<TestComp>()->label, std::string(150, '[') + "\"" + std::string(150, '{'));
}

TEST_F(SceneFiles, ReferencesReachForwardAndByPosition) {
    // "early" refers to objects that come after it in the file, so its references can be resolved
    // only once the whole tree has been built.
    const LoadResult r = load(R"({"name": "root", "children": [
        {"name": "early", "components": [{"type": "TestComp", "target": "/late/inner", "collider": "/#1/#0",
                                          "targets": ["late/inner", "/"]}]},
        {"name": "late", "children": [{"name": "inner", "components": [{"type": "BoxCollider"}]}]}]})");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    GameObject* inner = r.root->find("/late/inner");
    const TestComp& t = *r.root->find("/early")->get<TestComp>();
    EXPECT_EQ(t.target.get(), inner);
    // /#1/#0 is the first child of the root's second child, which is "inner"; positions count from
    // 0.
    EXPECT_EQ(t.collider.get(), inner->get<BoxCollider>());
    // Written as "late/inner" in the scene: a path without the leading slash is also taken from
    // the root, not from the object holding the component.
    EXPECT_EQ(t.targets[0].get(), inner);
    // A lone slash means the root object.
    EXPECT_EQ(t.targets[1].get(), r.root.get());
}

TEST_F(SceneFiles, ReadsObjectKeysAndTransforms) {
    // "a" gives two numbers for position and scale and all three angles; "b" gives three numbers
    // and a single rotation. Between them they cover the short and the full forms.
    const LoadResult r = load(R"({"name": "Canvas", "tag": "MainCamera", "children": [
        {"name": "a", "active": false, "transform": {"position": [1, 2], "scale": [2, 3], "euler": [0, 180, 45], "size": [4, 5]},
         "components": [{"type": "TestComp", "enabled": false}]},
        {"name": "b", "transform": {"position": [1, 2, -1], "scale": [2, 3, 4], "rotation": -90}}]})");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.root->name(), "Canvas");
    EXPECT_EQ(r.root->tag(), "MainCamera");
    GameObject& a = *r.root->find("/a");
    EXPECT_FALSE(a.active_self());
    // The tag an object gets when the scene gives none.
    EXPECT_EQ(a.tag(), "Untagged");
    EXPECT_EQ(a.local_position, (Vec3{1, 2, 0}));
    // A missing third number becomes 1 for a scale but 0 for the position above; a scale of 0
    // would flatten the object along z.
    EXPECT_EQ(a.local_scale, (Vec3{2, 3, 1}));
    EXPECT_EQ(a.local_euler, (Vec3{0, 180, 45}));
    EXPECT_EQ(a.rect_size, (Vec2{4, 5}));
    // The enabled key belongs to the component and is separate from the active key of its object;
    // both are off here, each by its own key.
    EXPECT_FALSE(a.get<TestComp>()->enabled());
    GameObject& b = *r.root->find("/b");
    EXPECT_TRUE(b.active_self());
    EXPECT_EQ(b.local_position, (Vec3{1, 2, -1}));
    EXPECT_EQ(b.local_scale, (Vec3{2, 3, 4}));
    // A single rotation is the angle about z, with the other two left at 0. It sets the same
    // member as euler, and a scene giving both is refused.
    EXPECT_EQ(b.local_euler, (Vec3{0, 0, -90}));
    EXPECT_EQ(b.rect_size, (Vec2{0, 0}));
}

// A label is read from the object, an include may give its own, and a copy keeps it.
TEST_F(SceneFiles, LabelsAreReadOverriddenByIncludesAndCopied) {
    // The included root and its child both have labels, so the test can tell an override of the
    // root from one that would reach further down.
    write("rooms/shelf.json", R"({"name": "shelf", "label": "Shelf", "children": [{"name": "jar", "label": "Jar of screws"}]})");
    const LoadResult r = load(R"({"name": "root", "children": [
        {"include": "rooms/shelf.json"},
        {"include": "rooms/shelf.json", "name": "high", "label": "High shelf \u00e9"},
        {"name": "bare"}]})");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.root->find("/shelf")->label(), "Shelf");
    EXPECT_EQ(r.root->find("/high")->label(), "High shelf \xc3\xa9");
    // The override replaces the label of the included root and leaves its child's label as the
    // file has it.
    EXPECT_EQ(r.root->find("/high/jar")->label(), "Jar of screws");
    // No label reads as an empty string. A scene may not write an empty one itself; that is an
    // error in the table of faults.
    EXPECT_EQ(r.root->find("/bare")->label(), "");
    World world;
    world.set_root(r.root);
    GameObject& copy = world.instantiate(*world.find("/shelf"), *world.find("/bare"));
    EXPECT_EQ(copy.label(), "Shelf");
    // The child is looked up from the copy, so this checks the copied jar and not the one under
    // /shelf.
    EXPECT_EQ(copy.find("jar")->label(), "Jar of screws");
}

TEST_F(SceneFiles, IncludedFilesJoinTheTreeWithOverrides) {
    // This file includes another in turn and refers to /inventory, an object it does not contain
    // itself. That path makes sense only in a scene that has such an object.
    write("rooms/room1.json", R"({"name": "room", "active": true, "transform": {"position": [9, 9]}, "children": [
        {"name": "door", "components": [{"type": "TestComp", "target": "/inventory", "picture": "rooms/room1.png"}]},
        {"include": "rooms/shelf.json"}]})");
    write("rooms/shelf.json", R"({"name": "shelf", "components": [{"type": "BoxCollider"}]})");
    // The same file is included twice, once with overrides for active and transform and once with
    // just a new name, so the second shows what the file itself gives.
    const LoadResult r = load(R"({"name": "root", "children": [
        {"name": "Bg1", "include": "rooms/room1.json", "active": false, "transform": {"position": [1, 0]}},
        {"include": "rooms/room1.json", "name": "Bg2"},
        {"name": "inventory", "components": [{"type": "TestComp", "collider": "/Bg2/shelf", "target": "/Bg1/door"}]}]})");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    // The root, the inventory, and a room, a door and a shelf for each of the two includes.
    EXPECT_EQ(r.objects, 8u);
    GameObject& bg1 = *r.root->find("/Bg1");
    EXPECT_FALSE(bg1.active_self());
    // The position in the including object replaces the file's and is not added to it: [1, 0] over
    // [9, 9] gives 1, 0 and not 10, 9.
    EXPECT_EQ(bg1.local_position, (Vec3{1, 0, 0}));
    EXPECT_EQ(r.root->find("/Bg2")->local_position, (Vec3{9, 9, 0}));
    EXPECT_TRUE(r.root->find("/Bg2")->active_self());
    // Each include builds its own copy, and paths inside it are scene paths.
    EXPECT_NE(r.root->find("/Bg1/door"), r.root->find("/Bg2/door"));
    // Paths in an included file start at the scene's root, so /inventory is found although it
    // stands beside the room and after it.
    EXPECT_EQ(r.root->find("/Bg2/door")->get<TestComp>()->target.get(), r.root->find("/inventory"));
    const TestComp& inv = *r.root->find("/inventory")->get<TestComp>();
    // The shelf comes from an include inside an include, and is reached under the new name Bg2,
    // not under the name "room" that its file gives.
    EXPECT_EQ(inv.collider.get(), r.root->find("/Bg2/shelf")->get<BoxCollider>());
    EXPECT_EQ(inv.target.get(), r.root->find("/Bg1/door"));
}

TEST_F(SceneFiles, LoadingRunsNoHooksUntilTheWorldTakesTheTree) {
    // Tests in one process share the counter, so it starts from 0 here whatever ran earlier.
    g_created = 0;
    LoadResult r = load(with_component(R"({"type": "TestComp"})"));
    ASSERT_TRUE(r.ok());
    // The component exists by now, but a loaded tree that no world has taken yet has had no hook
    // called on it.
    EXPECT_EQ(g_created, 0);
    World world;
    world.set_root(r.root);
    // Exactly one call for the one component; a hook run both on loading and on joining the world
    // would give 2.
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(world.find("/a")->get<TestComp>()->game_object().path(), "/a");
}

TEST_F(SceneFiles, ValidationRunsTheRegisteredChecks) {
    // Named "checked" so that the check registered above applies. The skip object is there but has
    // no BoxCollider.
    write("scene.json", R"({"name": "checked", "children": [{"name": "zoom_container", "children": [{"name": "skip"}]}]})");
    // The same file loads without error, since load_scene does not run the registered checks;
    // validate_scene below does.
    EXPECT_TRUE(load_scene(dir / "scene.json", dir).ok());
    const LoadResult checked = validate_scene(dir / "scene.json", dir);
    EXPECT_EQ(checked.errors, std::vector<std::string>{expand(
                                  "@scene.json: /zoom_container/skip: missing component BoxCollider (needed by TestCheck)")});

    // Now the skip object itself is absent. The check stops at require() and the missing collider
    // is not mentioned, which leaves a single error.
    write("scene.json", R"({"name": "checked", "children": [{"name": "zoom_container"}]})");
    EXPECT_EQ(validate_scene(dir / "scene.json", dir).errors,
              std::vector<std::string>{expand("@scene.json: /zoom_container/skip: missing object (needed by TestCheck)")});
}

}  // namespace
