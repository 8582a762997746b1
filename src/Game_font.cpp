// The embedded font on text fields outside the screen bitmap.
#include "Env.h"
#include "Game.h"
#include "Label.h"
#include "Main.h"

namespace orv {

void Game::setEmbedFont(plat::Label& field) {
    if (!loadedFont || field.format().embedded) return;
    if (nmFont.empty() || getParam("mvFont", "").empty()) return;
    plat::FontSpec f = field.format();
    f.name = nmFont;
    f.embedded = true;
    if (plat::TextEngine* te = plat::env().text) try {
            te->width(f, "");
        } catch (const plat::FontError& e) {
            Main::log(std::string("Game#setEmbedFont font error: ") + e.what(), true);
        }
    field.setFormat(f);
}

}  // namespace orv
