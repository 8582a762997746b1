#include "layer/LayerText.h"

#include "Num.h"

namespace orv {

void LayerText::paintOfs(JGraphics* grp, int x0, int y0) {
    if (sz != 0) grp->setFontSize(sz);
    // Centred on x0: x0 - len / 2, the half kept and the sum truncated toward zero.
    const int px = isCenter ? num::toInt(x0 - JGraphics::getFontLen(txt, sz) / 2.0) : x0;
    if (isShadow) {
        grp->setColor(JGraphics::BLACK);
        grp->drawString(txt, num::add(px, 1), num::add(y0, 1));
    }
    grp->setColor(col);
    grp->drawString(txt, px, y0);
    if (sz != 0) grp->setFontSizeDefo();
}

}  // namespace orv
