// Plain stand-ins for the window painters until the window skin is drawn.
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"

namespace orv {
namespace {

constexpr int COL_SKIN = 0x203060;
constexpr int COL_FRAME = 0xC0C0C0;

// Kind 0, the textured ground elsewhere, gets the flat skin colour here, as does a kind outside
// COL_BACK.
int backColor(int kind) {
    if (kind == -1) return JGraphics::BLACK;
    if (kind >= 1 && kind < static_cast<int>(Main::COL_BACK.size()))
        return Main::COL_BACK[static_cast<size_t>(kind)];
    return COL_SKIN;
}

}  // namespace

// Painted from the outside in: the frame colour over the whole area, the black outline, then the
// ground on top. Another order would cover the outline or the ground.
void Main::paintWin2(JGraphics* grp, int x, int y, int w, int h, int kind) {
    if (!grp) return;
    grp->setColor(COL_FRAME);
    grp->fillRect(x, y, w, h);
    grp->setColor(JGraphics::BLACK);
    grp->drawRect(x, y, w - 1, h - 1);
    grp->setColor(backColor(kind));
    grp->fillRect(num::add(x, W_WAKU), num::add(y, H_WAKU), w - 2 * W_WAKU, h - 2 * H_WAKU);
}

void Main::paintWinBack(JGraphics* grp, int x, int y, int w, int h) {
    if (!grp) return;
    grp->setColor(COL_SKIN);
    grp->fillRect(x, y, w, h);
}

}  // namespace orv
