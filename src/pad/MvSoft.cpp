#include "pad/MvSoft.h"

#include <algorithm>
#include <cmath>

#include "Env.h"
#include "Game.h"
#include "Services.h"
#include "pad/PadArt.h"

namespace orv {

MvSoft::MvSoft(int i, Game* game, HostApi* host)
    : PadButton(5 + i, pad::softKey(), pad::softKeyDown(), -pad::SOFT_W / 2.0, -pad::SOFT_H / 2.0),
      ix(i),
      txt("txt", plat::FontSpec{"", false, TEXT_PX, ""}),
      keys("keys", plat::FontSpec{"", false, KEYS_PX, ""}, 0xC0FFFFFFu) {
    txt.hitEnabled = false;
    addChild(&txt);
    // At a desk the keys that press the button are not obvious: its corner names them.
    if (plat::Application* app = plat::env().app; app && app->windowed) {
        keys.hitEnabled = false;
        keys.setText(i == 0 ? "F1/Q" : "F2/E");
        keys.x = pad::SOFT_W / 2.0 - keys.contentWidth() - 5;
        keys.y = pad::SOFT_H / 2.0 - keys.contentHeight() - 2;
        addChild(&keys);
    }
    raiseDown();
    txt.setText(i == 0 ? "Z" : "C");
    centreText();
    wBase = std::max(btn.contentWidth(), txt.contentWidth());
    attach(
        host,
        [game, i](bool down) {
            if (game) game->joySoftDown(i, down);
        },
        false);
}

void MvSoft::centreText() {
    txt.x = -txt.contentWidth() * txt.scaleX / 2;
    // Above the corner that names the keys, where it is shown.
    txt.y = -txt.contentHeight() * txt.scaleY / 2 - (keys.parent() == this ? KEYS_LIFT : 0);
}

void MvSoft::setText(const std::string& label) {
    // The label's default font draws in the face of the game's language.
    if (txt.format().lang != Game::getLang()) {
        plat::FontSpec f = txt.format();
        f.lang = Game::getLang();
        txt.setFormat(f);
    }
    Game::setEmbedFont(txt);
    if (!hasBase) {
        hasBase = true;
        svTextScaleX = txt.scaleX;
    }
    txt.scaleX = svTextScaleX;
    Game::setText(txt, label);
    double w = txt.contentWidth() * txt.scaleX;
    if (w > wBase) txt.scaleX = svTextScaleX * wBase / w;
    centreText();
    mvDown.visible = false;
}

}  // namespace orv
