// The text input box: one platform text field shown over the game view on request.
#include "Env.h"
#include "Game.h"
#include "ListenerInput.h"
#include "Main.h"
#include "Stage.h"
#include "TextField.h"
#include "U16.h"

namespace orv {

void Game::makeInput() {
    dropInput();
    txtInput = std::make_unique<plat::TextField>(400, 40, 24);
    txtInput->setName("txtInput");
    txtInput->addKeyListener([](plat::KeyEvent& e) {
        if (e.down && e.code == plat::key::ENTER) stopInput();
    });
}

// Ends the input without calling endInput; the listener is simply forgotten. makeInput runs this
// first so no state of an earlier field survives.
void Game::dropInput() {
    isInput = false;
    lisInput = nullptr;
    txtInput.reset();
}

void Game::startInput(ListenerInput* lis, const std::string& defo, int suuMax, int x, int y) {
    // The default text can be the hand-over code: only its length is traced.
    Main::log("Game#startInput defo.length=" + std::to_string(u16::length(defo)));
    if (!txtInput) return;
    lisInput = lis;
    // A negative limit is passed as 0, since the cast would turn it into a huge count.
    txtInput->setMaxChars(suuMax > 0 ? static_cast<size_t>(suuMax) : 0);
    txtInput->setRefused("\"");
    txtInput->setText(defo);
    txtInput->setLang(getLang());
    txtInput->x = x * zmImg;
    txtInput->y = y * zmImg;
    if (Main::game) Main::game->addChild(txtInput.get());
    if (plat::Stage* st = plat::env().stage) st->setFocus(txtInput.get());
    isInput = true;
}

void Game::stopInput() {
    if (!isInput || !txtInput) return;
    // Cleared before the field is removed and the listener is called, so a nested stopInput
    // returns at the check above.
    isInput = false;
    if (plat::Container* p = txtInput->parent()) p->removeChild(txtInput.get());
    if (plat::Stage* st = plat::env().stage) st->setFocus(Main::game);
    ListenerInput* lis = lisInput;
    // Copied before the call, so endInput may start a new input or change the field without
    // altering the text it was given.
    std::string text = txtInput->text();
    if (lis) lis->endInput(text);
}

ListenerInput::~ListenerInput() {
    Game::cancelInput(this);
}

// Acts only for the listener currently registered. It is cleared before stopInput so the box
// closes without endInput being called on it, which matters because the call comes from
// ~ListenerInput, when the derived part is already destroyed.
void Game::cancelInput(const ListenerInput* lis) {
    if (!lis || lisInput != lis) return;
    lisInput = nullptr;
    stopInput();
}

// Still returns the last text after stopInput, which detaches the field but does not destroy it.
std::string Game::getMoji() {
    return txtInput ? txtInput->text() : std::string();
}

void Game::setMoji(const std::string& text) {
    if (txtInput) txtInput->setText(text);
}

}  // namespace orv
