#pragma once
// The lines of text a message shows on the game screen, read from the bitmap: each band of rows
// holding pixels of a text colour at full coverage is one line.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "Bitmap.h"
#include "JGraphics.h"
#include "Layer.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv::test {

// One line's ink, in bitmap pixels (inclusive).
struct InkLine {
    int top, bottom, left, right;
    bool operator==(const InkLine&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const InkLine& l) {
    return o << "rows " << l.top << "-" << l.bottom << " cols " << l.left << "-" << l.right;
}

// The lines inside the logical rectangle (x, y, w, h): bands of rows with ink in any colour of the
// colour-number table but black (the shadow), the pixels of the layers over leaving out.
inline std::vector<InkLine> inkLines(const plat::Bitmap& screen, int x, int y, int w, int h,
                                     const std::vector<const Layer*>& over = {}) {
    const int zm = JGraphics::ZOOM;
    auto isText = [](uint32_t px) {
        if ((px >> 24) != 0xFF) return false;
        const int rgb = static_cast<int>(px & 0xFFFFFFu);
        for (int c : JGraphics::NO_COL)
            if (c != JGraphics::BLACK && c == rgb) return true;
        return false;
    };
    std::vector<InkLine> lines;
    bool in = false;
    for (int r = std::max(0, y * zm); r < (y + h) * zm && r < screen.height(); ++r) {
        int left = -1, right = -1;
        auto covered = [&](int c) {
            for (const Layer* l : over)
                if (c >= l->getX() * zm && c < (l->getX() + l->getWidth()) * zm && r >= l->getY() * zm &&
                    r < (l->getY() + l->getHeight()) * zm)
                    return true;
            return false;
        };
        for (int c = std::max(0, x * zm); c < (x + w) * zm && c < screen.width(); ++c)
            if (isText(screen.getPixel(c, r)) && !covered(c)) {
                if (left < 0) left = c;
                right = c;
            }
        if (left >= 0 && !in) lines.push_back({r, r, left, right});
        if (left >= 0) {
            InkLine& l = lines.back();
            l.bottom = r;
            l.left = std::min(l.left, left);
            l.right = std::max(l.right, right);
        }
        in = left >= 0;
    }
    return lines;
}

// The lines a message layer shows: its own rectangle, reaching a little past the right edge for
// the closing marks that may stand there, without the event window's page cursor and a question's
// buttons over it.
inline std::vector<InkLine> msgLines(const plat::Bitmap& screen, const LayerMsg& msg) {
    std::vector<const Layer*> over;
    if (SceneEvent::taskMsg && SceneEvent::taskMsg->getCursor() &&
        SceneEvent::taskMsg->getCursor()->isAlive())
        over.push_back(SceneEvent::taskMsg->getCursor());
    if (auto* q = dynamic_cast<TaskMenuNormal*>(SceneThread::getMenuConfirm()))
        if (q->getLayer()) over.push_back(q->getLayer());
    return inkLines(screen, msg.getX(), msg.getY(), msg.getWidth() + 6, msg.getHeight(), over);
}

// Whether a line drawn from the layer's left edge ends inside the last character of text: the
// line holds that text and no more.
inline bool lineIs(const InkLine& l, const Layer& msg, JGraphics* grp, std::string_view text) {
    size_t last = text.size();
    while (last > 0 && (static_cast<unsigned char>(text[last - 1]) & 0xC0) == 0x80) --last;
    if (last > 0) --last;
    const int zm = JGraphics::ZOOM;
    const int from = (msg.getX() + grp->stringWidth(text.substr(0, last))) * zm;
    const int to = (msg.getX() + grp->stringWidth(text)) * zm;
    return l.right >= from && l.right < to;
}

}  // namespace orv::test
