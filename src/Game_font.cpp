// The embedded font on text fields outside the screen bitmap.
#include "Game.h"
#include "Label.h"

namespace orv {

void Game::setEmbedFont(plat::Label& field) {
    if (!loadedFont || field.format().embedded) return;
    if (nmFont.empty() || getParam("mvFont", "").empty()) return;
    plat::FontSpec f = field.format();
    f.name = nmFont;
    f.embedded = true;
    field.setFormat(f);
}

}  // namespace orv
