#include "FuzzField.h"

#include "Container.h"
#include "Game.h"
#include "Main.h"
#include "support/TextBox.h"

namespace orv::fuzz {

std::unique_ptr<test::FieldPlay> field() {
    auto play = std::make_unique<test::FieldPlay>(std::map<std::string, std::string>{});
    play->newGame();
    play->start(30);
    Main::msgErr.clear();
    return play;
}

int answer(test::FieldPlay& play, int frames, const std::function<bool()>& more) {
    int ran = 0;
    while (ran < frames && more()) {
        if (Game::isInput) {
            Game::setMoji("Abcd12345");
            test::pressKey(play.driver().loop(), plat::key::ENTER);
            ran += 2;
            continue;
        }
        // Down, then Enter at once: a message goes on, a question takes its second row. Then a
        // pause, so that what opens next is up before the next Down.
        play.tap(test::KEY_DOWN);
        play.tap(test::KEY_ENTER);
        play.frame(2);
        ran += 6;
    }
    return ran;
}

bool errorScreen() {
    return !Main::msgErr.empty();
}

}  // namespace orv::fuzz
