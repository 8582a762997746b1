/*
 * Walks the title screens with key presses, checking scene and phase before going on.
 * titleToDifficulty() ends at the difficulty list and difficultyToField() must follow from there;
 * between them the caller may change the play state. Both return an empty string on success and
 * otherwise say where the walk stopped, so no more keys are sent to a screen that was not
 * expected.
 */
#include "support/TitleWalk.h"

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadName.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv::test {
namespace {

// Main::snMain must be set and be a SceneMain, as the cast checks neither; startUpEnded() tests
// the pointer first.
SceneMain& title() {
    return static_cast<SceneMain&>(*Main::snMain);
}

// The title waits in phase ph with nothing over it, ready for keys.
bool titleAt(plat::HeadlessLoop& loop, int ph) {
    // The scene count is tested first: 1 means that no other scene is stacked on the title.
    if (!runUntil(
            loop, [&] { return Bamen::getSuuNow() == 1 && title().getPhase() == ph && Bamen::isPause(); },
            600))
        return false;
    // One frame more, as a menu that has just started takes keys only from its next frame.
    loop.frame();
    return true;
}

// Gives the name entry only while its sub-scene is the current one; any other thread there fails
// the cast and yields null.
ThreadName* naming() {
    SceneThread* s = title().getSub();
    return s && Bamen::getNowScene() == s ? dynamic_cast<ThreadName*>(s->thread.get()) : nullptr;
}

std::string at(const std::string& what) {
    return "the title did not reach " + what + " (phase " + std::to_string(title().getPhase()) + ", " +
           std::to_string(Bamen::getSuuNow()) + " scenes)";
}

bool inField() {
    return SceneField::get() && Bamen::getNowScene() == SceneField::get() &&
           SceneField::get()->getPhase() == 105;
}

}  // namespace

// Phase 78 alone is not enough: the loading display must also be gone before a key is sent.
bool startUpEnded() {
    return Bamen::getSuuNow() == 1 && Main::snMain && title().getPhase() == 78 &&
           !(Main::taskLoad && Main::taskLoad->isShown());
}

std::string titleToDifficulty(const TitleKeys& k, const TitleAnswers& a) {
    if (!runUntil(k.loop, startUpEnded, 3000)) return "the start-up did not end";
    if (!title().isFirst()) return "not a first start";
    k.press(plat::key::ENTER);  // the start screen
    if (!titleAt(k.loop, 123)) return at("the title menu");
    k.press(plat::key::ENTER);  // new game, the first row
    if (!titleAt(k.loop, 502)) return at("the sound question");
    // Sound on is the first row, so only a "no" has to move down.
    if (!a.sound) k.press(plat::key::DOWN);
    k.press(plat::key::ENTER);
    // The look and the name: the look's grid with its first pick, then "decide".
    auto nameMenu = [&] {
        // The same test serves the name entry and the look grid, since both show as the naming
        // thread's menu.
        if (!runUntil(
                k.loop, [] { return naming() && naming()->getMenu() && Bamen::isPause(); }, 3000))
            return false;
        k.loop.frame();
        return true;
    };
    if (!nameMenu()) return at("the name entry");
    k.press(plat::key::ENTER);
    if (!nameMenu()) return at("the look grid");
    k.press(plat::key::ENTER);
    if (!nameMenu()) return at("the name entry after the look");
    // Two presses move from the first row to the third.
    k.press(plat::key::DOWN);
    k.press(plat::key::DOWN);
    k.press(plat::key::ENTER);
    if (!runUntil(k.loop, [] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }))
        return at("the name's confirmation");
    k.loop.frame();
    k.press(plat::key::ENTER);
    // The difficulty's explanation, paged on; it stays up over the list.
    if (!titleAt(k.loop, 604)) return at("the difficulty's explanation");
    // Each turn is either a press or a plain frame, at most 300. Enter waits for the page cursor,
    // so it is sent only when a page is ready to be turned; titleAt() below then tells whether the
    // list came.
    for (int i = 0; i < 300 && title().getPhase() == 604; ++i) {
        if (Bamen::isPause() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
            k.press(plat::key::ENTER);
        else
            k.loop.frame();
    }
    if (!titleAt(k.loop, 605)) return at("the difficulty list");
    return "";
}

std::string difficultyToField(const TitleKeys& k, const TitleAnswers& a) {
    // The difficulty is the row's index: 2 presses Down twice, 0 takes the first row and meets no
    // confirmation.
    for (int i = 0; i < a.difficulty; ++i) k.press(plat::key::DOWN);
    k.press(plat::key::ENTER);
    if (a.difficulty != 0) {
        // "Sure?" opens on No.
        if (!titleAt(k.loop, 607)) return at("the difficulty's confirmation");
        // Moves from No to Yes.
        k.press(plat::key::LEFT);
        k.press(plat::key::ENTER);
    }
    // The layout hint on a phone, then the field.
    for (int i = 0; i < 600 && !inField() && Main::msgErr.empty(); ++i) {
        // A message may or may not appear on the way, so Enter is pressed only when one is
        // waiting; a raised error ends the loop early.
        if (Bamen::isPause() && !shownMessage().empty())
            k.press(plat::key::ENTER);
        else
            k.loop.frame();
    }
    // Checked before the field, so that an error is reported as itself and not as a field that was
    // never reached.
    if (!Main::msgErr.empty()) return ERROR_RAISED + Main::msgErr;
    if (!inField()) return at("the field");
    // Confirms that the row picked is the value the game stored.
    if (Main::easyHard != a.difficulty) return "the difficulty is " + std::to_string(Main::easyHard);
    return "";
}

// The key function holds run by reference, so the result must not outlive it.
TitleKeys keysOf(HostRun& run) {
    return {run.loop(), [&run](int code) { pressKey(run, code); }};
}

std::string titleToDifficulty(HostRun& run, const TitleAnswers& a) {
    run.toIdle();
    return titleToDifficulty(keysOf(run), a);
}

std::string difficultyToField(HostRun& run, const TitleAnswers& a) {
    return difficultyToField(keysOf(run), a);
}

// Gathers every leftover it finds into one string, so a single failed comparison names them all;
// empty means none.
std::string titleLeftovers() {
    std::string out;
    // Layers are matched by address against the title's own pointers, and a missing node list
    // counts as no layers.
    for (Node* n = Layer::getNodes() ? Layer::getNodes()->getRoot() : nullptr; n; n = n->getNext()) {
        if (n == SceneMain::menu.text()) out += "the title menu's layer; ";
        if (n == SceneMain::sprLogo.get()) out += "the logo's layer; ";
    }
    if (SceneMain::menu) out += "the title's pool menu; ";
    // Exactly one soft-key pair is expected in the field; none at all is reported too.
    if (Softkey::getSuu() != 1) out += std::to_string(Softkey::getSuu()) + " soft-key pairs; ";
    // Compared as optionals, so an unset label also differs and is printed as "(none)".
    if (Game::softLabels[0] != std::optional<std::string>(Game::getString("menu")))
        out += "left soft key " + Game::softLabels[0].value_or("(none)") + "; ";
    return out;
}

}  // namespace orv::test
