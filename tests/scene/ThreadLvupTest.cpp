// The level-up sequence on the real frame and the sample tables: shown texts and gains, the quiet
// form, and the question which magic to forget, answered with key presses.
#include "scene/ThreadLvup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "support/FrameDriver.h"
#include "support/MsgOnScreen.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

enum Key { ENTER = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4 };
constexpr int JOB = 5;
// The sample growth curve of the play state: level L needs 10 (L - 1)^2 experience.
int expOf(int lv) {
    return 10 * (lv - 1) * (lv - 1);
}

class Lvup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        fd = std::make_unique<test::FrameDriver>();
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        test::loadPlayState();
    }
    void TearDown() override {
        Main::clearData();
        fd.reset();
    }
    // A companion at lv with magic m learned at level l for each pair, in slot order.
    Pal& companion(int lv, int exp, std::vector<std::pair<int, int>> mgcs) {
        Pal& p = test::joinPal(0, JOB, lv);
        p.exp = exp;
        p.mgcs.fill(-1);
        p.mgcLvs.fill(0);
        for (size_t i = 0; i < mgcs.size(); ++i) p.setMgc(static_cast<int>(i), mgcs[i].first, mgcs[i].second);
        return p;
    }
    std::shared_ptr<ThreadLvup> start(bool view) {
        auto t = std::make_shared<ThreadLvup>();
        t->init(0, view);
        host = std::make_unique<SceneThread>();
        host->init(t);
        host->start();
        fd->frame(3);
        return t;
    }
    // The message on screen, "" when the window is closed.
    static std::string msg() {
        const auto& w = SceneEvent::sprWin;
        return w && w->isAlive() && SceneEvent::sprMsg ? SceneEvent::sprMsg->getMsg() : "";
    }
    // Presses Enter until the message changes or the window closes.
    void advance() {
        const std::string was = msg();
        // The thread takes the wake-up a few frames after the key; a second press too soon would go
        // to whatever opens next.
        for (int i = 0; i < 20 && msg() == was; ++i) {
            fd->tap(ENTER);
            fd->frame(3);
        }
        fd->frame(3);
    }
    bool onList(const std::unique_ptr<Layer>& l) const { return l && l->isAlive(); }
    std::unique_ptr<test::FrameDriver> fd;
    std::unique_ptr<SceneThread> host;
};

TEST_F(Lvup, TwoLevelsAtOnceShowOneTextThePanelAndEveryMagicLearned) {
    Pal& p = companion(10, expOf(12) + 5, {{1, 1}, {2, 11}, {3, 12}, {4, 13}});
    const auto old = p.sts;
    auto t = start(true);
    EXPECT_EQ(p.getLv(), 12);
    EXPECT_EQ(ThreadLvup::svLv, 10);
    for (int i = 0; i < Main::SUU_STS; ++i)
        EXPECT_EQ(ThreadLvup::ups[size_t(i)], p.sts[size_t(i)] - old[size_t(i)]) << i;
    EXPECT_GT(ThreadLvup::ups[0], 0) << "the sample curve grows max HP over two levels";
    EXPECT_EQ(msg(), Game::getString("lvup", {"P0", 12}));
    ASSERT_TRUE(onList(Main::spr));
    EXPECT_EQ(Main::spr->getCd(), ThreadLvup::CD_PANEL);
    EXPECT_EQ(Main::noPalPaint, 0);

    advance();
    // Each spell learned on a line of its own, on the screen.
    const std::string first = Game::getString("oboeta", {Main::NM_MGC[2]}),
                      second = Game::getString("oboeta", {Main::NM_MGC[3]});
    EXPECT_EQ(msg().find(first), 0u);
    for (int i = 0; i < 400 && !(SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown()); ++i)
        fd->frame();
    const auto lines = test::msgLines(fd->game().getGrp()->getBitmapData(), *SceneEvent::sprMsg);
    ASSERT_EQ(lines.size(), 2u) << msg();
    EXPECT_TRUE(test::lineIs(lines[0], *SceneEvent::sprMsg, fd->game().getGrp(), first));
    EXPECT_TRUE(test::lineIs(lines[1], *SceneEvent::sprMsg, fd->game().getGrp(), second));
    advance();
    EXPECT_TRUE(t->isEnded());
    EXPECT_EQ(msg(), "");
    EXPECT_FALSE(onList(Main::spr)) << "the gains panel goes with the sequence";
    EXPECT_NE(Bamen::getNowScene(), host.get());

    // The queued growth is the growth of the pure max HP.
    p.setHp(1);
    p.zouHpMp();
    EXPECT_EQ(p.getHp(), std::min(1 + ThreadLvup::ups[0], p.getSts(Main::STS_MHP)));
}

TEST_F(Lvup, TheTopLevelEndsWithItsText) {
    companion(97, expOf(99) + 1, {});
    auto t = start(true);
    advance();
    EXPECT_EQ(msg(), Game::getString("lvmax2"));
    EXPECT_FALSE(ThreadLvup::checkUp(*Main::getPal(0)));
    advance();
    EXPECT_TRUE(t->isEnded());
}

TEST_F(Lvup, QuietRaiseShowsNothingAndEndsAtOnce) {
    Pal& p = companion(10, expOf(11), {{1, 1}, {2, 11}});
    auto t = start(false);
    EXPECT_TRUE(t->isEnded()) << "within the first thread steps";
    EXPECT_EQ(p.getLv(), 11);
    EXPECT_EQ(msg(), "");
}

TEST_F(Lvup, TwentyFirstMagicAsksWhichToForgetAndBackForgetsNothing) {
    std::vector<std::pair<int, int>> known;
    for (int m = 10; m < 30; ++m) known.push_back({m, 1 + (m % 5)});
    known.push_back({40, 11});
    Pal& p = companion(10, expOf(11), known);
    auto t = start(false);
    EXPECT_EQ(msg(), Game::getString("ngoboe0", {20})) << "the quiet form still asks";
    advance();
    EXPECT_EQ(msg(), Game::getString("ngoboe1", {1}));
    EXPECT_FALSE(onList(Main::spr)) << "the gains panel goes before the question";
    advance();

    // The list: 21 names in two columns, the detail panel on the magic under the cursor.
    ASSERT_TRUE(onList(Main::sprItem));
    EXPECT_EQ(Main::sprItem->getCd(), ThreadLvup::CD_DETAIL);
    EXPECT_EQ(Main::noItmPaint, 10);
    fd->tap(RIGHT);
    EXPECT_EQ(Main::noItmPaint, 11);
    fd->tap(ENTER);
    fd->frame(3);
    EXPECT_EQ(p.getSuuMgc(), 21);

    // "Back" is under the cursor first: the list again, nothing forgotten.
    fd->tap(ENTER);
    fd->frame(3);
    EXPECT_EQ(p.getSuuMgc(), 21);
    EXPECT_FALSE(t->isEnded());
    fd->tap(DOWN);
    fd->tap(ENTER);
    fd->frame(3);
    EXPECT_EQ(Main::noItmPaint, 13) << "down moves a row of two";
    fd->tap(UP);
    fd->tap(ENTER);
    fd->frame(3);
    EXPECT_EQ(msg(), Game::getString("wasureta", {Main::NM_MGC[13]}));
    advance();
    EXPECT_TRUE(t->isEnded());
    EXPECT_EQ(p.getSuuMgc(), 20);
    EXPECT_FALSE(p.inMgc(13));
    EXPECT_EQ(p.mgcs[3], 14) << "the later entries move up";
    EXPECT_EQ(p.mgcs[19], 40);
    EXPECT_FALSE(onList(Main::sprItem));
    EXPECT_EQ(Bamen::getNowScene(), nullptr);
}

}  // namespace
}  // namespace orv
