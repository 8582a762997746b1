#include "support/TitlePlay.h"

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
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv::test {
namespace {

SceneMain& title() {
    return static_cast<SceneMain&>(*Main::snMain);
}

// The title waits in phase ph with nothing over it, ready for keys.
bool titleAt(HostRun& run, int ph) {
    if (!runUntil(
            run, [&] { return Bamen::getSuuNow() == 1 && title().getPhase() == ph && Bamen::isPause(); },
            600))
        return false;
    run.to(run.frameNo() + 1);
    return true;
}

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

std::string titleToDifficulty(HostRun& run, const TitleAnswers& a) {
    run.toIdle();
    if (!title().isFirst()) return "not a first start";
    pressKey(run, plat::key::ENTER);  // the start screen
    if (!titleAt(run, 123)) return at("the title menu");
    pressKey(run, plat::key::ENTER);  // new game, the first row
    if (!titleAt(run, 502)) return at("the sound question");
    if (!a.sound) pressKey(run, plat::key::DOWN);
    pressKey(run, plat::key::ENTER);
    // The look and the name: the look's grid with its first pick, then "decide".
    auto nameMenu = [&] {
        if (!runUntil(
                run, [] { return naming() && naming()->getMenu() && Bamen::isPause(); }, 3000))
            return false;
        run.to(run.frameNo() + 1);
        return true;
    };
    if (!nameMenu()) return at("the name entry");
    pressKey(run, plat::key::ENTER);
    if (!nameMenu()) return at("the look grid");
    pressKey(run, plat::key::ENTER);
    if (!nameMenu()) return at("the name entry after the look");
    pressKey(run, plat::key::DOWN);
    pressKey(run, plat::key::DOWN);
    pressKey(run, plat::key::ENTER);
    if (!runUntil(run, [] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }))
        return at("the name's confirmation");
    run.to(run.frameNo() + 1);
    pressKey(run, plat::key::ENTER);
    // The difficulty's explanation, paged on; it stays up over the list.
    if (!titleAt(run, 604)) return at("the difficulty's explanation");
    for (int i = 0; i < 300 && title().getPhase() == 604; ++i) {
        if (Bamen::isPause() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
            pressKey(run, plat::key::ENTER);
        else
            run.to(run.frameNo() + 1);
    }
    if (!titleAt(run, 605)) return at("the difficulty list");
    return "";
}

std::string difficultyToField(HostRun& run, const TitleAnswers& a) {
    for (int i = 0; i < a.difficulty; ++i) pressKey(run, plat::key::DOWN);
    pressKey(run, plat::key::ENTER);
    if (a.difficulty != 0) {
        // "Sure?" opens on No.
        if (!titleAt(run, 607)) return at("the difficulty's confirmation");
        pressKey(run, plat::key::LEFT);
        pressKey(run, plat::key::ENTER);
    }
    // The layout hint on a phone, then the field.
    for (int i = 0; i < 600 && !inField(); ++i) {
        if (Bamen::isPause() && !shownMessage().empty())
            pressKey(run, plat::key::ENTER);
        else
            run.to(run.frameNo() + 1);
    }
    if (!inField()) return at("the field");
    if (Main::easyHard != a.difficulty) return "the difficulty is " + std::to_string(Main::easyHard);
    return "";
}

std::string titleLeftovers() {
    std::string out;
    for (Node* n = Layer::getNodes() ? Layer::getNodes()->getRoot() : nullptr; n; n = n->getNext()) {
        if (n == SceneMain::sprMenu2.get()) out += "the title menu's layer; ";
        if (n == SceneMain::sprLogo.get()) out += "the logo's layer; ";
    }
    if (SceneMain::menu) out += "the title's pool menu; ";
    if (Softkey::getSuu() != 1) out += std::to_string(Softkey::getSuu()) + " soft-key pairs; ";
    if (Game::softLabels[0] != std::optional<std::string>(Game::getString("menu")))
        out += "left soft key " + Game::softLabels[0].value_or("(none)") + "; ";
    return out;
}

void TitlePlay::SetUp() {
    plat::env().sound = &snd;
    const std::string err = titleToDifficulty(run, answers);
    ASSERT_EQ(err, "");
}

void TitlePlay::play(int n) {
    ASSERT_EQ(difficultyToField(run, answers), "");
    EXPECT_EQ(titleLeftovers(), "");
    frames(n);
}

void TitlePlay::TearDown() {
    Main::setFlgSound(false);
    plat::env().sound = nullptr;
}

void TitlePlay::press(int code) {
    run.loop().key(code, true);
    frames(1);
    run.loop().key(code, false);
    frames(1);
}

const plat::Bitmap& TitlePlay::screen() {
    return Main::game->getGrp()->getBitmapData();
}

void TitlePlay::shot(const std::string& name) {
    EXPECT_FALSE(writePng(screen(), name).empty()) << name;
}

}  // namespace orv::test
