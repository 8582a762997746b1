// The host object end to end on the headless platform: the start-up timeline, the lifecycle, the
// back key, pad touch routing from fingers, the mouse and the keyboard, links and the clipboard.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Ads.h"
#include "AppHost.h"
#include "Bamen.h"
#include "Game.h"
#include "ListenerInput.h"
#include "Main.h"
#include "Orvel.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

using test::HostRun;

// Keeps each confirmed text in order, so a test can check what was typed and also that the box
// reported it just once.
struct Names : ListenerInput {
    std::vector<std::string> got;
    void endInput(const std::string& text) override { got.push_back(text); }
};

TEST(AppHost, ScriptedRunThroughStartUpLifecycleAndTypedInput) {
    // The invite id is what stands between the first and the second equals sign: "x=ab=c" gives
    // "ab", as checked at the start frame below.
    HostRun run({"x=ab=c"});
    Names names;
    std::istringstream script(
        "3 deactivate\n"  // before the start frame: nobody to tell
        "4 activate\n"
        "62 deactivate\n"
        "66 activate\n"
        "70 deactivate\n"
        "74 activate\n"
        "76 text Hero\"Name\n"
        "77 key down enter\n"
        "78 key up enter\n");
    std::string err;
    ASSERT_TRUE(run.loop().loadScript(script, err)) << err;
    // What the play state's set-up does once the registry exists.
    run.loop().at(60, [] { Main::lastTime = plat::env().clock->nowMs(); });
    // The box has to be open before the script types into it at frame 76; the Enter pressed at
    // frame 77 then closes it and calls the listener.
    run.loop().at(75, [&] { Game::startInput(&names, "", 18, 20, 24); });

    run.to(58);
    EXPECT_EQ(run.host().getOrvel(), nullptr);
    EXPECT_EQ(Game::getHostApi(), nullptr);
    run.to(59);  // the start frame
    ASSERT_NE(run.host().getOrvel(), nullptr);
    // The deactivation before the document object existed reached nobody.
    EXPECT_FALSE(run.host().getOrvel()->isPaused());
    // The deactivation at frame 3 added nothing, so play time is still zero when the host object
    // graph appears.
    EXPECT_EQ(Main::playTime, 0);
    // currentFrame() counts the host's own timeline, which stands still at times, so it is
    // compared with the FR_ constants and not with the loop's frame number.
    EXPECT_EQ(run.host().currentFrame(), AppHost::FR_START);
    EXPECT_FALSE(run.host().getOrvel()->visible);
    EXPECT_EQ(run.host().getOrvel()->children().size(), 1u);  // the game view alone
    EXPECT_EQ(Game::getHostApi(), &run.host());
    EXPECT_EQ(Main::game, &run.host().getOrvel()->getBase());
    EXPECT_EQ(Orvel::fid, std::optional<std::string>("ab"));
    run.to(68);
    EXPECT_FALSE(run.host().getOrvel()->visible);
    run.to(69);  // the show frame
    EXPECT_TRUE(run.host().getOrvel()->visible);
    EXPECT_EQ(run.host().currentFrame(), AppHost::FR_SHOW);
    // Time is added at a deactivation and not while playing: the total stays 2 * 25 + 4 * 25 = 150
    // ms here, although the game has been active again since frame 74.
    run.to(80);
    EXPECT_EQ(run.host().currentFrame(), AppHost::FR_SHOW);
    EXPECT_FALSE(run.host().isPlaying());

    // Played: from frame 60 to the deactivation before frame 62, and from 66 to 70 (25 ms each).
    EXPECT_EQ(Main::playTime, (61 - 59) * 25 + (69 - 65) * 25);
    EXPECT_FALSE(run.host().getOrvel()->isPaused());

    // The double quote is dropped from the typed text, and the single entry shows that the
    // listener was told once.
    EXPECT_EQ(names.got, std::vector<std::string>{"HeroName"});
    EXPECT_FALSE(Game::isInput);
    // The Enter that closed the box was typing, not a pad press.
    EXPECT_FALSE(run.host().getBtns()[0] || Game::aryKey[0]);
}

TEST(AppHost, LosingTheFocusSilencesTheGameAndGettingItBackRestartsTheMusic) {
    // Declared before the run so that it is destroyed after it: the platform environment points to
    // this fake while the host lives.
    test::FakeSound snd;
    HostRun run;
    plat::env().sound = &snd;
    run.toIdle();
    for (std::string_view v : Main::SOUND_FILE)
        if (!v.empty()) {
            // Both forms of the path are known to the fake, bare and under dirSound, so a load
            // succeeds whichever form it asks for.
            snd.files.insert(std::string(v) + ".mp3");
            snd.files.insert(Game::getParam("dirSound", "") + std::string(v) + ".mp3");
        }
    // Effect 0 is put in its slot by hand and the sounds are marked as loaded, so playSe(0) has
    // something to play.
    Game::setSound(0, snd.load(std::string(Main::SOUND_FILE[0]) + ".mp3"));
    Game::loadedSound = true;
    Main::setFlgSound(true);
    Main::playBgm(1);
    // last() changes with the next start, so the handle is taken right after each play call.
    auto music = snd.last();
    Main::playSe(0);
    auto effect = snd.last();
    // Had the effect not started, last() would still give the music, and the checks below would
    // look at one sound twice.
    ASSERT_TRUE(music && effect && music != effect);

    run.loop().app().deactivate();
    EXPECT_TRUE(music->stopped);
    EXPECT_TRUE(effect->stopped);
    run.loop().app().activate();
    auto again = snd.last();
    // The focus coming back starts a new sound and leaves the stopped one alone. The effect is not
    // repeated: the newest sound has the music's path.
    ASSERT_NE(again, effect);
    EXPECT_EQ(again->path, music->path);  // the same piece, from its beginning
    EXPECT_FALSE(again->stopped);
    // The number of the current piece survives the silence; it is what tells the restart which
    // music to play.
    EXPECT_EQ(Main::nowBgm, 1);

    // An advert paused the game first: the focus loss still silences it, and the one restart brings
    // the music back once.
    run.host().getOrvel()->pauseGame();
    EXPECT_TRUE(again->stopped);
    // An effect started during the pause gives the coming deactivation something that pauseGame()
    // has not stopped already.
    Main::playSe(0);
    effect = snd.last();
    run.loop().app().deactivate();
    EXPECT_TRUE(effect->stopped);
    // The number of starts is compared, not only the state: two activations in a row must add one
    // start, or the music would play twice over itself.
    size_t starts = snd.started.size();
    run.loop().app().activate();
    run.loop().app().activate();
    EXPECT_EQ(snd.started.size(), starts + 1);
    EXPECT_FALSE(snd.last()->stopped);
    // The sound flag belongs to Main and not to this run, so it is put back for the tests that
    // follow in the same process.
    Main::setFlgSound(false);
}

TEST(AppHost, ARotationReleasesThePendingScenePauseWhenTheStageHasTurned) {
    HostRun run;
    run.toIdle();
    // A scene that waits on nothing, over the title's start screen.
    Bamen idle;
    idle.start();
    // The pause is set after start(), because starting a scene clears it.
    Bamen::setPause(true);
    // setMuki answers 2 when a turn is still to come and 1 when the layout already fits. In the
    // first case the pause must last until the stage has its new size, or a scene would lay itself
    // out for the old one.
    EXPECT_EQ(run.host().setMuki(0), 2);  // lying: the stage turns at the next frame
    EXPECT_TRUE(Bamen::isPause());
    // Counted from the current frame, since toIdle() names no frame number. The next check, wider
    // than high, proves that the turn took place before the pause is looked at.
    run.to(run.frameNo() + 5);
    EXPECT_GT(run.loop().stage().stageWidth(), run.loop().stage().stageHeight());
    EXPECT_FALSE(Bamen::isPause());
    // Nobody waited for it: a layout that needs no turn releases a pause all the same.
    Bamen::setPause(true);
    // The stage is lying by now, and layout 2 is content with that, so no later turn would come to
    // release the pause; the call has to do it itself.
    EXPECT_EQ(run.host().setMuki(2), 1);
    EXPECT_FALSE(Bamen::isPause());
}

TEST(AppHost, TheInvitePageAndTheTraceFollowTheSettingsAndParameters) {
    // The built-in address is looked at before this test makes its run, because the start-up
    // replaces it with the one from the settings.
    EXPECT_EQ(Game::URL_SHOUTAI.rfind("https://", 0), 0u);
    EXPECT_TRUE(Game::URL_SHOUTAI.ends_with("/orvelfriend"));
    HostSettings s;
    s.URL_SHOUTAI = "https://friends.test/orvelfriend";
    HostRun run({}, s);
    run.to(60);
    EXPECT_EQ(Game::URL_SHOUTAI, "https://friends.test/orvelfriend");

    // Only the exact lower-case word "true" turns the trace on; "TRUE" and "1" count as off, like
    // a missing parameter.
    struct Case {
        const char* trace;
        bool out;
    } cases[] = {{nullptr, false}, {"TRUE", false}, {"1", false}, {"true", true}};
    for (const Case& c : cases) {
        // Erased first in each round, so the null case really has no parameter and no value is
        // carried over from the row before.
        Game::PARAMS.erase("trace");
        if (c.trace) Game::PARAMS["trace"] = c.trace;
        ::testing::internal::CaptureStderr();
        Main::log("AppHostTest#trace n=1");
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.out ? "AppHostTest#trace n=1\n" : "") << (c.trace ? c.trace : "missing");
    }
    // A line forced through without the parameter stays off standard error.
    Game::PARAMS.erase("trace");
    ::testing::internal::CaptureStderr();
    Main::log("AppHostTest#forced", true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(AppHost, SplashFadesInThenOutBeforeTheStartFrame) {
    HostRun run;
    run.to(1);
    plat::Container* in = run.loop().stage().findByName("mvFadeIn_1");
    plat::Container* out = run.loop().stage().findByName("mvFade2");
    ASSERT_TRUE(in && out);
    EXPECT_TRUE(in->visible);
    // One frame in, the clip has a thirtieth of its full alpha, which fits a fade that ends at
    // frame 30.
    EXPECT_NEAR(in->alpha, 1.0 / 30, 1e-9);
    // One frame before the fade ends the host must still be on its first frame; together with the
    // next step this pins the change to frame 30 exactly.
    run.to(29);
    EXPECT_EQ(run.host().currentFrame(), 1);
    run.to(30);  // the fade-in clip's last frame moves the host on to frame 2 and stops it
    EXPECT_EQ(run.host().currentFrame(), 2);
    EXPECT_FALSE(run.host().isPlaying());
    // The host rests on frame 2 while the second clip fades, and it is that clip which sends it
    // on: by frame 51 the host is on frame 3 and the clip is hidden.
    run.to(49);
    EXPECT_EQ(run.host().currentFrame(), 2);
    EXPECT_TRUE(out->visible);
    run.to(51);
    EXPECT_EQ(run.host().currentFrame(), 3);
    EXPECT_FALSE(out->visible);
}

TEST(AppHost, InvocationsWithoutArgumentsLeaveTheInviteIdAndBadIdsAreRefused) {
    HostRun run({"orvel://friend?id=Ab.9-x"});
    run.to(59);
    EXPECT_EQ(Orvel::fid, std::optional<std::string>("Ab.9-x"));
    // An invocation without arguments, such as a plain return to the running app, keeps the id
    // that came with the launch.
    run.loop().app().invoke({});
    EXPECT_EQ(Orvel::fid, std::optional<std::string>("Ab.9-x"));
    // One character over the limit. The id is refused whole, not cut to length, and the earlier id
    // goes with it, so a bad link never passes for the previous one.
    run.loop().app().invoke({"link=" + std::string(Orvel::MAX_LEN_FID + 1, 'a')});
    EXPECT_FALSE(Orvel::fid.has_value());
    // Without an equals sign there is no second part to take as an id.
    run.loop().app().invoke({"noequals"});
    EXPECT_FALSE(Orvel::fid.has_value());
}

TEST(AppHost, BackKeyEndsTheAppOnlyWhileActive) {
    HostRun run;
    run.to(60);
    // While the back key is inactive the press is swallowed: the app neither ends now nor later,
    // when the key is made active again.
    run.host().setBackActive(false);
    run.loop().key(plat::key::BACK, true);
    EXPECT_FALSE(run.loop().app().exitRequested());
    run.host().setBackActive(true);
    run.loop().key(plat::key::BACK, false);  // a release is not a press
    EXPECT_FALSE(run.loop().app().exitRequested());
    run.loop().key(plat::key::BACK, true);
    EXPECT_TRUE(run.loop().app().exitRequested());
}

TEST(AppHost, BackKeyIsActiveFromTheFirstFrame) {
    HostRun run;
    // Long before the start frame, and with no call to setBackActive(): the key already works
    // during the splash.
    run.to(1);
    run.loop().key(plat::key::BACK, true);
    EXPECT_TRUE(run.loop().app().exitRequested());
}

// Pad routing with the pad on screen; each check reads the snapshot of the following frame.
class PadRouting : public ::testing::Test {
protected:
    // Frame 70 is just past the show frame, 69. Before that the document object is invisible.
    void SetUp() override { run.to(70); }
    HostRun run;
};

// Builds the expected snapshot from the numbers of the held keys. They index an array of seven, so
// they must lie in 0 to 6; 5 and 6 are the soft keys.
std::array<bool, 7> held(std::initializer_list<int> ks) {
    std::array<bool, 7> a{};
    for (int k : ks) a[k] = true;
    return a;
}

TEST_F(PadRouting, TwoFingersHoldTwoKeysAndLiftingOneLeavesTheOther) {
    // The first argument is the phase: 0 down, 1 move, 2 lift. These finger ids do not fit in 32
    // bits and lie ten apart, yet they do not collide, because the loop gives each finger a small
    // free point id of its own.
    run.finger(0, 9000000001LL, 1);
    run.finger(0, 9000000011LL, 0);
    EXPECT_EQ(run.keysAfterFrame(), held({0, 1}));
    run.finger(2, 9000000001LL, 1);
    EXPECT_EQ(run.keysAfterFrame(), held({0}));
    run.finger(2, 9000000011LL, 0);
    EXPECT_EQ(run.keysAfterFrame(), held({}));
}

TEST_F(PadRouting, SlidingFromLeftOntoDownSwapsThemInOneSnapshot) {
    run.finger(0, 77, 4);
    EXPECT_EQ(run.keysAfterFrame(), held({4}));
    run.finger(1, 77, 3);
    EXPECT_EQ(run.keysAfterFrame(), held({3}));
    run.fingerAt(1, 77, 5, 5);  // onto the game view: Down is let go
    EXPECT_EQ(run.keysAfterFrame(), held({}));
    // The finger left the pad before, so lifting it over Down must not press that key again.
    run.finger(2, 77, 3);
    EXPECT_EQ(run.keysAfterFrame(), held({}));
}

TEST_F(PadRouting, SoftKeyStaysHeldWhenSlidOffAndIsReleasedOnLift) {
    // A soft key takes presses only while it has a label.
    Game::setSoftKey1("OK");
    run.finger(0, 5, 5);
    EXPECT_EQ(run.keysAfterFrame(), held({5}));
    // Unlike a direction key, which is let go as soon as the finger slides off it, the soft key
    // waits for the lift, wherever that happens.
    run.fingerAt(1, 5, 5, 5);
    EXPECT_EQ(run.keysAfterFrame(), held({5}));
    run.fingerAt(2, 5, 5, 5);  // lifted over the game view, away from the soft key
    EXPECT_EQ(run.keysAfterFrame(), held({}));
    plat::Container* down = run.loop().stage().findByName("abcd5")->getChildByName("mvDown");
    EXPECT_FALSE(down->visible);
}

TEST_F(PadRouting, PressedOverlayShowsWhileHeld) {
    plat::Container* down = run.loop().stage().findByName("abcd0")->getChildByName("mvDown");
    run.finger(0, 1, 0);
    // Called for the frame it runs, not for its result: the overlay is looked at after the frame
    // has drawn on the new key state.
    run.keysAfterFrame();
    EXPECT_TRUE(down->visible);
    run.finger(2, 1, 0);
    run.keysAfterFrame();
    EXPECT_FALSE(down->visible);
}

TEST_F(PadRouting, PointIdsTenApartShareASlotAndTheLaterEventWins) {
    plat::Stage& st = run.loop().stage();
    double ux, uy, dx, dy;
    run.padCentre(1, ux, uy);
    run.padCentre(3, dx, dy);
    // Touches go straight to the stage here, past the loop's handing out of point ids. Ids 1 and
    // 11 both end up in slot 1 (id modulo ten), so key 3 replaces key 1 there.
    st.touchBegin(1, ux, uy);
    st.touchBegin(11, dx, dy);
    EXPECT_EQ(run.keysAfterFrame(), held({3}));
}

TEST_F(PadRouting, MouseAndKeyboardFeedTheSameSlots) {
    double x, y;
    run.padCentre(0, x, y);
    run.fingerAt(0, plat::HeadlessLoop::MOUSE_FINGER, x, y);
    run.loop().key('w', true);
    run.loop().key(plat::key::RIGHT, true);
    EXPECT_EQ(run.keysAfterFrame(), held({0, 1, 2}));
    // If the repeat took a second slot, the single release below would leave key 1 held.
    run.loop().key('w', true);  // a second down of a held key changes nothing
    run.fingerAt(2, plat::HeadlessLoop::MOUSE_FINGER, x, y);
    run.loop().key('w', false);
    EXPECT_EQ(run.keysAfterFrame(), held({2}));
    run.loop().key('e', true);  // the soft keys are hidden: no key
    EXPECT_EQ(run.keysAfterFrame(), held({2}));
    // Released while the soft keys are still hidden, so that the next down of the same key is a
    // new press and not a repeat.
    run.loop().key('e', false);
    Game::setSoftKey1("OK");
    Game::setSoftKey2("NO");
    run.loop().key('e', true);
    run.loop().key(plat::key::F1, true);
    EXPECT_EQ(run.keysAfterFrame(), held({2, 5, 6}));
    // Losing the focus lets go of every held key.
    run.loop().app().deactivate();
    EXPECT_EQ(run.keysAfterFrame(), held({}));
    run.loop().app().activate();
}

TEST_F(PadRouting, ClearingSlotsAndAButtonOutsideThePadRelease) {
    run.loop().key('a', true);
    run.loop().key('s', true);
    EXPECT_EQ(run.keysAfterFrame(), held({3, 4}));
    // The argument is the number of the key to let go, and the result is read at once, without a
    // frame in between.
    run.host().clearTouch(4);
    EXPECT_EQ(run.host().getTouchs(), held({3}));
    run.host().clearTouchs();
    EXPECT_EQ(run.host().getTouchs(), held({}));
    // The keys were still physically down when the slots were emptied; their late releases must
    // find nothing to do and bring nothing back.
    run.loop().key('a', false);
    run.loop().key('s', false);
    EXPECT_EQ(run.keysAfterFrame(), held({}));

    // A button whose number is not a logical key releases its slot; one that lost its prefix
    // empties every slot.
    plat::Container odd, btn("btn");
    // A ten by ten square added last to the stage, so touches at (1, 1) land on it and not on what
    // lies below.
    btn.setRect(10, 10, 0xFF000000);
    odd.addChild(&btn);
    run.loop().stage().addChild(&odd);
    // The number is stored in the name, as "abcd" and the digit. Routing reads it back from there,
    // which is why renaming the container below changes what a touch does.
    run.host().setMulti(&odd, 9);
    EXPECT_EQ(odd.name(), "abcd9");
    run.finger(0, 40, 1);  // the first free point id, 0
    EXPECT_EQ(run.keysAfterFrame(), held({1}));
    // 10 modulo 10 is slot 0, the one finger 40 fills with key 1. Number 9 lies outside 0 to 6, so
    // the slot ends up empty instead of holding a key.
    run.loop().stage().touchBegin(10, 1, 1);  // slot 0 again
    EXPECT_EQ(run.keysAfterFrame(), held({}));
    run.finger(0, 41, 2);
    run.finger(0, 42, 3);
    EXPECT_EQ(run.keysAfterFrame(), held({2, 3}));
    odd.setName("renamed");
    // Point id 15 belongs to slot 5, which neither finger uses, yet both of their keys go: without
    // the prefix every slot is emptied, not just the touched one.
    run.loop().stage().touchBegin(15, 1, 1);
    EXPECT_EQ(run.keysAfterFrame(), held({}));
}

TEST(AppHost, LinksClipboardOrientationAndAdvertsAnswerAsOnADesktop) {
    HostRun run;
    run.to(60);
    AppHost& h = run.host();
    const HostSettings& s = h.getSettings();
    // goMarket() opens the support address and goHyouka() the market one. The language is joined
    // to the market address with an ampersand, so that setting must already carry a query, while
    // the support address must end in a slash for contact.php to follow it.
    h.goMarket("en");
    h.goHyouka("ja");
    h.goRenraku("es");
    EXPECT_EQ(run.loop().links(), (std::vector<std::string>{s.URL_SUPPORT + "?l=en", s.URL_MARKET + "&l=ja",
                                                            s.URL_SUPPORT + "contact.php?l=es"}));
    for (const std::string& url : run.loop().links()) EXPECT_EQ(url.rfind("https://", 0), 0u);

    EXPECT_FALSE(h.getClipText().has_value());
    h.setClipText("ABCD1234");
    EXPECT_EQ(h.getClipText().value(), "ABCD1234");
    EXPECT_EQ(h.setMuki(6), 1);  // upright already

    // Each advert request is made once before the answers are read, so the answers below show that
    // asking started nothing.
    h.readyAd("en");
    h.setViewAd(true);
    h.reloadAd();
    h.loadInters();
    h.loadReward();
    EXPECT_FALSE(h.isAdMob());
    EXPECT_FALSE(h.isLoadingAds());
    EXPECT_FALSE(h.isLoadingInters());
    EXPECT_FALSE(h.isReadyInters());
    EXPECT_FALSE(h.viewInterStitial());
    EXPECT_EQ(h.getStatusReward(), 9);
    EXPECT_FALSE(h.viewReward());
    EXPECT_FALSE(h.isLoadingReward());
    EXPECT_FALSE(h.showMyadWebview("en"));
    EXPECT_FALSE(Orvel::viewInter());
    // No advert came up, so nothing would ever close and resume the game; it must not have been
    // paused.
    EXPECT_FALSE(run.host().getOrvel()->isPaused());

    h.endApp();
    EXPECT_TRUE(run.loop().app().exitRequested());
}

TEST(AppHost, TheDebugLogKeepsOnlyItsNewestLines) {
    HostRun run;
    AppHost& h = run.host();
    // While DBG_LOG is off a line is dropped, not stored for later.
    h.log("off");
    EXPECT_TRUE(h.getDbgLines().empty());
    h.DBG_LOG = true;
    const size_t n = AppHost::MAX_DBG_LINES * 3;
    for (size_t i = 0; i < n; ++i) h.log("line" + std::to_string(i));
    ASSERT_EQ(h.getDbgLines().size(), AppHost::MAX_DBG_LINES);
    // Newest first. With a limit of 10, for example, 30 lines would be written and line29 to
    // line20 kept, in that order.
    EXPECT_EQ(h.getDbgLines().front(), "line" + std::to_string(n - 1));
    EXPECT_EQ(h.getDbgLines().back(), "line" + std::to_string(n - AppHost::MAX_DBG_LINES));
}

TEST(AppHost, APageNoBrowserOpensIsNamedOverTheGameViewForAWhile) {
    // Refuses every address, which is what makes the host fall back to showing it on screen.
    struct NoBrowser : plat::Browser {
        bool openUrl(const std::string&) override { return false; }
        bool openPost(const std::string&, const Fields&) override { return false; }
    } none;
    HostRun run;
    run.toIdle();
    plat::Browser* was = plat::env().browser;
    plat::env().browser = &none;
    AppHost& h = run.host();
    EXPECT_FALSE(h.getNotice().visible);
    h.goMarket("en");
    // Put back before the first assertion that can leave the test, or the environment would keep a
    // pointer to a local object.
    plat::env().browser = was;
    ASSERT_TRUE(h.getNotice().visible);
    EXPECT_EQ(h.getNoticeLine(0).text(), Game::getString("helpNg"));
    EXPECT_EQ(h.getNoticeLine(1).text(), h.getSettings().URL_SUPPORT + "?l=en");
    // Drawn over the foot of the game view, on top of the stage.
    plat::Bitmap all = run.loop().renderStage();
    EXPECT_FALSE(test::writePng(all, "apphost-help-not-opened.png").empty());
    const plat::Container& n = h.getNotice();
    // The last child is drawn last, so nothing on the stage can hide the notice.
    EXPECT_EQ(plat::env().stage->children().back(), &n);
    EXPECT_GE(n.y, h.getOrvel()->getY());
    EXPECT_LE(n.y + n.contentHeight(), h.getOrvel()->getY() + h.getOrvel()->getHeight() + 1);
    // Both lines must fit after scaling: the width is multiplied by scaleX, since a long address
    // may be squeezed to the width of the notice.
    for (int i = 0; i < 2; ++i)
        EXPECT_LE(h.getNoticeLine(i).contentWidth() * h.getNoticeLine(i).scaleX, n.contentWidth()) << i;
    run.to(run.frameNo() + AppHost::NOTICE_FRAMES + 1);
    EXPECT_FALSE(h.getNotice().visible);
}

TEST(AppHost, AddressesThatAreNotHttpsAreNotOpened) {
    HostSettings s;
    // A plain http address is enough to be refused; the link list stays empty although goMarket()
    // was called.
    s.URL_SUPPORT = "http://support.example/";
    HostRun run({}, s);
    run.to(60);
    run.host().goMarket("en");
    EXPECT_TRUE(run.loop().links().empty());
}

TEST(AppHost, LanguageIsTheFirstPreferredOneElseTheDevicesOwn) {
    HostRun run;
    // With no list of preferred languages the single device language counts; once the list is
    // filled, its first entry wins.
    run.loop().app().language = "es";
    EXPECT_EQ(run.host().getLang(), "es");
    run.loop().app().languages = {"ja", "en"};
    EXPECT_EQ(run.host().getLang(), "ja");
    // The game takes the language over during start-up, so the list has to be set before the start
    // frame.
    run.to(59);
    EXPECT_EQ(Game::getLang(), "ja");
}

}  // namespace
}  // namespace orv
