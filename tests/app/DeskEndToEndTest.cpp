// The game on a desk, in the whole app run from its first frame on the headless host and in the SDL
// window on the dummy video driver: what resizing the window, the keyboard and the focus do to a
// waiting event.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Bamen.h"
#include "ByteArray.h"
#include "Game.h"
#include "Main.h"
#include "Script.h"
#include "Services.h"
#include "TextField.h"
#include "layer/LayerMsg.h"
#include "pad/MvSoft.h"
#include "pad/PadArt.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "sdl/SdlSound.h"
#include "srt/ScrAsm.h"
#include "support/BuiltScript.h"
#include "support/Desk.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using test::Desk;

struct DeskEvent : ::testing::TestWithParam<Desk::Kind> {
    std::unique_ptr<Desk> desk;
    std::unique_ptr<Script> root;

    void SetUp() override {
        desk = std::make_unique<Desk>(GetParam());
        ASSERT_TRUE(desk->toField()) << desk->stuckAt();
    }
    void TearDown() override {
        desk.reset();
        root.reset();
    }
    // Runs src as an event's root script, as the field starts one.
    void open(const std::string& src) {
        root = test::startEvent(src);
        ASSERT_NE(root, nullptr) << src;
    }
    static int val(int i) { return Main::eveSrt ? Main::eveSrt->getVal(i) : -999; }
    static bool messageWaits(const std::string& text) {
        return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() && SceneEvent::sprMsg &&
               SceneEvent::sprMsg->getMsg() == text;
    }
    static bool menuShown() { return SceneEvent::taskMenu.get() != nullptr; }
    // Drags the window through a few sizes, then lets time pass.
    void dragAround() {
        desk->resize(700, 900);
        desk->resize(1100, 700);
        desk->resize(480, 800);
        desk->frames(20);
    }
};

TEST_P(DeskEvent, ResizingTheWindowAnswersNothingThatWaitsAndATurnStillReleasesIt) {
    open(
        "SET_VAL 5 99\n"
        "SET_VAL 6 99\n"
        "TEXT \"Wait for me.\"\n"
        "MENU 5 \"Yes\" \"No\"\n"
        "SOFT \"Back\" \"\"\n"
        "MENU 6 \"One\" \"Two\" \"Three\"\n"
        "TEXT \"Done.\"\n");
    ASSERT_TRUE(desk->until([] { return messageWaits("Wait for me."); }));
    dragAround();
    EXPECT_TRUE(messageWaits("Wait for me.")) << "the message moved on by itself";
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_FALSE(menuShown());

    desk->press(plat::key::ENTER);
    ASSERT_TRUE(desk->until(menuShown));
    dragAround();
    EXPECT_TRUE(menuShown()) << "the question was answered by a resize";
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(val(5), 99);
    desk->press(plat::key::DOWN);
    desk->press(plat::key::ENTER);
    ASSERT_TRUE(desk->until([] { return val(5) == 1 && menuShown(); }));

    dragAround();
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(val(6), 99);
    // A real turn of the screen releases the pause, as it does for a scene that waited for it.
    EXPECT_EQ(desk->host().setMuki(2), 2);
    ASSERT_TRUE(desk->until([] { return val(6) != 99; }, 200));
    EXPECT_EQ(val(6), -1);
    EXPECT_TRUE(desk->until([] { return messageWaits("Done."); }));
}

INSTANTIATE_TEST_SUITE_P(Desks, DeskEvent, ::testing::Values(Desk::Kind::HEADLESS, Desk::Kind::WINDOW),
                         [](const auto& info) { return Desk::name(info.param); });

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A sound service whose device did not open: it names why and gives no sounds at all.
struct NoDevice : plat::Sound {
    plat::SoundClipPtr load(const std::string&) override { return nullptr; }
    plat::SoundClipPtr openStream(const std::string&) override { return nullptr; }
    void deliver() override {}
    std::string silentReason() const override { return "no audio device"; }
};

TEST(DeskSound, WithoutASoundDeviceTheTitlePlaysToTheFieldSilentlyWithSoundOn) {
    {
        NoDevice none;
        Desk desk(Desk::Kind::HEADLESS, &none);
        ASSERT_TRUE(desk.toField(true)) << desk.stuckAt();
        EXPECT_TRUE(Main::flgSound);
        EXPECT_EQ(Bamen::getNowScene(), SceneField::get());
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        plat::SdlSound sdl;
        EXPECT_NE(sdl.silentReason(), "");
        Desk desk(Desk::Kind::WINDOW, &sdl);
        ASSERT_TRUE(desk.toField(true)) << desk.stuckAt();
        EXPECT_TRUE(Main::flgSound);
        EXPECT_TRUE(Main::isSoundOn());  // the effects loaded, silent
        desk.frames(40);
        EXPECT_EQ(Bamen::getNowScene(), SceneField::get());
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(DeskKeys, EscapeAndBackspacePressTheSoftKeyThatBacksOutAndAOneFrameTapMovesAMenu) {
    Desk desk(Desk::Kind::HEADLESS);
    ASSERT_TRUE(desk.toField(false)) << desk.stuckAt();
    ASSERT_FALSE(desk.host().isBackActive());
    const std::string back = Game::getString("modoru"), quit = Game::getString("yameru");
    struct Case {
        std::string left, right;  // the soft-key labels shown with the menu
        int code;
        bool textFocus;  // a text box has the focus
        int want;        // the menu's answer: -1 left soft key, -2 right, 99 nothing
    };
    const Case cases[] = {
        {back, "", plat::key::BACK, false, -1},     {back, "", plat::key::BACKSPACE, false, -1},
        {"", quit, plat::key::BACK, false, -2},     {"", quit, plat::key::BACKSPACE, false, -2},
        {quit, "Next", plat::key::BACK, false, -1}, {"Next", back, plat::key::BACKSPACE, false, -2},
        {"Next", "", plat::key::BACK, false, 99},   {"Next", "", plat::key::BACKSPACE, false, 99},
        {back, "", plat::key::BACKSPACE, true, 99}, {back, "", plat::key::BACK, true, -1},
        {"", "", plat::key::F1, false, 99},
    };
    plat::TextField box(100, 20, 12);
    std::vector<std::unique_ptr<Script>> roots;
    for (const Case& c : cases) {
        const std::string what = "\"" + c.left + "\" \"" + c.right + "\" key " + std::to_string(c.code) +
                                 (c.textFocus ? " in a text box" : "");
        roots.push_back(test::startEvent("SET_VAL 5 99\nWAIT 1\nSOFT \"" + c.left + "\" \"" + c.right +
                                         "\"\nMENU 5 \"A\" \"B\" \"C\"\n"));
        ASSERT_NE(roots.back(), nullptr) << what;
        const Script* root = roots.back().get();
        ASSERT_TRUE(desk.until([] { return SceneEvent::taskMenu.get() != nullptr && Bamen::isPause(); }))
            << what;
        desk.frames(1);
        if (c.textFocus) {
            desk.stage().addChild(&box);
            desk.stage().setFocus(&box);
        }
        desk.press(c.code, 0);
        desk.frames(5);
        if (c.textFocus) {
            desk.stage().setFocus(nullptr);
            desk.stage().removeChild(&box);
        }
        EXPECT_EQ(root->getVal(5), c.want) << what;
        if (c.want == 99) {
            // Still waiting: a tap of Down shorter than a frame moves the cursor, Enter takes it.
            EXPECT_NE(SceneEvent::taskMenu.get(), nullptr) << what;
            desk.press(plat::key::DOWN, 0);
            desk.frames(1);
            desk.press(plat::key::ENTER, 0);
            ASSERT_TRUE(desk.until([] { return !Main::isEvent(); }, 100)) << what;
            EXPECT_EQ(root->getVal(5), 1) << what;
        }
        ASSERT_TRUE(desk.until([] { return !Main::isEvent() && SceneField::get()->getPhase() == 105; }))
            << what;
        desk.frames(2);
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_P(DeskEvent, LosingTheFocusLetsGoOfAHeldPointAndKeepsSoundSilentUntilItReturns) {
    // The mouse holds the pad's Down.
    double x, y;
    desk->padCentre(3, x, y);
    ASSERT_GE(x, 0);
    desk->mouse(0, x, y);
    desk->frames(2);
    ASSERT_TRUE(Game::aryKey[3]);
    desk->focus(false);
    desk->frames(2);
    EXPECT_FALSE(Game::aryKey[3]) << "the press outlived the focus";
    for (int b : desk->host().getBtns()) EXPECT_EQ(b, 0);

    // Game code asks for sound while the window is in the background.
    Main::setFlgSound(true);
    const size_t from = desk->sound().asks.size();
    const int music = Main::nowBgm == 0 ? 1 : 0;
    Main::playSe(0);
    Main::playBgm(music);
    desk->frames(5);
    for (const std::string& a : desk->sound().asksFrom(from))
        EXPECT_NE(a.rfind("start", 0), 0u) << a << " while unfocused";
    desk->focus(true);
    desk->frames(2);
    const std::string piece(Main::SOUND_FILE[static_cast<size_t>(Main::BGM_NO + music)]);
    EXPECT_EQ(desk->sound().starts(piece), 1) << "the music starts when the focus returns";
    // The released point stays released.
    desk->mouse(2, x, y);
    desk->frames(2);
    EXPECT_FALSE(Game::aryKey[3]);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The first and past-the-last rows of a label's drawn pixels, in its parent's units.
std::pair<double, double> inkRows(const plat::Label& l) {
    const plat::Bitmap* bm = l.bitmap();
    int top = -1, bottom = -1;
    for (int row = 0; bm && row < bm->height(); ++row)
        for (int col = 0; col < bm->width(); ++col)
            if ((bm->getPixel(col, row) >> 24) > 0x40) {
                if (top < 0) top = row;
                bottom = row + 1;
                break;
            }
    if (top < 0) return {l.y, l.y};
    return {l.y + top * l.scaleY, l.y + bottom * l.scaleY};
}

TEST_P(DeskEvent, TheSoftKeyButtonsNameTheirKeysInTheWindowOnly) {
    const bool window = GetParam() == Desk::Kind::WINDOW;
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Game::softs[static_cast<size_t>(i)], nullptr);
        MvSoft& b = *Game::softs[static_cast<size_t>(i)];
        EXPECT_EQ(b.getKeys().parent() == &b, window) << i;
        if (!window) continue;
        EXPECT_EQ(b.getKeys().text(), i == 0 ? "F1/Q" : "F2/E");
        // Inside the button, clear of its label's middle.
        const plat::Label& k = b.getKeys();
        EXPECT_LE(k.x + k.contentWidth(), pad::SOFT_W / 2.0) << i;
        EXPECT_LE(k.y + k.contentHeight(), pad::SOFT_H / 2.0) << i;
        // The label's ink stays inside the button and above the caption's ink; the boxes keep a
        // margin for accents and descenders, so they may overlap where nothing is drawn.
        const plat::Label& t = b.getTxt();
        const auto [tTop, tBottom] = inkRows(t);
        const auto [kTop, kBottom] = inkRows(k);
        EXPECT_GE(kTop, tBottom) << i;
        EXPECT_GE(tTop, -pad::SOFT_H / 2.0) << i;
        EXPECT_LE(kBottom, pad::SOFT_H / 2.0) << i;
    }
    plat::Bitmap all(desk->stage().stageWidth(), desk->stage().stageHeight(), 0xFF000000u);
    plat::renderTree(desk->stage(), all);
    EXPECT_FALSE(test::writePng(all, "desk-pad-" + Desk::name(GetParam()) + ".png").empty());
}

}  // namespace
}  // namespace orv
