/*
 * Pins down how Settings gathers values from a JSON file, environment variables and key=value
 * overrides, then hands them out as text, int or bool. Tests that need a file write it into a
 * scratch directory and load it before anything is layered on top, since later sources win over
 * earlier ones. Values are kept as text and parsed when read, so a bad value shows up at the
 * getter, as a fallback and in places a warning. The last tests cover which names count as secret,
 * how their values are masked, and the shipped settings file.
 */
#include "runtime/settings.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "runtime/log.hpp"

namespace {

using platform::Settings;

// Gives each test a directory of its own, named after the running test, so tests run in parallel
// processes do not overwrite each other's settings.json.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("settings_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that died before TearDown leaves its directory behind; clearing it first keeps an
        // old settings.json from being loaded.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& text) {
        auto file = dir_ / "settings.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the path. A second write in the same test replaces the first, as
        // the name is fixed.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path dir_;
};

TEST_F(SettingsFile, LaterLayersOverrideEarlierOnes) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.load_file(write(R"({"only_file": "f", "env_wins": "f", "set_wins": "f", "Mixed_Case": "f"})"), error))
        << error;
    // The text after ESCAPE_SET_ is matched to keys without regard to case: MIXED_CASE lands on
    // the file's Mixed_Case, while NEW_FROM_ENV, which matches nothing, becomes new_from_env. The
    // list ends with a null pointer, like the process environment.
    const char* env[] = {"ESCAPE_SET_ENV_WINS=e", "ESCAPE_SET_SET_WINS=e", "ESCAPE_SET_NEW_FROM_ENV=e",
                         "ESCAPE_SET_MIXED_CASE=e", "ESCAPE_SETX=ignored", "OTHER_ONLY_FILE=ignored", nullptr};
    s.apply_environment(env);
    // Two overrides of one key: the second replaces the first, and both beat the environment's
    // value.
    ASSERT_TRUE(s.apply_override("set_wins=first", error));
    ASSERT_TRUE(s.apply_override("set_wins=s", error));

    struct Row {
        const char* key;
        const char* expected;
    };
    const Row rows[] = {
        {"only_file", "f"},      {"env_wins", "e"},    {"set_wins", "s"},
        {"new_from_env", "e"},   {"Mixed_Case", "e"},
    };
    for (const Row& row : rows) EXPECT_EQ(s.get_string(row.key, "missing"), row.expected) << row.key;
    EXPECT_FALSE(s.has("mixed_case")) << "an environment override of an existing key must not add a copy";
    // ESCAPE_SETX lacks the underscore that ends the prefix; a looser match would have stored it
    // as "x".
    EXPECT_FALSE(s.has("x"));
}

TEST_F(SettingsFile, FileValuesOfEveryKindBecomeText) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.load_file(write(R"({"text": "a b", "count": 42, "ratio": 0.5, "flag": true, "empty": ""})"), error))
        << error;
    EXPECT_EQ(s.get_string("text"), "a b");
    EXPECT_EQ(s.get_int("count", 0), 42);
    EXPECT_EQ(s.get_string("ratio"), "0.5");
    EXPECT_TRUE(s.get_bool("flag", false));
    EXPECT_TRUE(s.has("empty"));
    // An empty value is still a value: the fallback is for absent keys only.
    EXPECT_EQ(s.get_string("empty", "fallback"), "");
    EXPECT_FALSE(s.has("secret_settings"));
}

TEST_F(SettingsFile, BadFilesAreRefusedWithTheReasonAndChangeNothing) {
    struct Row {
        const char* text;  // null: no file at all
        const char* reason;
    };
    // Where a good entry comes with a bad one, "kept" is first both in the text and in
    // alphabetical order. A loader that stored entries while checking them would therefore have
    // changed it before meeting the bad one.
    const Row rows[] = {
        {nullptr, "open"},
        {R"({"a": )", "not valid JSON"},
        {R"(["a", "b"])", "expected a JSON object"},
        {R"({"kept": "new", "nested": {"x": 1}})", "nested: expected a string, number or bool"},
        {R"({"kept": "new", "nothing": null})", "nothing: expected a string, number or bool"},
        {R"({"kept": "new", "list": [1]})", "list: expected a string, number or bool"},
        {R"({"secret_settings": "a"})", "secret_settings: expected an array of names"},
        {R"({"secret_settings": ["a", 3]})", "secret_settings: expected an array of names"},
    };
    for (const Row& row : rows) {
        // Keeps the row without a file independent of its place in the table, since the directory
        // is shared by all rows.
        std::filesystem::remove(dir_ / "settings.json");
        auto file = row.text ? write(row.text) : dir_ / "settings.json";
        Settings s;
        s.set("kept", "old");
        std::string error;
        EXPECT_FALSE(s.load_file(file, error)) << (row.text ? row.text : "missing file");
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        EXPECT_EQ(s.get_string("kept"), "old") << "a refused file must not be applied in part";
    }
}

TEST(Settings, OverrideForms) {
    struct Row {
        const char* arg;
        bool ok;
        const char* key;
        const char* value;
    };
    // The split is at the first '=', so the url row keeps "?k=v&q=1" whole in its value. The value
    // may be empty, the key may not.
    const Row rows[] = {
        {"a=b", true, "a", "b"},
        {"url=https://x/?k=v&q=1", true, "url", "https://x/?k=v&q=1"},
        {"empty=", true, "empty", ""},
        {"no_equals", false, nullptr, nullptr},
        {"=value", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        Settings s;
        std::string error;
        EXPECT_EQ(s.apply_override(row.arg, error), row.ok) << row.arg;
        if (row.ok) {
            EXPECT_EQ(s.get_string(row.key, "missing"), row.value) << row.arg;
        } else {
            EXPECT_NE(error.find("expected key=value"), std::string::npos) << error;
        }
    }
}

TEST(Settings, TypedGettersFallBackOnValuesThatDoNotParse) {
    struct IntRow {
        const char* text;
        int expected;
    };
    // The whole text must be a decimal integer that fits an int: "12abc" is not read as 12, a
    // leading space is not skipped, and 99999999999 exceeds 32 bits. 99 appears in no row's text
    // as a number, so getting it back means the fallback was used.
    const IntRow ints[] = {
        {"12", 12},  {"-7", -7},     {"0", 0},       {"12abc", 99}, {"", 99},
        {" 12", 99}, {"1.5", 99},    {"0x10", 99},   {"99999999999", 99},
    };
    for (const IntRow& row : ints) {
        Settings s;
        s.set("n", row.text);
        EXPECT_EQ(s.get_int("n", 99), row.expected) << "'" << row.text << "'";
    }

    struct BoolRow {
        const char* text;
        bool fallback;
        bool expected;
    };
    // For recognised words the fallback is the opposite of the expected result, so returning it by
    // mistake fails the row. For "maybe", "" and "2" the two are equal, because the fallback is
    // the right answer there.
    const BoolRow bools[] = {
        {"true", false, true}, {"TRUE", false, true}, {"yes", false, true}, {"1", false, true},
        {"on", false, true},   {"false", true, false}, {"No", true, false}, {"0", true, false},
        {"off", true, false},  {"maybe", true, true},  {"", false, false},  {"2", true, true},
    };
    for (const BoolRow& row : bools) {
        Settings s;
        s.set("b", row.text);
        EXPECT_EQ(s.get_bool("b", row.fallback), row.expected) << "'" << row.text << "'";
    }

    Settings s;
    EXPECT_EQ(s.get_int("absent", 5), 5);
    EXPECT_TRUE(s.get_bool("absent", true));
    EXPECT_EQ(s.get_string("absent", "x"), "x");
}

// A numeric setting outside its range would change what it bounds (a timeout of 0 is none at
// all): it is refused with a warning naming it, and the default holds.
TEST(Settings, NumbersOutsideTheirRangeFallBackToTheDefault) {
    struct Row {
        const char* text;  // nullptr: not set
        int expected;
        bool warned;
    };
    // Both ends of the range are allowed: 100 and 120000 pass, 99 and 120001 give the default of
    // 10000. An unset key gives the default silently; text that is no number is warned about like
    // a number out of range.
    const Row rows[] = {
        {nullptr, 10000, false}, {"100", 100, false},   {"120000", 120000, false}, {"300", 300, false},
        {"0", 10000, true},      {"-1", 10000, true},   {"99", 10000, true},       {"120001", 10000, true},
        {"-2147483648", 10000, true}, {"many", 10000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "not set");
        Settings s;
        if (row.text) s.set("sheet_timeout_ms", row.text);
        // A new capture for each row, so one row's warning cannot satisfy the next.
        platform::log::Capture log;
        EXPECT_EQ(s.get_number("sheet_timeout_ms"), row.expected);
        EXPECT_EQ(log.contains(platform::log::Level::warning, "setting sheet_timeout_ms: "), row.warned);
    }
}

// An override of a key that no settings file holds is probably a typo: warned about once.
TEST_F(SettingsFile, UnknownOverrideKeysWarnOnce) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.load_file(write(R"({"game_title": "x"})"), error)) << error;
    platform::log::Capture log;
    // game_title is known from the loaded file; sheet_timeout_ms and package_build are not in it
    // and still must not warn. The misspelt sheet_timout_ms comes twice but warns once, and its
    // last value is stored all the same.
    for (const char* arg : {"game_title=y", "sheet_timeout_ms=500", "package_build=1", "sheet_timout_ms=5",
                            "sheet_timout_ms=6"})
        ASSERT_TRUE(s.apply_override(arg, error)) << error;
    EXPECT_EQ(log.count(platform::log::Level::warning), 1u);
    EXPECT_TRUE(log.contains(platform::log::Level::warning, "--set sheet_timout_ms: no such setting"));
    EXPECT_EQ(s.get_string("sheet_timout_ms"), "6");
}

TEST(Settings, BadValueWarningNamesTheSettingButNeverShowsASecret) {
    Settings s;
    s.set("retries", "many");
    s.set("sheet_api_key", "not-a-number-secret");
    platform::log::Capture capture;
    EXPECT_EQ(s.get_int("retries", 3), 3);
    EXPECT_EQ(s.get_int("sheet_api_key", 3), 3);
    EXPECT_TRUE(capture.contains(platform::log::Level::warning, "retries: expected an integer, got 'many'"));
    EXPECT_TRUE(capture.contains(platform::log::Level::warning, "sheet_api_key: expected an integer"));
    // Searches without naming a level, so the secret may not appear in a captured message of
    // another level either.
    EXPECT_FALSE(capture.contains("not-a-number-secret"));
}

TEST_F(SettingsFile, SecretNames) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.load_file(write(R"({"secret_settings": ["sheet_id"]})"), error)) << error;
    struct Row {
        const char* key;
        bool secret;
    };
    // A name is secret by its ending (_key, _secret, _token) or by being listed in the file, as
    // sheet_id is. "key" alone, "keyboard" and "token_count" hold such a word but not as that
    // ending.
    const Row rows[] = {
        {"sheet_api_key", true}, {"client_secret", true}, {"auth_token", true}, {"sheet_id", true},
        {"key", false},          {"keyboard", false},     {"sheet_base_url", false}, {"token_count", false},
    };
    for (const Row& row : rows) EXPECT_EQ(s.is_secret(row.key), row.secret) << row.key;
}

TEST_F(SettingsFile, MaskingHidesEverySecretSpelling) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.load_file(write(R"({"secret_settings": ["listed"], "listed": "LISTED99"})"), error)) << error;
    s.set("sheet_api_key", "AIzaKEY");
    s.set("long_token", "AIzaKEYplus");  // contains the shorter secret
    s.set("odd_secret", "a b/c");        // appears percent-encoded in addresses
    s.set("pin_key", "123");             // short: masked where it is a whole value
    // An empty text is found at every position, so an empty secret must be skipped or it would put
    // masks throughout the output.
    s.set("empty_key", "");
    s.set("sheet_id", "PUBLIC1234");     // not secret

    struct Row {
        const char* text;
        const char* masked;
    };
    // The longer secret has to be replaced before the shorter one it contains, or "AIzaKEYplus"
    // would come out as "***plus". The short 123 is masked only as the whole value after '=' or
    // ':', ending at '&' or the end of the text; inside 41234 or PUBLIC1234, or as a loose word,
    // it stays.
    const Row rows[] = {
        {"https://h/v4/PUBLIC1234?key=AIzaKEY", "https://h/v4/PUBLIC1234?key=***"},
        {"AIzaKEY and AIzaKEY", "*** and ***"},
        {"t=AIzaKEYplus;", "t=***;"},
        {"q=a%20b%2Fc&r=a b/c", "q=***&r=***"},
        {"LISTED99", "***"},
        {"pin 123 stays, 41234 too", "pin 123 stays, 41234 too"},
        {"https://h/v4/PUBLIC1234?key=123", "https://h/v4/PUBLIC1234?key=***"},
        {"https://h/v4/x?key=123&alt=json", "https://h/v4/x?key=***&alt=json"},
        {"pin_key:123", "pin_key:***"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(s.mask_secrets(row.text), row.masked) << row.text;
}

TEST(Settings, ShippedSettingsLoad) {
    Settings s;
    std::string error;
    ASSERT_TRUE(s.load_file(std::filesystem::path(ESCAPE_CONTENT_DIR) / "settings.json", error)) << error;
    EXPECT_EQ(s.get_string("sheet_base_url"), "https://sheets.googleapis.com/v4/spreadsheets/");
    EXPECT_EQ(s.get_string("package_identifier"), "com.example.escape");
    // Checks that the key is present, not what it holds, so its value can change without touching
    // this test.
    EXPECT_TRUE(s.has("sheet_api_key"));
    EXPECT_TRUE(s.is_secret("sheet_api_key"));
}

}  // namespace
