#include "layer/LayerBox.h"

#include <algorithm>

#include "JGraphics.h"
#include "Num.h"

namespace orv {

void LayerBox::initBox(int a, int ax, int ay, int w, int h, int c) {
    init(ax, ay, w, h);
    asrt = a;
    col = c;
    thick = 1;
    alpha = 255;
}

void LayerBox::setAlpha(int val) {
    alpha = std::clamp(val, 0, 255);
}

void LayerBox::paintOfs(JGraphics* grp, int ax, int ay) {
    grp->setColor(col);
    const double a = alpha == 255 ? 1 : alpha / 255.0;
    if (asrt == ASRT_DRAW) {
        // Each further frame lies one pixel outside the one before, so the outline grows outwards.
        for (int i = 0; i < thick; ++i)
            grp->drawRect(num::add(ax, -i), num::add(ay, -i), num::add(width - 1, 2 * i),
                          num::add(height - 1, 2 * i), a);
        return;
    }
    if (alpha < 255)
        grp->fillRectA(ax, ay, width, height, a);
    else
        grp->fillRect(ax, ay, width, height);
}

}  // namespace orv
