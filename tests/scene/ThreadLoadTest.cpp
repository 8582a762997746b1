// The loader end to end on a copy of the sample game's files: every mode, the parameter file, the
// retry question and the error paths, driven headless through the real frame.
#include "scene/ThreadLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AssetRoot.h"
#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "GameData.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadError.h"
#include "support/FrameDriver.h"
#include "support/SampleData.h"
#include "support/Steps.h"
#include "support/TempDir.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Puts the loader's static state back to that of a first start. Clearing xmlStrings matters most:
// with strings present a full run ends at once and loads nothing. suuRetry would otherwise carry
// its count into the next test.
void resetLoadState() {
    Game::xmlStrings = nullptr;
    Game::loadedFont = false;
    Game::loadedSound = false;
    Game::nmFont.clear();
    Main::flgSound = false;
    Main::flgIkkatsu = false;
    Main::lang = 0;
    Main::clearData();
    ThreadLoad::suuRetry = 0;
}

// Binary mode writes the line ends and odd bytes exactly as given, which the parameter and
// damaged-file tests depend on. The temporary stream is closed at the end of the statement, so the
// loader can read the file straight away.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Gives each test its own copy of the sample files, so one can delete or damage them without
// touching the originals. The environment's asset root is pointed at the copy and put back
// afterwards.
class Loader : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        freshCopy();
        saved = plat::env().assets;
        plat::env().assets = &root;
        resetLoadState();
        ThreadError::makeReport = nullptr;
    }
    // Host and driver go first, while the asset pointer still leads to the copy. The pointer must
    // be restored here, because root is a member and dies with the fixture.
    void TearDown() override {
        host.reset();
        fd.reset();
        plat::env().assets = saved;
        resetLoadState();
    }

    // Empties the folder but keeps the folder itself, since root was built on its path.
    void freshCopy() {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        fs::copy(test::sampleAssetRoot(), dir.path(), fs::copy_options::recursive);
    }
    // A new run on fresh files.
    void reset() {
        // The host goes before the driver, as in TearDown. The driver is left null, so the next
        // start builds a new one.
        host.reset();
        fd.reset();
        resetLoadState();
        freshCopy();
    }
    fs::path at(const std::string& rel) { return dir.path() / rel; }
    fs::path dataDir() { return at("data/144/en"); }
    // Replaces the whole file, so an entry missing from the text is missing for the loader too.
    void param(const std::string& text) { writeText(at("param170426.txt"), text); }
    // The sample blob as one file dt0, so a run that fetches only the first file still reads it.
    void joinDataFiles() {
        // The blob must be put together in memory before dt0 is overwritten, as it is read from
        // the same folder.
        plat::ByteArray blob = test::sampleBlob(dir.path(), "en");
        std::ofstream(dataDir() / "dt0.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.bytes().data()),
                   static_cast<std::streamsize>(blob.length()));
        // With the other two gone, a loader that fetched more than one file would fail visibly.
        fs::remove(dataDir() / "dt1.png");
        fs::remove(dataDir() / "dt2.png");
    }

    // With title set, the driver starts on the title scene, which launches the loader by itself;
    // those tests do not call start. Entries in Game::PARAMS are set after this call.
    void makeDriver(const std::string& lang = "en", bool title = false) {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{}, lang, title);
    }
    // Builds a plain driver when the test has not made one, and hands the thread back so that the
    // test can wait for its end. A second call keeps the driver and replaces the host.
    std::shared_ptr<ThreadLoad> start(std::shared_ptr<ThreadLoad> t) {
        if (!fd) makeDriver();
        host = std::make_unique<SceneThread>();
        host->init(t);
        host->start();
        return t;
    }
    // Gives up after n steps. Tests that expect a run to end at once pass 4, so a real load would
    // not fit in.
    bool until(const std::function<bool()>& pred, int n = 400) { return test::until(*fd, pred, n); }
    void press(int k) { test::press(*fd, k); }
    bool question() { return SceneThread::getMenuConfirm() != nullptr; }
    // The error screen is recognised by the type of the thread in SceneEvent::snBtl; with no scene
    // there the answer is false.
    bool errorScreen() {
        return SceneEvent::snBtl &&
               std::dynamic_pointer_cast<ThreadError>(SceneEvent::snBtl->thread) != nullptr;
    }
    // Answers the retry question: yes (the first button) or no.
    void answer(bool yes) {
        // A failed assertion leaves just this helper, not the calling test.
        ASSERT_TRUE(until([&] { return question(); }));
        if (!yes) press(2);
        press(0);
        // Waits for the question to go away. Without this a caller waiting for the next question
        // would see the one just answered.
        ASSERT_TRUE(until([&] { return !question(); }));
    }

    test::TempDir dir;
    // Built from the path of dir, so it has to be declared after it.
    plat::AssetRoot root{dir.path()};
    plat::AssetRoot* saved = nullptr;
    std::unique_ptr<test::FrameDriver> fd;
    std::unique_ptr<SceneThread> host;
};

// Compares the whole map after each text, so entries from the previous case must be gone. The
// value ends at a second colon: a:b:c gives b, and d::e gives an empty value. An empty line adds
// an empty key, a repeated key keeps the last value and spaces are kept. A lone carriage return
// does not end a line, or m would show up as a key.
TEST(LoaderParams, EveryLineRuleOfTheParameterFile) {
    struct Case {
        std::string text;
        std::map<std::string, std::string> want;
    };
    const std::vector<Case> cases{
        {"dirImg:img/\n", {{"dirImg", "img/"}, {"", ""}}},
        {"dirImg:img/\r\nsuuData:2\r\n", {{"dirImg", "img/"}, {"suuData", "2"}, {"", ""}}},
        {"a:b:c\nd::e", {{"a", "b"}, {"d", ""}}},
        {"plain\n\nx:1\ny:", {{"plain", ""}, {"", ""}, {"x", "1"}, {"y", ""}}},
        {"k:1\rm:2\nk:3", {{"k", "3"}}},
        {" sp : v ", {{" sp ", " v "}}},
    };
    for (const Case& c : cases) {
        ThreadLoad::setParams(c.text);
        EXPECT_EQ(Game::PARAMS, c.want) << c.text;
    }
    ThreadLoad::setParams("mute:\n");
    EXPECT_EQ(Game::getParam("mute", "false"), "false");  // an empty value takes the default
    // The map is static, so it is emptied for the tests that follow.
    Game::PARAMS.clear();
}

// Watches a whole run from the title. The texts and the bar exist only while it lasts, so they are
// collected inside the waiting condition, and the loaded data is checked afterwards.
TEST_F(Loader, FullRunOnTheTitleFillsTheRegistryAndShowsTheBar) {
    makeDriver("en", true);
    std::set<std::string> texts;
    bool shotImages = false, shotData = false;
    auto* title = Bamen::getScene(0);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(until([&] {
        // The loader's own texts, while its host is over the title.
        if (Main::taskLoad->isShown() && Bamen::getSuuNow() == 2) {
            const std::string& m = Main::taskLoad->getMsg();
            if (m.ends_with(" ...")) texts.insert(m);
            const plat::Bitmap& scr = fd->game().getGrp()->getBitmapData();
            // The flag is set only when a file was written, so a failed attempt is repeated on the
            // next step.
            if (m == "Loading images ..." && !shotImages)
                shotImages = !test::writePng(scr, "loader_bar_images.png").empty();
            if (m == "Loading data ..." && !shotData) {
                shotData = !test::writePng(scr, "loader_bar_data.png").empty();
                EXPECT_EQ(scr.getPixel(2, 2), 0xFF0000FFu);    // the bar's blue strip
                EXPECT_EQ(scr.getPixel(2, 100), 0xFF000000u);  // the black root below it
            }
        }
        // The run counts as over when the loader's host is gone and the title alone is left, in
        // phase 72.
        return title->getPhase() == 72 && Bamen::getSuuNow() == 1;
    }));
    EXPECT_TRUE(shotImages);
    EXPECT_TRUE(shotData);
    // A first start loads every monster picture (the settings' default).
    EXPECT_EQ(texts,
              (std::set<std::string>{"Loading images ...", "Loading data ...", "Loading enemies ..."}));
    EXPECT_TRUE(Game::isLoadedStrings());
    EXPECT_EQ(Game::getParam("dirImg", ""), "img/");
    EXPECT_EQ(Game::dirDt, "data/144/en/");
    // A picture must exist exactly where the table names a file, apart from indices 4 and 9, which
    // are filled without one.
    for (size_t i = 0; i < Main::FNM_IMGS.size(); ++i)
        EXPECT_EQ(Main::getBitmapData(static_cast<int>(i)) != nullptr,
                  !Main::FNM_IMGS[i].empty() || i == 4 || i == 9)
            << i;
    auto noImg = plat::env().image->load(at("img/no_img.png").string());
    ASSERT_TRUE(noImg);
    EXPECT_EQ(Main::getBitmapData(29)->width(), noImg->width() * 2);
    const int cx = noImg->width() / 2, cy = noImg->height() / 2;
    // Picture 29 is no_img at double size, so source pixel (x, y) covers the block from (2x, 2y)
    // to (2x + 1, 2y + 1). The far corner is compared: for x = 10 that is column 21.
    EXPECT_EQ(Main::getBitmapData(29)->getPixel(2 * cx + 1, 2 * cy + 1), noImg->getPixel(cx, cy));
    EXPECT_EQ(Main::ENE_INF.size(), 161u);
    EXPECT_FALSE(Game::loadedSound);
    EXPECT_FALSE(Game::loadedFont);  // no "mvFont": the device fonts
    EXPECT_NE(Main::getLogs().find("procBin"), std::string::npos);
    // The files are numbered from 0, so dt2 in the log means that the third one was fetched.
    EXPECT_NE(Main::getLogs().find("data/144/en/dt2.png"), std::string::npos);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(errorScreen());
}

TEST_F(Loader, SimplifiedChineseLoadsTheHalfWidthFontAsData) {
    makeDriver("zh", true);
    ASSERT_TRUE(until([&] { return Game::loadedFont; }));
    EXPECT_TRUE(Game::nmFont.empty());  // the half-width renderer takes it, not the normal one
    EXPECT_FALSE(errorScreen());
}

// The last constructor argument selects the run that loads just the font. The copied file gives
// valid font data under the name that mvFont asks for.
TEST_F(Loader, FontOnlyModeWithAFontNameRegistersItForTheNormalRenderer) {
    fs::copy_file(at("font/fontHankaku.ttf"), at("font/mono.ttf"));
    makeDriver();
    Game::PARAMS["mvFont"] = "mono";
    auto t = start(std::make_shared<ThreadLoad>(nullptr, false, nullptr, true));
    ASSERT_TRUE(until([&] { return t->isEnded(); }));
    EXPECT_TRUE(Game::loadedFont);
    EXPECT_FALSE(Game::nmFont.empty());
    // Without a name the run ends at once.
    Game::PARAMS.erase("mvFont");
    // Cleared so that a font loaded by the second run would show; the flag is still true from the
    // first.
    Game::loadedFont = false;
    auto t2 = start(std::make_shared<ThreadLoad>(nullptr, false, nullptr, true));
    ASSERT_TRUE(until([&] { return t2->isEnded(); }, 4));
    EXPECT_FALSE(Game::loadedFont);
}

// The file is there and can be read, so the failure comes from its content. It must lead to the
// error screen, with the failing step named in the message.
TEST_F(Loader, BytesThatAreNotAFontOpenTheErrorScreen) {
    writeText(at("font/fontHankaku.ttf"), "not a font");
    makeDriver("zh");
    Game::PARAMS["dirImg"] = "img/";
    auto t = start(std::make_shared<ThreadLoad>(nullptr, false, nullptr, true));
    ASSERT_TRUE(until([&] { return errorScreen(); }));
    EXPECT_FALSE(Game::loadedFont);
    EXPECT_NE(Main::msgErr.find("procFont2"), std::string::npos);
}

// The count follows the yes answers: three of them ask again and leave suuRetry at 1, 2 and 3, and
// the final no puts retry=3 into the message.
TEST_F(Loader, MissingPictureAsksFourTimesAndGivesUpWithTheRetryCount) {
    fs::remove(at("img/icon.png"));
    auto t = start(std::make_shared<ThreadLoad>(nullptr));
    for (int i = 0; i < 3; ++i) {
        answer(true);
        ASSERT_TRUE(until([&] { return question(); }));
        EXPECT_EQ(ThreadLoad::suuRetry, i + 1);
        EXPECT_TRUE(Main::taskLoad->isShown());  // the bar stays while the question waits
    }
    answer(false);
    ASSERT_TRUE(until([&] { return errorScreen(); }));
    const std::string head = "ThreadLoad#procLoadError0 retry=3 mem=";
    // Stops the test if the message starts differently, because the next line cuts off the head by
    // length and reads the rest as a number.
    ASSERT_EQ(Main::msgErr.rfind(head, 0), 0u) << Main::msgErr;
    EXPECT_GT(std::stoll(Main::msgErr.substr(head.size())), 0);
    EXPECT_TRUE(Main::flgSkipLog);
    EXPECT_EQ(Main::ENE_INF.size(), 0u);  // it never went on to the data
}

// The picture is moved away and brought back while the question waits, so the same run fails once
// and then succeeds. The log is frozen from the failure on, to keep its trail, and has to be
// released once the step works.
TEST_F(Loader, RetriedStepThatSucceedsGoesOnAndThawsTheTrail) {
    fs::rename(at("img/icon.png"), at("img/icon.bak"));
    auto t = start(std::make_shared<ThreadLoad>(nullptr));
    ASSERT_TRUE(until([&] { return question(); }));
    EXPECT_TRUE(Main::flgSkipLog);
    EXPECT_NE(Main::getLogs().find("IoError"), std::string::npos);
    fs::rename(at("img/icon.bak"), at("img/icon.png"));
    answer(true);
    ASSERT_TRUE(until([&] { return t->isEnded(); }));
    EXPECT_FALSE(Main::flgSkipLog);
    EXPECT_NE(Main::getBitmapData(15), nullptr);
    EXPECT_EQ(Main::ENE_INF.size(), 161u);
    EXPECT_FALSE(errorScreen());
}

// The file exists but does not decode. The log tells this apart from a file that is missing.
TEST_F(Loader, DamagedPictureTakesTheRetryQuestionLikeAMissingOne) {
    writeText(at("img/obj.png"), "\x89PNG broken");
    start(std::make_shared<ThreadLoad>(nullptr));
    ASSERT_TRUE(until([&] { return question(); }));
    EXPECT_NE(Main::getLogs().find("no picture in img/obj.png"), std::string::npos);
}

// These failures go straight to the error screen. The short blob differs from the rest: its files
// are all fetched, and the error arises only when the shortened data is read.
TEST_F(Loader, FailedFetchesWithoutRetryOpenTheErrorScreen) {
    struct Case {
        std::string what;
        std::function<void(Loader&)> spoil;
        std::string inError;
    };
    const std::vector<Case> cases{
        {"string table", [](Loader& l) { fs::remove(l.at("xml/110/str_en.xml")); }, "str_en.xml"},
        {"parameter file", [](Loader& l) { fs::remove(l.at("param170426.txt")); }, "param170426.txt"},
        {"data file", [](Loader& l) { fs::remove(l.dataDir() / "dt1.png"); }, "dt1.png"},
        {"short blob", [](Loader& l) { fs::resize_file(l.dataDir() / "dt2.png", 10); }, "GameError"},
        {"escaping folder", [](Loader& l) { l.param("dirData:data/\nsuuData:3\ndirImg:../img/\n"); },
         "outside the asset root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before spoil, since it restores the files that the previous case damaged.
        reset();
        c.spoil(*this);
        start(std::make_shared<ThreadLoad>(nullptr));
        // Waits for either outcome, so a question that should not appear fails on the next line
        // and not by running out of steps.
        ASSERT_TRUE(until([&] { return errorScreen() || question(); }));
        EXPECT_FALSE(question());
        EXPECT_NE(Main::msgErr.find(c.inError), std::string::npos) << Main::msgErr;
    }
}

// A missing count, 0, x and -2 must all lead to a single fetch. The blob is joined into dt0 first,
// so that this one file is enough for a complete load.
TEST_F(Loader, OneDataFileIsFetchedWhenTheCountIsMissingZeroOrNoNumber) {
    for (const std::string& line : {std::string(""), std::string("suuData:0\n"), std::string("suuData:x\n"),
                                    std::string("suuData:-2\n")}) {
        SCOPED_TRACE(line);
        reset();
        joinDataFiles();
        param("dirData:data/\n" + line + "dirImg:img/\r\ndirSound:sound/\r\n");
        auto t = start(std::make_shared<ThreadLoad>(nullptr));
        ASSERT_TRUE(until([&] { return t->isEnded(); }));
        EXPECT_FALSE(errorScreen());
        EXPECT_NE(Main::getLogs().find("dt0.png"), std::string::npos);
        EXPECT_EQ(Main::getLogs().find("dt1.png"), std::string::npos);
        EXPECT_EQ(Main::ENE_INF.size(), 161u);
    }
}

// Loaded strings mark the work as done. The surviving marker shows that the parameter file was not
// read again, and the missing picture 0 that no image was loaded.
TEST_F(Loader, SecondFullRunWithTheStringsLoadedEndsAtOnce) {
    Game::loadString(at("xml/110/str_en.xml").string());
    makeDriver();
    Game::PARAMS["marker"] = "kept";
    auto t = start(std::make_shared<ThreadLoad>(nullptr));
    ASSERT_TRUE(until([&] { return t->isEnded(); }, 4));
    EXPECT_EQ(Game::getParam("marker", ""), "kept");
    EXPECT_EQ(Main::getBitmapData(0), nullptr);
}

// The second constructor argument asks for sounds alone. Entries from 32 on stay unloaded here
// even when they have a file name, and an empty name leaves its slot null.
TEST_F(Loader, SoundsSkipEmptyNamesAndStopBeforeTheMusic) {
    Main::flgSound = true;
    makeDriver();
    Game::PARAMS["dirSound"] = "sound/";
    auto t = start(std::make_shared<ThreadLoad>(nullptr, true));
    bool sawBar = false;
    ASSERT_TRUE(until([&] {
        // Remembered across steps, because the text is gone again by the time the run ends.
        sawBar = sawBar || Main::taskLoad->getMsg() == "Loading sounds ...";
        return t->isEnded();
    }));
    EXPECT_TRUE(sawBar);
    EXPECT_TRUE(Game::loadedSound);
    for (size_t i = 0; i < Main::SOUND_FILE.size(); ++i)
        EXPECT_EQ(Game::sounds[i] != nullptr, i < 32 && !Main::SOUND_FILE[i].empty()) << i;
    EXPECT_EQ(Main::getBitmapData(0), nullptr);  // sounds only
}

// Group 160 has no picture, so just group 5 enters the cache: it goes to the back, 99 slots stay
// at -1 and the size stays 100. The request list must be empty afterwards.
TEST_F(Loader, MonsterPicturesModeLoadsRequestedGroupsIntoTheCache) {
    makeDriver();
    Game::PARAMS["dirImg"] = "img/";
    Main::bmpEneWork = {160, 5};
    auto t = start(std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork));
    ASSERT_TRUE(until([&] { return t->isEnded(); }));
    EXPECT_TRUE(Main::bmpEneWork.empty());
    EXPECT_EQ(Main::bmpEneNo.size(), 100u);
    EXPECT_EQ(Main::bmpEneNo.back(), 5);
    EXPECT_EQ(std::count(Main::bmpEneNo.begin(), Main::bmpEneNo.end(), 5), 1);
    EXPECT_EQ(std::count(Main::bmpEneNo.begin(), Main::bmpEneNo.end(), -1), 99);
    auto pic = plat::env().image->load(at("img/ene/mon_013.png").string());
    ASSERT_TRUE(pic);
    // The file number is not the group number: group 5 is drawn from mon_013, so the two widths
    // must match.
    EXPECT_EQ(Main::getMonsBDW(Main::getMonsBitmapData(5)), pic->width());
    EXPECT_FALSE(Main::taskLoad->isShown());
    EXPECT_FALSE(Bamen::isPause());

    // A full cache gives up its least recently used slot.
    for (int g = 0; g < 100; ++g) Main::bmpEneNo[static_cast<size_t>(g)] = 10 + g;
    for (auto& b : Main::bmpEne) b = std::make_shared<plat::Bitmap>(2, 2);
    // The slots now hold groups 10 to 109. Loading 7 drops 10 from the front, which leaves 11
    // first and puts 7 last.
    Main::bmpEneWork = {7};
    auto t2 = start(std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork));
    ASSERT_TRUE(until([&] { return t2->isEnded(); }));
    EXPECT_EQ(Main::bmpEneNo.front(), 11);
    EXPECT_EQ(Main::bmpEneNo.back(), 7);
    EXPECT_EQ(Main::bmpEneNo.size(), 100u);
}

// mon_013 is the picture of group 5, the one requested. Refusing the first question leaves the
// count at 0.
TEST_F(Loader, MissingMonsterPictureAsksAndNoOpensTheErrorScreen) {
    fs::remove(at("img/ene/mon_013.png"));
    makeDriver();
    Game::PARAMS["dirImg"] = "img/";
    Main::bmpEneWork = {5};
    start(std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork));
    answer(false);
    ASSERT_TRUE(until([&] { return errorScreen(); }));
    EXPECT_EQ(Main::msgErr.rfind("ThreadLoad#procLoadError0 retry=0 mem=", 0), 0u);
}

TEST_F(Loader, AllMonsterPicturesAtOnceFillSlotNWithGroupN) {
    // Set after SetUp, which turns it off, and before the run that reads it.
    Main::flgIkkatsu = true;
    auto t = start(std::make_shared<ThreadLoad>(nullptr));
    bool sawEnemies = false;
    ASSERT_TRUE(until([&] {
        sawEnemies = sawEnemies || Main::taskLoad->getMsg() == "Loading enemies ...";
        return t->isEnded();
    }));
    EXPECT_TRUE(sawEnemies);
    ASSERT_EQ(Main::bmpEneNo.size(), 161u);  // a slot per enemy row; the 160 pictures fill 0-159
    for (int g = 0; g < 160; ++g) {
        EXPECT_EQ(Main::bmpEneNo[static_cast<size_t>(g)], g);
        EXPECT_NE(Main::bmpEne[static_cast<size_t>(g)], nullptr);
    }
}

TEST_F(Loader, AllAtOnceWithFewerEnemyRowsThanPicturesDoesNotWriteOutOfRange) {
    // A blob whose enemy table keeps only 40 rows.
    plat::ByteArray blob = test::sampleBlob(dir.path(), "en");
    // Reads the sample into the tables, cuts the enemy rows to 40 and writes the result back out
    // as a new blob.
    GameData::read(blob);
    Main::ENE_INF.resize(40);
    plat::ByteArray out;
    GameData::write(out);
    // Empties the tables again, so that the 40 rows found later come from the loader and not from
    // this preparation.
    Main::clearData();
    std::ofstream(dataDir() / "dt0.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(out.bytes().data()), static_cast<std::streamsize>(out.length()));
    // A count of 1 limits the fetch to the new dt0; the old dt1 and dt2 are still in the folder
    // and must not be appended.
    param("dirData:data/\nsuuData:1\ndirImg:img/\ndirSound:sound/\n");
    Main::flgIkkatsu = true;
    auto t = start(std::make_shared<ThreadLoad>(nullptr));
    ASSERT_TRUE(until([&] { return t->isEnded(); }));
    EXPECT_FALSE(errorScreen());
    EXPECT_EQ(Main::ENE_INF.size(), 40u);
    // The cache is sized by the larger of the two counts: 161 rows against 160 pictures gave 161
    // slots before, and 40 rows against 160 pictures give 160 here. Sized by rows alone, slots 40
    // to 159 would not exist.
    ASSERT_EQ(Main::bmpEneNo.size(), 160u);
    EXPECT_EQ(Main::bmpEneNo[159], 159);
}

}  // namespace
}  // namespace orv
