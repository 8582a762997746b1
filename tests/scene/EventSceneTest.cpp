// The event scene over the real field on the sample game: the script stack with called scripts and
// its depth limit, screens opened by commands, the choice menu, the message window's geometry with
// and without a face, and the message commands.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"
#include "srt/ScrCmndText.h"
#include "support/FieldPlay.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

// A command of the test's own: runs fn, yields when fn says so.
struct Do : ScrCmnd {
    std::function<bool(ScrCmnd&)> fn;
    Do(Script* s, std::function<bool(ScrCmnd&)> f) : ScrCmnd(s), fn(std::move(f)) {}
    bool doStep() override { return fn(*this); }
};

// A screen that ends in its first frame with its result.
struct Other : Bamen {
    ORV_CLASS(Other)
    int res = 0;
    int ran = 0;
    bool update() override {
        ++ran;
        setResult(res);
        stop();
        return true;
    }
};

struct EventScene : ::testing::Test {
    FieldPlay play;
    std::vector<std::unique_ptr<Script>> built;

    void SetUp() override {
        play.newGame();
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
        installSysPicture();  // a window skin to draw the window with
    }
    Map& map() { return *SceneField::getMap(); }
    Script& script() { return *built.emplace_back(std::make_unique<Script>(10, 10, 10)); }
    static void add(Script& s, std::function<bool(ScrCmnd&)> fn) {
        s.addScrCmnd(std::make_unique<Do>(&s, std::move(fn)));
    }
    static void addText(Script& s, const std::string& t) {
        auto c = std::make_unique<ScrCmndText>(&s);
        c->make(0, 1);
        c->setStr(0, t);
        s.addScrCmnd(std::move(c));
    }
    // Event (3, no) at a corner of the map with byte script src.
    void pageScript(int no, const std::string& src) {
        map().setEve(3, no, 1, 1);
        auto bytes = std::make_shared<const plat::ByteArray>(ScrAsm::assemble(src, "fixture", nullptr));
        map().setEvePtn(3, no, 0, true, -1, 0, 0, 16, 16, 0, false, 0, 0, 0, 0, 0, bytes);
        map().updateAllEvent();
    }
    // Starts root as the field starts an event: its first slice at once.
    bool startFromField(Script& root) {
        Main::startEventSrt(&root, nullptr, SceneField::chrControl, &map());
        return Main::step1();
    }
    void untilWalking() {
        for (int i = 0; i < 300 && !(FieldPlay::phase() == 105 && !Main::isEvent()); ++i) {
            if (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
                play.tap(KEY_ENTER);
            else
                play.frame();
        }
        EXPECT_FALSE(Main::isEvent());
        EXPECT_EQ(FieldPlay::phase(), 105);
        EXPECT_EQ(Main::suuSrt, 0);
    }
};

TEST_F(EventScene, ACalledScriptRunsBeforeItsEndedCallerAtEveryStart) {
    pageScript(0, "SET_VAL 0 5");
    for (bool fromField : {true, false}) {
        Script& root = script();
        add(root, [this](ScrCmnd&) { return !map().startScriptSrt(3, 0); });
        if (fromField) {
            // step1: the root ended, the called script above it stays and the event scene runs it.
            EXPECT_TRUE(startFromField(root));
            EXPECT_TRUE(Main::isEvent());
            EXPECT_EQ(Main::suuSrt, 2);
        } else {
            // The event scene's own run: a text first, then the call and the end.
            Script& r2 = script();
            addText(r2, "One moment.");
            add(r2, [this](ScrCmnd&) { return !map().startScriptSrt(3, 0); });
            EXPECT_TRUE(startFromField(r2));
        }
        untilWalking();
        EXPECT_EQ(Main::srtObjs[1]->getVal(0), 5) << fromField;
        Main::srtObjs[1]->init();
    }
}

TEST_F(EventScene, ANinthNestedScriptIsIgnoredAndTheCallerGoesOn) {
    pageScript(0, "CALC_VAL_ADD 0 1");
    Script& root = script();
    std::vector<bool> pushed;
    for (int i = 0; i < 8; ++i)
        add(root, [&](ScrCmnd&) {
            const int before = Main::suuSrt;
            map().startScriptSrt(3, 0);
            pushed.push_back(Main::suuSrt > before);
            return false;
        });
    add(root, [](ScrCmnd& c) {
        c.getScript()->setVal(9, Main::suuSrt);
        return false;
    });
    addText(root, "Still here.");
    EXPECT_TRUE(startFromField(root));
    EXPECT_EQ(pushed, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    EXPECT_EQ(root.getVal(9), 8);
    untilWalking();
    for (int d = 1; d < 8; ++d) EXPECT_EQ(Main::srtObjs[static_cast<size_t>(d)]->getVal(0), 1) << d;
}

TEST_F(EventScene, AScreenOpenedByTheFirstCommandHandsItsResultToTheRootScript) {
    Other first, second;
    first.res = 7;
    second.res = 8;
    Script& root = script();
    auto open = [](Other& sn, int slot) {
        return [&sn, slot](ScrCmnd& c) {
            c.make(2, 0);
            c.setArg(0, 3);
            c.setArg(1, 4);
            sn.start();
            SceneEvent::startOther(&c, &sn, slot);
            return true;
        };
    };
    add(root, open(first, 0));
    add(root, open(second, 1));
    // The event scene goes below the first screen, unpaused, waiting in phase 200.
    EXPECT_TRUE(startFromField(root));
    EXPECT_EQ(Bamen::getNowScene(), &first);
    EXPECT_FALSE(Bamen::isPause());
    Bamen* below = Bamen::getScene(Bamen::getSuuNow() - 2);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->getPhase(), 200);
    untilWalking();
    EXPECT_EQ(first.ran, 1);
    EXPECT_EQ(second.ran, 1);
    EXPECT_EQ(root.getVal(3), 7);
    EXPECT_EQ(root.getVal(4), 8);
    EXPECT_FALSE(SceneEvent::isOtherScene());
    // With no command nothing is pending.
    SceneEvent::startOther(nullptr, &first);
    EXPECT_FALSE(SceneEvent::isOtherScene());
}

TEST_F(EventScene, TheChoiceMenuPagesAndItsChoiceGoesToTheRootScript) {
    struct Case {
        int texts, rows, height;
    };
    for (const Case k : {Case{3, 3, 65}, Case{12, 8, 160}}) {
        Script& root = script();
        Script& called = script();
        add(called, [&](ScrCmnd& c) {
            c.make(1, k.texts);
            c.setArg(0, 5);
            for (int i = 0; i < k.texts; ++i) c.setStr(i, "Choice " + std::to_string(i));
            SceneEvent::startMenu(&c);
            return true;
        });
        add(root, [&](ScrCmnd&) {
            Main::startSrt(&called);
            return false;
        });
        addText(root, "Choose.");
        EXPECT_TRUE(startFromField(root));
        for (int i = 0; i < 200 && !SceneEvent::taskMenu; ++i) {
            if (SceneEvent::taskMsg->isCursorShown())
                play.tap(KEY_ENTER);
            else
                play.frame();
        }
        ASSERT_NE(SceneEvent::taskMenu.get(), nullptr);
        const LayerMenuText& m = *SceneEvent::sprMenu;
        EXPECT_EQ(std::tuple(m.getX(), m.getY(), m.getWidth(), m.getHeight()),
                  std::tuple(0, 0, 240, k.height));
        EXPECT_EQ(SceneEvent::taskMenu->getSuuPageRow(), 8);
        EXPECT_EQ(m.getSuuMoji(), k.texts);
        // Down to the last row: with 12 the list pages.
        for (int i = 0; i < k.texts - 1; ++i) play.tap(KEY_DOWN);
        EXPECT_EQ(SceneEvent::taskMenu->getNowTop(), k.texts - k.rows);
        play.tap(KEY_ENTER);
        untilWalking();
        EXPECT_EQ(root.getVal(5), k.texts - 1);
        EXPECT_EQ(called.countVals(), 0u);
        EXPECT_EQ(SceneEvent::taskMenu.get(), nullptr);
    }
}

TEST_F(EventScene, TheTextSitsBesideTheFaceAndTheFaceOutlivesTheWindow) {
    struct Case {
        int pos;  // -1 no face
        int textX, textW, faceX;
    };
    for (const Case k : {Case{-1, 6, 228, 0}, Case{0, 56, 178, 6}, Case{1, 6, 178, 186}}) {
        if (k.pos >= 0) SceneEvent::startFace(3, k.pos, true);
        SceneEvent::startText("A line that is long enough to wrap at the edge of its area, and then some.");
        const LayerMsg& m = *SceneEvent::sprMsg;
        EXPECT_EQ(std::tuple(m.getX(), m.getY(), m.getWidth(), m.getHeight()),
                  std::tuple(k.textX, 166, k.textW, 68))
            << k.pos;
        EXPECT_EQ(SceneEvent::isFaceShown(), k.pos >= 0);
        if (k.pos >= 0) {
            const LayerImg& f = *SceneEvent::sprFace;
            EXPECT_EQ(std::tuple(f.getX(), f.getY(), f.getWidth(), f.getHeight()),
                      std::tuple(k.faceX, 16, 48, 48));
            EXPECT_EQ(f.getImgSrc(), Main::getBitmapData(SceneEvent::NO_IMG_FACE));
            EXPECT_EQ(f.getPosSrcX(), 0);
        }
        play.frame(40);
        if (k.pos == 0) {
            EXPECT_FALSE(writePng(play.screen(), "event_face_left.png").empty());
            // Closed and opened again: the face is back beside the next text.
            SceneEvent::stopText();
            play.frame();
            SceneEvent::startText("Again.");
            EXPECT_TRUE(SceneEvent::isFaceShown());
            EXPECT_EQ(SceneEvent::sprMsg->getX(), 56);
        }
        SceneEvent::stopText();
        SceneEvent::stopFace();
        Bamen::setPause(false);
    }
}

TEST_F(EventScene, MessageCommands) {
    const std::string found12 = Game::getString("teniire", {"12"});
    EXPECT_EQ(ScrCmndText::resolve("teniire12"), found12);
    EXPECT_NE(found12, "teniire12");
    EXPECT_EQ(ScrCmndText::resolve("teniirebox"), Game::getString("teniire", {"box"}));
    EXPECT_EQ(ScrCmndText::resolve("Teniire2"), "Teniire2");
    // The face commands around a text, an empty text that closes the window without waiting, a
    // 2,000-character text that pages, and the item-found form followed by letters.
    Script& root = script();
    ScrAsm::TextOf none = [](const std::string&) { return std::nullopt; };
    plat::ByteArray bin =
        ScrAsm::assemble("FACE 2 0 1\nTEXT \"With a face.\"\nFACE_OFF\nTEXT \"\"", "fixture", none);
    ASSERT_TRUE(root.setByData(bin));
    add(root, [](ScrCmnd& c) {
        c.getScript()->setVal(1, SceneEvent::sprWin->isAlive() ? 1 : 2);
        return false;
    });
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "Ten chars ";
    addText(root, longText);
    addText(root, "teniirebox");
    std::vector<std::string> shown;
    std::vector<bool> faces;
    EXPECT_TRUE(startFromField(root));
    int pages = 0;
    for (int i = 0; i < 3000 && Main::isEvent(); ++i) {
        if (SceneEvent::taskMsg->isCursorShown()) {
            if (shown.empty() || shown.back() != SceneEvent::sprMsg->getMsg()) {
                shown.push_back(SceneEvent::sprMsg->getMsg());
                faces.push_back(SceneEvent::isFaceShown());
            }
            pages += shown.back() == longText;
            play.tap(KEY_ENTER);
        } else {
            play.frame();
        }
    }
    EXPECT_FALSE(Main::isEvent());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "With a face.");
    EXPECT_EQ(faces, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(root.getVal(1), 2);  // the empty text had closed the window
    EXPECT_GT(pages, 5);
    // The markup reads the letters as item 0.
    EXPECT_EQ(shown[2], "You found " + Main::NM_ITM[0] + "!");
    EXPECT_FALSE(SceneEvent::sprWin->isAlive());
}

}  // namespace
}  // namespace orv
