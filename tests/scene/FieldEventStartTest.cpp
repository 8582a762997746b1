// Events set off on the field of the sample game, on characters added to the world map: which layer's
// character a tile's test picks, a script that ends inside the start, a talk that pauses the field,
// the banners, and the landing refused while an event runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "Bamen.h"
#include "ByteArray.h"
#include "EvePtn.h"
#include "Event.h"
#include "Main.h"
#include "Map.h"
#include "Script.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "srt/ScrAsm.h"
#include "support/FieldPlay.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using test::FieldPlay;

constexpr int FLG_STEP = 900;
constexpr const char* HELLO = "Fine weather for a walk.";
constexpr int KEY_OF_DIR[4]{test::KEY_UP, test::KEY_RIGHT, test::KEY_DOWN, test::KEY_LEFT};

EvePtn::Bytes bytes(const std::string& src) {
    return std::make_shared<const plat::ByteArray>(
        ScrAsm::assemble(src, "fixture", [](const std::string&) { return std::nullopt; }));
}

struct FieldEventStart : ::testing::Test {
    FieldPlay play;
    EvePtn::Bytes flagOnly = bytes("    FLG_ON 900\n");
    EvePtn::Bytes talk = bytes(std::string("    TEXT \"") + HELLO + "\"\n");

    void SetUp() override {
        play.newGame();
        // Out of the cottage's door onto the world map, whose name banner comes up.
        play.placeAt(5, 16, 12, 2);
        play.start(4);
        play.tap(test::KEY_DOWN);
        for (int i = 0; i < 60 && (Main::nowMap != 0 || FieldPlay::phase() != 105); ++i) play.frame();
        ASSERT_EQ(Main::nowMap, 0);
        ASSERT_NE(ctrl(), nullptr);
        play.driver().host().traces.clear();
        ASSERT_FALSE(Main::isEvent());
    }
    static Map& map() { return *SceneField::getMap(); }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    // Event (sou, no) on (x, y) with one page: a visible character unless it may be walked over.
    static TaskChar* put(int sou, int no, int x, int y, bool tooru, EvePtn::Bytes srt) {
        map().setEve(sou, no, x, y);
        map().setEvePtn(sou, no, 0, tooru, tooru ? -1 : 8, 0, 0, 24, 32, 2, false, 0, 0, 0, 0, 0,
                        std::move(srt));
        map().updateAllEvent();
        return map().getChr(sou, no);
    }
    static std::pair<int, int> ahead(int d, int k) {
        return {ctrl()->getMapX() + Game::DIR[static_cast<size_t>(d)][0] * k,
                ctrl()->getMapY() + Game::DIR[static_cast<size_t>(d)][1] * k};
    }
    int count(const std::string& line) {
        const auto& t = play.driver().host().traces;
        return static_cast<int>(std::count(t.begin(), t.end(), line));
    }
    static bool showing(const std::string& text) {
        return Main::isEvent() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() &&
               SceneEvent::sprMsg->getMsg() == text;
    }
};

// The layers from 3 down to 0, a character without script passed over, and the asking character
// itself passed over. The scripts end inside the start, so each test returns false and leaves the
// event's character behind.
TEST_F(FieldEventStart, TheHighestLayerWithAScriptWins) {
    struct Who {
        int sou;
        bool script;
    };
    struct Case {
        const char* what;
        std::vector<Who> chars;
        int asker;   // index into chars asking instead of the walker, -1 the walker
        int winner;  // index into chars, -1 none
    };
    const Case cases[] = {
        {"layer 2 over a layer-0 event without script", {{0, false}, {2, true}}, -1, 1},
        {"layer 3 over layer 2", {{2, true}, {3, true}}, -1, 1},
        {"a layer-3 character without script does not end the scan", {{3, false}, {1, true}}, -1, 1},
        {"the asking character is passed over", {{2, true}, {0, true}}, 0, 1},
        {"nobody with a script", {{0, false}, {3, false}}, -1, -1},
    };
    int no = 40, x = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TaskChar*> chrs;
        for (const Who& w : c.chars) {
            chrs.push_back(put(w.sou, no++, x, 5, true, w.script ? flagOnly : nullptr));
            ASSERT_NE(chrs.back(), nullptr);
        }
        TaskChar* asker = c.asker < 0 ? ctrl() : chrs[static_cast<size_t>(c.asker)];
        Main::eveChr = Main::eveAite = nullptr;
        EXPECT_FALSE(Main::checkAndStartEvent(&map(), x, 5, asker, 0));
        EXPECT_FALSE(Main::isEvent());
        EXPECT_EQ(Main::eveChr, c.winner < 0 ? nullptr : chrs[static_cast<size_t>(c.winner)]);
        EXPECT_EQ(Main::eveAite, c.winner < 0 ? nullptr : asker);
        x += 2;
    }
    EXPECT_EQ(play.driver().escaped(), std::vector<std::string>{});
}

// A flag-only step-on tile: the flag set inside the walker's step, no event scene, and the key
// still held moves the walker on at once.
TEST_F(FieldEventStart, AFlagOnlyStepOnTileRunsInsideTheStep) {
    const int d = FieldPlay::freeDir();
    ASSERT_GE(d, 0);
    const auto [tx, ty] = ahead(d, 1);
    const auto next = ahead(d, 2);
    put(1, 40, tx, ty, true, flagOnly);
    ASSERT_FALSE(Main::getFlg(FLG_STEP));
    play.driver().key(KEY_OF_DIR[d], true);
    int landed = -1;
    bool moved = false;
    for (int f = 0; f < 60 && !moved; ++f) {
        play.frame();
        EXPECT_FALSE(Main::isEvent()) << f;
        EXPECT_EQ(Bamen::getNowScene(), SceneField::get()) << f;
        const auto at = std::pair(ctrl()->getMapX(), ctrl()->getMapY());
        if (landed < 0 && Main::getFlg(FLG_STEP)) {
            landed = f;
            // Still on the tile, or already stepping on in the frame of the landing.
            EXPECT_TRUE(at == std::pair(tx, ty) || at == next);
        }
        if (landed >= 0 && at == next) {
            moved = true;
            EXPECT_LE(f - landed, 1);
        }
    }
    play.driver().key(KEY_OF_DIR[d], false);
    EXPECT_GE(landed, 0);
    EXPECT_TRUE(moved);
    EXPECT_EQ(count("<Main#step1> OK"), 0);
    EXPECT_EQ(Main::eveChr, map().getChr(1, 40));
}

// A layer-2 talker over a layer-0 event without script, bumped into by key: its message, the field
// paused until Enter; a landing asked meanwhile is refused, its trace line first.
TEST_F(FieldEventStart, ATalkerOverAScriptlessEventPausesTheFieldUntilEnter) {
    const int d = FieldPlay::freeDir();
    ASSERT_GE(d, 0);
    const auto [tx, ty] = ahead(d, 1);
    put(0, 40, tx, ty, true, nullptr);
    TaskChar* talker = put(2, 40, tx, ty, false, talk);
    ASSERT_NE(talker, nullptr);
    const auto from = std::pair(ctrl()->getMapX(), ctrl()->getMapY());
    play.driver().key(KEY_OF_DIR[d], true);
    for (int i = 0; i < 60 && !Main::isEvent(); ++i) play.frame();
    ASSERT_TRUE(Main::isEvent());
    // The page's byte script took the map-name banner down.
    ASSERT_NE(SceneField::getMsgMapNm(), nullptr);
    EXPECT_FALSE(SceneField::getMsgMapNm()->isAlive());
    EXPECT_EQ(Main::eveChr, talker);
    EXPECT_EQ(Main::eveAite, ctrl());
    EXPECT_EQ(count("<Main#step1> OK"), 1);
    // Paused: the key still held moves nobody while the message waits.
    for (int i = 0; i < 100 && !showing(HELLO); ++i) play.frame();
    ASSERT_TRUE(showing(HELLO));
    play.frame(20);
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(std::pair(ctrl()->getMapX(), ctrl()->getMapY()), from);
    play.driver().key(KEY_OF_DIR[d], false);

    const size_t before = play.driver().host().traces.size();
    EXPECT_FALSE(Main::checkLanding(&map(), from.first, from.second, ctrl(), 0, 0));
    const auto& tr = play.driver().host().traces;
    ASSERT_GT(tr.size(), before);
    EXPECT_EQ(tr[before], "Main#checkLanding isEvent=true");
    EXPECT_EQ(Main::eveChr, talker);

    play.frame(5);
    play.tap(test::KEY_ENTER);
    for (int i = 0; i < 60 && Main::isEvent(); ++i) play.frame();
    EXPECT_FALSE(Main::isEvent());
    EXPECT_EQ(Bamen::getNowScene(), SceneField::get());
    EXPECT_EQ(FieldPlay::phase(), 105);  // waiting for keys again
}

// A random walker that the talk turns to a page without own movement (patterns from 2 on) stays
// where it stands after the event; turned to another random-walk page it walks on.
TEST_F(FieldEventStart, AfterATalkThePageOwnMovementHolds) {
    const int d = FieldPlay::freeDir();
    ASSERT_GE(d, 0);
    const auto [tx, ty] = ahead(d, 1);
    int no = 41;
    for (int ptnIdou : {2, 5, 1}) {
        const int flg = 900 + no;
        // Page 0 walks at random after a long first pause, until the talk sets the flag.
        map().setEve(2, no, tx, ty);
        map().setEvePtn(2, no, 0, false, 8, 0, 0, 24, 32, 2, false, 0, 0, 1, 2, 30,
                        bytes("    FLG_ON " + std::to_string(flg) + "\n    TEXT \"" + HELLO + "\"\n"));
        map().addEveJouken(2, no, 0, 3, flg, 0);
        map().setEvePtn(2, no, 1, false, 8, 0, 0, 24, 32, 2, false, 0, 0, ptnIdou, 2, 0, talk);
        map().updateAllEvent();
        TaskChar* talker = map().getChr(2, no++);
        ASSERT_NE(talker, nullptr);
        play.tap(KEY_OF_DIR[d]);
        for (int i = 0; i < 100 && !showing(HELLO); ++i) play.frame();
        ASSERT_TRUE(showing(HELLO)) << ptnIdou;
        play.tap(test::KEY_ENTER);
        for (int i = 0; i < 60 && Main::isEvent(); ++i) play.frame();
        ASSERT_FALSE(Main::isEvent());
        ASSERT_EQ(talker->getPtnNo(), 1);
        bool moved = false;
        for (int i = 0; i < 300 && !moved; ++i) {
            play.frame();
            moved = talker->getMapX() != tx || talker->getMapY() != ty;
        }
        EXPECT_EQ(moved, ptnIdou == 1) << ptnIdou;
        talker->stop();
    }
}

// A generated floor's built script leaves the map-name banner up.
TEST_F(FieldEventStart, ABuiltScriptLeavesTheBannersUp) {
    ASSERT_NE(SceneField::getMsgMapNm(), nullptr);
    ASSERT_TRUE(SceneField::getMsgMapNm()->isAlive());
    plat::ByteArray bin = *talk;
    Script built(10, 10, 10);
    ASSERT_TRUE(built.setByData(bin));
    TaskChar* c = put(2, 40, 7, 5, false, nullptr);
    ASSERT_NE(c, nullptr);
    map().getEvent(2, 40)->getOwnPtn(0)->setSrt2(&built);
    ASSERT_EQ(c->getSrt(), nullptr);
    ASSERT_EQ(c->getSrt2(), &built);
    EXPECT_TRUE(Main::checkAndStartEvent(&map(), 7, 5, ctrl(), 0));
    EXPECT_EQ(Main::eveSrt, &built);
    EXPECT_EQ(Main::eveChr, c);
    play.frame(5);
    EXPECT_TRUE(SceneField::getMsgMapNm()->isAlive());
    for (int i = 0; i < 100 && !showing(HELLO); ++i) play.frame();
    ASSERT_TRUE(showing(HELLO));
    play.tap(test::KEY_ENTER);
    for (int i = 0; i < 10 && Main::isEvent(); ++i) play.frame();
    EXPECT_FALSE(Main::isEvent());
    map().getEvent(2, 40)->getOwnPtn(0)->setSrt2(nullptr);
}

TEST_F(FieldEventStart, ALandingWithoutAnEventTracesItsTestFirst) {
    // A character stands on the tile: nothing starts.
    put(2, 40, 11, 5, false, talk);
    const size_t before = play.driver().host().traces.size();
    EXPECT_FALSE(Main::checkLanding(&map(), 11, 5, ctrl(), 0, 0));
    const auto& tr = play.driver().host().traces;
    ASSERT_GT(tr.size(), before);
    EXPECT_EQ(tr[before], "Main#checkLanding isEvent=false");
    EXPECT_FALSE(Main::isEvent());
    EXPECT_TRUE(Main::step1());  // no event to run
}

}  // namespace
}  // namespace orv
