// The battle's start end to end on the sample tables: the transition, the field hidden, the loader
// for uncached pictures, the battle screen laid out, the fade-in, the encounter message and music.
#include <gtest/gtest.h>

#include <map>

#include "AssetRoot.h"
#include "Battler.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "layer/LayerMonster.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadNet.h"
#include "support/FakeSound.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"
#include "support/TextSupport.h"
#include "task/TaskColTran.h"

namespace orv {
namespace {

constexpr uint32_t E0 = 0xFFFF0000u, E1 = 0xFF00FF00u, E2 = 0xFF0000FFu;
constexpr uint32_t P_LEFT = 0xFFFFFF00u, P_RIGHT = 0xFF00FFFFu;

// A picture of w x h logical pixels in one colour (the registry stores it at twice the size).
plat::Bitmap pic(int w, int h, uint32_t c) {
    return plat::Bitmap(w, h, c);
}

class ThreadBtlStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
        test::loadPlayState();
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        Main::easyHard = 1;
        Main::yureType = 0;
        test::joinPal(0, 4, 10).flgBtl = true;
        Main::GROUP_INF[0] =
            Row{Cell::num(1), Cell::num(2), Cell::num(3), Cell::num(-1), Cell(), Cell::num(4)};
        // Background 16: a pattern, so that a pixel tells where it came from.
        plat::Bitmap bg(240, 160);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x) bg.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x << 8 | y));
        Main::setBitmapData(16, bg);
        // Enemy pictures 1-3 (a tall, a plain and a wide one); the party's picture, left and right
        // halves in two colours, to see the mirroring.
        Main::putEneBmp(1, pic(40, 80, E0));
        Main::putEneBmp(2, pic(60, 50, E1));
        Main::putEneBmp(3, pic(100, 70, E2));
        plat::Bitmap p = pic(50, 40, P_LEFT);
        for (int y = 0; y < 40; ++y)
            for (int x = 25; x < 50; ++x) p.setPixel(x, y, P_RIGHT);
        Main::putEneBmp(Main::getImgJob(4), p);
        // The sound on, through a recording platform.
        plat::env().sound = &snd;
        snd.files = {"se15"};
        Game::setSound(15, snd.load("se15"));
        Game::loadedSound = true;
        Main::setFlgSound(true);
        map = std::make_unique<Map>(240, 240, 256, 256, 96);
        map->initOld(Map::Rows(15, std::vector<int>(15, 1)), Map::Rows(15, std::vector<int>(15, 255)),
                     nullptr, nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
        map->setVisible(true);
        SceneField::map = map.get();
        Game::MersenneTwisterInitialize(99);
    }
    void TearDown() override {
        SceneEvent::snBtl->thread.reset();
        ThreadBtl::clearStatics();
        map.reset();
        plat::env().sound = nullptr;
        plat::env().assets = savedAssets;
        Main::clearData();
    }
    std::shared_ptr<ThreadBtl> startBattle() {
        auto t = std::make_shared<ThreadBtl>();
        t->init(0, 16, true);
        SceneEvent::snBtl->init(t);
        SceneEvent::snBtl->start();
        return t;
    }
    uint32_t px(int x, int y) { return fd->game().getGrp()->getBitmapData().getPixel(2 * x, 2 * y); }
    std::string msg() { return SceneEvent::sprMsg ? SceneEvent::sprMsg->getMsg() : ""; }
    bool squareShown() { return Main::game->findByName("btlStartSquare") != nullptr; }
    bool sePlayed() {
        for (const auto& s : snd.started)
            if (s->path == "se15") return true;
        return false;
    }

    std::unique_ptr<test::FrameDriver> fd;
    test::FakeSound snd;
    std::unique_ptr<Map> map;
    plat::AssetRoot* savedAssets = plat::env().assets;
};

TEST_F(ThreadBtlStartTest, FromTheTransitionToTheEncounterMessage) {
    const int before = Main::getVal(147);
    // The bell worn: its line comes before the battle.
    Main::addItem(Main::NO_ITEM_SUZU, 1);
    Main::equip(0, Main::NO_ITEM_SUZU);
    const std::string bell = Main::NM_ITM[Main::NO_ITEM_SUZU] + Game::getString("stbtlhd");
    // The encounter road: the one-command battle script, its first slice hosting the battle.
    ASSERT_TRUE(Main::startBtl(0, 16, true));
    Main::step1();
    auto t = std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->escapable);
    EXPECT_EQ(Main::getVal(147), before + 1);
    EXPECT_TRUE(Main::isEne(Main::ENE_INF[1][Main::IE_JOB], 1));
    EXPECT_TRUE(Main::bmpEneWork.empty());  // every picture cached: no loader

    fd->frame(10);
    EXPECT_EQ(msg(), bell);
    EXPECT_TRUE(squareShown());
    EXPECT_TRUE(sePlayed());
    EXPECT_TRUE(ThreadBtl::preMsg.empty());
    EXPECT_TRUE(map->getLayer()->isAlive());
    EXPECT_FALSE(ThreadBtl::sprEnes[1][0]->isAlive());

    fd->frame(60);
    EXPECT_FALSE(squareShown());
    EXPECT_FALSE(map->getLayer()->isAlive());  // the field hidden
    EXPECT_TRUE(fd->game().getColTran().isIdentity());
    test::writePng(fd->game().getGrp()->getBitmapData(), "battle_start.png");
    EXPECT_EQ(px(5, 5), Main::getBitmapData(16)->getPixel(10, 10));
    // Enemies: bottom centres (30, 80) (raised to its height), (80, 100), (50, 150) (moved in to
    // its half width).
    struct Probe {
        int x, y;
        uint32_t c;
        bool is;
    } probes[] = {{30, 79, E0, true},
                  {30, 80, E0, false},
                  {10, 40, E0, true},
                  {9, 40, E0, false},
                  {80, 79, E1, true},
                  {50, 60, E1, true},
                  {49, 60, E1, false},
                  {50, 149, E2, true},
                  {50, 150, E2, false},
                  {0, 100, E2, true},
                  {99, 100, E2, true},
                  {100, 100, E2, false},
                  // The party on the right, mirrored: the picture's right half shows on the left.
                  {156, 80, P_RIGHT, true},
                  {203, 80, P_LEFT, true},
                  {155, 69, P_RIGHT, false}};
    for (const Probe& p : probes) EXPECT_EQ(px(p.x, p.y) == p.c, p.is) << p.x << ", " << p.y;
    const LayerMonster& s2 = *ThreadBtl::sprEnes[1][2];
    EXPECT_EQ(std::pair(s2.getSvPosX(), s2.getSvPosY()), std::pair(0, 80));
    // One line per enemy, joined with the message line break.
    auto nm = [](int e) { return Main::NM_JOB[Main::ENE_INF[e][Main::IE_JOB]] + " appeared!"; };
    EXPECT_EQ(msg(), nm(1) + "\\n" + nm(2) + "\\n" + nm(3));
    EXPECT_EQ(Main::nowBgm, 4);
    EXPECT_EQ(Main::msgErr, "");
    EXPECT_EQ(ThreadBtl::prioAnim, 750);
    EXPECT_TRUE(t->needRemake);
    EXPECT_FALSE(t->isEnded());  // the turn loop goes on
}

TEST_F(ThreadBtlStartTest, StepsComeInOrderAndOnlyUncachedPicturesAreLoaded) {
    // The third enemy's picture is not cached: the loader fetches it from the sample files.
    Main::initBmpEne(Main::SUU_BMP_ENE);
    Main::putEneBmp(1, pic(40, 80, E0));
    Main::putEneBmp(2, pic(60, 50, E1));
    Main::putEneBmp(Main::getImgJob(4), pic(50, 40, P_LEFT));
    static plat::AssetRoot root(test::sampleAssetRoot());
    plat::env().assets = &root;
    Game::PARAMS["dirImg"] = "img/";
    auto t = startBattle();
    ASSERT_EQ(Main::bmpEneWork, std::vector<int>{3});
    std::map<std::string, int> first;
    auto mark = [&](const std::string& what, bool now) {
        if (now && !first.count(what)) first[what] = static_cast<int>(fd->frameNo());
    };
    for (int f = 0; f < 200 && !t->isEnded(); ++f) {
        fd->frame();
        mark("sound", sePlayed());
        mark("fadeout", fd->game().getColTran().mulR < 1 && !first.count("sprites"));
        mark("square", squareShown());
        mark("squareGone", first.count("square") && !squareShown());
        mark("loaded", Main::bmpEneWork.empty());
        mark("sprites", ThreadBtl::sprEnes[1][2]->isAlive());
        mark("message", msg().find("appeared!") != std::string::npos);
        mark("music", Main::nowBgm == 4);
    }
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first["sound"], first["fadeout"]);
    EXPECT_EQ(first["sound"], first["square"]);
    EXPECT_EQ(first["squareGone"] - first["square"], 21);  // 20 updates of the half-second tween
    EXPECT_GT(first["loaded"], first["squareGone"]);
    EXPECT_GT(first["sprites"], first["loaded"]);
    EXPECT_EQ(first["message"], first["sprites"]);
    EXPECT_EQ(first["music"], first["sprites"]);
    EXPECT_EQ(Main::getMonsBDW(Main::getMonsBitmapData(3)) > 0, true);
    EXPECT_NE(Main::getMonsBitmapData(3), Main::getBitmapData(Main::NO_IMG_NONE));
}

TEST_F(ThreadBtlStartTest, FriendBattleAgainstTwoCompanions) {
    Main::setFlg(410, true);
    ThreadFriend::isBtl = true;
    ThreadNet::aiteNm = "Rival";
    for (int job : {1, 2}) {
        Pal& p = ThreadNet::aitePts[static_cast<size_t>(ThreadNet::aiteSuuPt++)];
        p.init(job, "R" + std::to_string(job), true);
        p.setLv(8);
    }
    const int before = Main::getVal(147);
    auto t = std::make_shared<ThreadBtl>();
    t->init(ThreadBtl::NO_GROUP_FRIEND, 25, false);
    EXPECT_FALSE(t->isRec);
    EXPECT_EQ(Main::getVal(147), before);
    EXPECT_EQ(t->eneItem, -1);
    SceneEvent::snBtl->init(t);
    SceneEvent::snBtl->start();
    fd->frame(60);
    EXPECT_EQ(msg(), "Rival challenges you!");
    EXPECT_TRUE(map->getLayer()->isAlive());  // the field stays under the battle
    EXPECT_TRUE(ThreadBtl::sprEnes[1][0]->isAlive());
    EXPECT_TRUE(ThreadBtl::sprEnes[1][1]->isAlive());
    EXPECT_FALSE(ThreadBtl::sprEnes[1][2]->isAlive());  // row 255 lists four enemies
    EXPECT_EQ(Battler::getMember(1, 1).nm, "R2");
}

TEST_F(ThreadBtlStartTest, AnUncachedPictureShowsThePlaceholder) {
    Main::initBmpEne(Main::SUU_BMP_ENE);  // nothing cached; the loader is not run here
    Main::setBitmapData(Main::NO_IMG_NONE, pic(20, 20, 0xFF123456u));
    auto t = std::make_shared<ThreadBtl>();
    t->init(0, 16, true);
    t->setSprs();
    const LayerMonster& s = *ThreadBtl::sprEnes[1][0];
    EXPECT_EQ(s.getImgSrc(), Main::getBitmapData(Main::NO_IMG_NONE));
    EXPECT_EQ(std::pair(s.getWidth(), s.getHeight()), std::pair(20, 20));
}

}  // namespace
}  // namespace orv
