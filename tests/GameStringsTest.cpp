// String tables from fixture files, look-ups with arguments and lists, and the language choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// ORV_SOURCE_DIR has to be defined as a string when this is compiled. The closing slash lets each
// test append a bare file name.
const std::string DIR = std::string(ORV_SOURCE_DIR) + "/tests/fixtures/strings/";

// The string table and the language setting are static, so they outlive a single test. Each test
// starts with no table and setting 0, and must load what it needs itself.
struct Strings : ::testing::Test {
    void SetUp() override {
        Game::xmlStrings.reset();
        Main::lang = 0;
    }
    // Cleared again on the way out, so that later suites in the same process find neither a
    // fixture table nor a forced language.
    void TearDown() override {
        Game::xmlStrings.reset();
        Main::lang = 0;
    }
};

TEST_F(Strings, EnglishTableMarkersArgumentsAndLists) {
    Game::loadString(DIR + "str_en.xml");
    ASSERT_TRUE(Game::isLoadedStrings());
    EXPECT_EQ(Game::g("app_name"), "Lumeri");
    EXPECT_EQ(Game::getString("hours"), " hours ");
    EXPECT_EQ(Game::getString("min"), " min");  // trimmed first, then the marker
    EXPECT_EQ(Game::getString("sp"), " ");
    EXPECT_EQ(Game::getString("ks1", {20}), "Need LVL20.");
    // Only the first occurrence of each placeholder is filled; one without an argument stays.
    EXPECT_EQ(Game::getString("two", {"a", "b"}), "b and a, then %1$s again; %3$s stays.");
    EXPECT_EQ(Game::getString("amp"), "Salt & <pepper>");
    EXPECT_EQ(Game::getString("twice"), "first");

    auto zoku = Game::getStrAry0("NM_ZOKU");
    // The last two items are empty and still count: a split that dropped trailing empties would
    // give 6 here.
    ASSERT_EQ(zoku.size(), 8u);
    EXPECT_EQ(zoku[0], "Fire");
    EXPECT_EQ(zoku[6], "");
    EXPECT_EQ(zoku[7], "");
    // An empty item is a text; an index outside the list gives none.
    EXPECT_EQ(Game::getStrAry("NM_KEITOU", 0), std::optional<std::string>(""));
    EXPECT_EQ(Game::getStrAry("NM_KEITOU", 2), "Bird");
    EXPECT_EQ(Game::getStrAry("NM_KEITOU", 3), "Fish");
    // The list holds items 0 to 3, so 4 is the first index past the end. Both it and -1 give no
    // value instead of throwing.
    EXPECT_EQ(Game::getStrAry("NM_KEITOU", 4), std::nullopt);
    EXPECT_EQ(Game::getStrAry("NM_KEITOU", -1), std::nullopt);
    EXPECT_EQ(Game::getStrAry("NM_ZOKU", 7), std::optional<std::string>(""));
    EXPECT_EQ(Game::getStrAry("NM_ZOKU", 8), std::nullopt);
    // A missing key answers itself, as a list of one item too.
    EXPECT_EQ(Game::getString("no_such_key"), "no_such_key");
    EXPECT_EQ(Game::getStrAry0("no_such_key"), std::vector<std::string>{"no_such_key"});
}

TEST_F(Strings, JapaneseTableHasNoMarkers) {
    Game::loadString(DIR + "str_ja.xml");
    EXPECT_EQ(Game::getString("hours"), "時間");
    EXPECT_EQ(Game::getString("min"), "分");
    EXPECT_EQ(Game::getString("ks1", {20}), "LV20が必要です。");
    EXPECT_EQ(Game::getStrAry0("NM_ZOKU").size(), 8u);
    EXPECT_EQ(Game::getStrAry("NM_ZOKU", 5), "闇");
}

TEST_F(Strings, EmptyTextsAnswerTheKeyWithOneTraceLine) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    Game::loadString(DIR + "str_en.xml");
    // Drops whatever the load itself traced, so the count below covers just the two look-ups, one
    // line each.
    fd.host().traces.clear();
    EXPECT_EQ(Game::getString("empty"), "empty");
    EXPECT_EQ(Game::getString("nosource"), "nosource");
    ASSERT_EQ(fd.host().traces.size(), 2u);
    EXPECT_EQ(fd.host().traces[0], "Game#getString key=empty NG!!!!!!!!!!!!!!!!!!");
}

TEST_F(Strings, BeforeATableIsInstalled) {
    EXPECT_FALSE(Game::isLoadedStrings());
    EXPECT_EQ(Game::getString("hours", {1}), "hours");
    // Without a table the list is empty, whereas a loaded table answers a missing key with a list
    // holding that key.
    EXPECT_TRUE(Game::getStrAry0("NM_ZOKU").empty());
    // The single-item form answers the key with the index appended: NM_ZOKU and 3 give NM_ZOKU3.
    EXPECT_EQ(Game::getStrAry("NM_ZOKU", 3), "NM_ZOKU3");
}

TEST_F(Strings, BadTablesRaiseGameErrorAndInstallNothing) {
    EXPECT_THROW(Game::loadString(DIR + "str_broken.xml"), GameError);
    EXPECT_FALSE(Game::isLoadedStrings());
    EXPECT_THROW(Game::loadString(DIR + "str_missing.xml"), GameError);
    EXPECT_THROW(Game::setString(""), GameError);
    EXPECT_THROW(Game::setString("<xliff><file>"), GameError);
    // Four failed loads in a row, from a file and from text, have still left no table behind.
    EXPECT_FALSE(Game::isLoadedStrings());
    EXPECT_EQ(Game::getString("hours"), "hours");
    // A well-formed document of another shape installs an empty table: every key answers itself.
    Game::setString("<other><string name='hours'><source>x</source></string></other>");
    EXPECT_TRUE(Game::isLoadedStrings());
    EXPECT_EQ(Game::getString("hours"), "hours");
}

TEST_F(Strings, InvalidUtf8InATableIsNotFatal) {
    // C3 opens a two-byte UTF-8 sequence, but the next byte is the < of the closing tag, so the
    // character is never completed. Only the intact entry's text is checked; what the damaged one
    // reads as is left open.
    std::string xml =
        "<xliff><file><body><string name='bad'><source>ok\xC3</source></string>"
        "<string name='good'><source>fine</source></string></body></file></xliff>";
    EXPECT_NO_THROW(Game::setString(xml));
    EXPECT_EQ(Game::getString("good"), "fine");
}

struct LangCase {
    int setting;
    const char* device;
    const char* want;
};

TEST_F(Strings, LanguageFromTheSettingAndTheDevice) {
    // Setting 0 follows the device, as do 7 and -1, which select no language of their own; 2, 4
    // and 6 override it. A region of TW or HK right after zh gives zht, but zh-Hant-TW gives zh.
    // The old code in becomes id, and languages without a table of their own, such as pt, end at
    // en.
    const LangCase cases[] = {
        {0, "zh-Hant-TW", "zh"}, {0, "zh-TW", "zht"}, {0, "zh-HK", "zht"}, {0, "zh-CN", "zh"},
        {0, "ja-JP", "ja"},      {0, "pt-BR", "en"},  {0, "in-ID", "id"},  {0, "es", "es"},
        {0, "xx", "en"},         {0, "", "en"},       {2, "en-US", "ja"},  {4, "ja", "zht"},
        {6, "ja", "id"},         {7, "ja-JP", "ja"},  {-1, "es-MX", "es"},
    };
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed; the C locale then
    // names no language, and the row with an empty device string falls through to en.
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    for (const LangCase& c : cases) {
        test::FrameDriver fd({}, c.device);
        Main::lang = c.setting;
        EXPECT_EQ(Game::getLang(), c.want) << c.setting << " " << c.device;
    }
    // No device language: the session's.
    setenv("LANG", "ja_JP.UTF-8", 1);
    test::FrameDriver fd({}, "");
    Main::lang = 0;
    EXPECT_EQ(Game::getLang(), "ja");
    EXPECT_TRUE(Game::isJa());
    Main::lang = 3;
    EXPECT_TRUE(Game::isFontHankaku());
    // The process environment is shared, so a Japanese session language left here would reach
    // later tests.
    unsetenv("LANG");
}

}  // namespace
}  // namespace orv
