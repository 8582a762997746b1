/*
 * Lays out the header bar once, in unscaled units: the button ends two units from the right edge
 * and the progress mark is centred.
 */
#include "MvMyad.h"

namespace orv {

MvMyad::MvMyad() : plat::Container("mvMyad"), txt("txt", plat::FontSpec{"", false, 28, ""}) {
    setRect(W, H, 0xFF1B2433u);
    btn.setRect(W_BTN, H_BTN, 0xFFE8C060u);
    btn.x = W - W_BTN - 2;
    btn.y = (H - H_BTN) / 2.0;
    txt.x = 16;
    txt.y = 8;
    prog.setRect(120, 8, 0xFF60A0E8u);
    prog.x = (W - 120) / 2.0;
    prog.y = (H - 8) / 2.0;
    addChild(&btn);
    addChild(&txt);
    addChild(&prog);
}

}  // namespace orv
