/*
 * Starts a message and holds the script, or closes the window and lets it run on.
 */
#include "srt/ScrCmndText.h"

#include <cstring>

#include "Game.h"
#include "scene/SceneEvent.h"

namespace orv {

std::string ScrCmndText::resolve(const std::string& str) {
    const size_t n = std::strlen(KEY_TENIIRE);
    if (str.compare(0, n, KEY_TENIIRE) != 0) return str;
    // For example, "teniirePotion" passes "Potion" to the string stored under the key.
    return Game::getString(KEY_TENIIRE, {str.substr(n)});
}

bool ScrCmndText::doStep() {
    const std::string& str = getStr(0);
    if (str.empty()) {
        SceneEvent::stopText();
        return false;
    }
    SceneEvent::startText(resolve(str));
    return true;
}

}  // namespace orv
