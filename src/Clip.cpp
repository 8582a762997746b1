/*
 * Manages a fixed pool of nodes, each collecting the edge bands of one priority and reducing them
 * to a single open rectangle. A node joins the shared priority list when it is taken or gets its
 * first band, and leaves it when its last band stops. Drawing code then intersects the rectangles
 * of the listed nodes at or above a priority. The pool is built on first use, and reset replaces
 * its nodes, so Clip pointers must not be kept across a reset.
 */
#include "Clip.h"

#include <algorithm>

#include "Game.h"
#include "JGraphics.h"

namespace orv {

void Clip::make() {
    // The list goes first so that nodes still listed are unlinked while it exists.
    for (auto& c : clips)
        if (c && list) list->unlink(c.get());
    list = std::make_unique<List>(SUU_CLIP);
    for (auto& c : clips) c = std::make_unique<Clip>();
}

void Clip::reset() {
    // Counted even when no pool exists yet, so holders of a slot can always detect the reset.
    ++generation;
    if (!list) return;
    make();
}

Clip* Clip::findPrioClip(int prio) {
    if (!list) return nullptr;
    for (Node* n = list->getRoot(); n; n = n->getNext())
        if (n->getPrio() == prio) return static_cast<Clip*>(n);
    return nullptr;
}

Clip* Clip::getPrioClip(int prio) {
    if (!list) make();
    if (Clip* c = findPrioClip(prio)) return c;
    for (auto& c : clips)
        if (!c->isAlive()) {
            // The node is listed before it has a band, so the next request for this priority finds
            // it instead of taking another.
            list->insert(c.get(), prio);
            return c.get();
        }
    return nullptr;
}

Clip* Clip::getOverClip(int min, int prio) {
    if (!list) return nullptr;
    for (Node* n = list->getRoot(); n; n = n->getNext())
        if (n->getPrio() >= min && n->getPrio() > prio) return static_cast<Clip*>(n);
    return nullptr;
}

void Clip::clipOver(JGraphics* grp, int prio) {
    if (!list || !grp) return;
    bool first = true;
    for (Node* n = list->getRoot(); n; n = n->getNext()) {
        if (n->getPrio() < prio) continue;
        Clip* c = static_cast<Clip*>(n);
        // The first match replaces the port's clip and later ones narrow it. With no match the old
        // clip stays in force.
        if (first)
            c->setClip(grp);
        else
            c->addClip(grp);
        first = false;
    }
}

std::array<int, 4> Clip::openOver(int prio) {
    int l = 0, t = 0, r = Game::SCR_W, b = Game::SCR_H;
    if (list)
        for (Node* n = list->getRoot(); n; n = n->getNext()) {
            if (n->getPrio() < prio) continue;
            const Clip* c = static_cast<const Clip*>(n);
            l = std::max(l, c->clipX);
            t = std::max(t, c->clipY);
            r = std::min(r, c->clipX + c->clipW);
            b = std::min(b, c->clipY + c->clipH);
        }
    // Rectangles that do not meet give a size of 0 instead of a negative one.
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

int Clip::start(int prio, int dir, int size) {
    if (!list) make();
    // Only an unlisted node takes prio; one already in the list keeps the priority it has.
    if (!isAlive()) list->insert(this, prio);
    for (int i = 0; i < SUU_CLIP; ++i)
        if (dirs[i] < 0) {
            // A slot is free while its direction is negative, so dir must be 0 top, 1 right, 2
            // bottom or 3 left. A larger value would hold a slot without covering anything.
            dirs[i] = dir;
            sizes[i] = size;
            calc();
            return i;
        }
    return -1;
}

void Clip::stopClip(int no) {
    // Also ignores the -1 that start returns when no slot was free.
    if (no < 0 || no >= SUU_CLIP) return;
    dirs[no] = -1;
    calc();
    if (bandCount() == 0 && list) list->del(this);
}

int Clip::bandCount() const {
    return static_cast<int>(std::count_if(dirs.begin(), dirs.end(), [](int d) { return d >= 0; }));
}

void Clip::calc() {
    long long depth[4] = {0, 0, 0, 0};
    // Bands on one edge overlap rather than stack: top bands of 20 and 32 give a depth of 32. With
    // a bottom band of 40, the open height is SCR_H - 72.
    for (int i = 0; i < SUU_CLIP; ++i)
        if (dirs[i] >= 0 && dirs[i] < 4) depth[dirs[i]] = std::max<long long>(depth[dirs[i]], sizes[i]);
    const long long top = depth[0], right = depth[1], bottom = depth[2], left = depth[3];
    clipX = static_cast<int>(std::min<long long>(left, Game::SCR_W));
    clipY = static_cast<int>(std::min<long long>(top, Game::SCR_H));
    // Opposite bands deeper than the screen leave nothing open (a negative width would read as no
    // clip at all and let everything through).
    clipW = static_cast<int>(std::max<long long>(0, Game::SCR_W - right - left));
    clipH = static_cast<int>(std::max<long long>(0, Game::SCR_H - bottom - top));
}

void Clip::setClip(JGraphics* grp) const {
    grp->setClip(clipX, clipY, clipW, clipH);
}

void Clip::addClip(JGraphics* grp) const {
    grp->addClip(clipX, clipY, clipW, clipH);
}

}  // namespace orv
