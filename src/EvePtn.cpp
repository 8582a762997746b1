/*
 * Stores one event page and answers whether its conditions hold and which script it runs. A page
 * either owns its script bytes or refers to another page, and getSrt resolves that reference at
 * each call through the field's current map. Conditions are kept apart from the rest: init and
 * copy leave them alone, and only clear empties them, so a reused page needs clear before new ones
 * are added.
 */
#include "EvePtn.h"

#include <string>

#include "Event.h"
#include "Main.h"
#include "Map.h"
#include "scene/SceneField.h"

namespace orv {

void EvePtn::init(bool t, int img, int srcx, int srcy, int srcw, int srch, int m, bool ashi, int pa, int sa,
                  int pi, int si, int weight, Bytes s) {
    tooru = t;
    animSrcImg = img;
    animSrcX = srcx;
    animSrcY = srcy;
    animSrcW = srcw;
    animSrcH = srch;
    muki = m;
    ashibumi = ashi;
    ptnAnim = pa;
    spdAnim = sa;
    ptnIdou = pi;
    spdIdou = si;
    hindo = weight;
    srt = std::move(s);
    copySrtSou = copySrtNo = copySrtPtn = -1;
    srt2 = nullptr;
    enable = true;
}

void EvePtn::copy(const EvePtn& p) {
    init(p.tooru, p.animSrcImg, p.animSrcX, p.animSrcY, p.animSrcW, p.animSrcH, p.muki, p.ashibumi, p.ptnAnim,
         p.spdAnim, p.ptnIdou, p.spdIdou, p.hindo, p.srt);
    // Has to follow init, which resets the reference to -1.
    copySrtSou = p.copySrtSou;
    copySrtNo = p.copySrtNo;
    copySrtPtn = p.copySrtPtn;
}

void EvePtn::clear() {
    // Only the count is reset; look, movement and script keep their old values until the next
    // init.
    suuJouken = 0;
    enable = false;
}

void EvePtn::addJouken(int kind, int no, int val) {
    Main::addLog("k" + std::to_string(kind) + " n=" + std::to_string(no) + " v=" + std::to_string(val) +
                 " s=" + std::to_string(suuJouken));
    // Conditions beyond the eighth are logged but dropped.
    if (suuJouken >= SUU_JOUKEN) return;
    joukens[static_cast<size_t>(suuJouken++)].init(kind, no, val);
}

bool EvePtn::okJouken() const {
    for (int i = 0; i < suuJouken; ++i)
        if (!joukens[static_cast<size_t>(i)].isTrue()) return false;
    // A page without conditions always qualifies.
    return true;
}

const plat::ByteArray* EvePtn::getSrt() const {
    const EvePtn* p = this;
    // The data promises no cycles; a bounded walk keeps a bad chain from hanging the frame.
    for (int depth = 0; depth < 64 && p; ++depth) {
        // A negative copySrtSou marks a page that uses its own bytes. The pointer returned is not
        // owning and lasts only as long as something holds those bytes.
        if (p->copySrtSou < 0) return p->srt.get();
        Map* map = SceneField::getMap();
        Event* e = map ? map->getEvent(p->copySrtSou, p->copySrtNo) : nullptr;
        p = e && p->copySrtPtn >= 0 && p->copySrtPtn < Event::SUU_PTN ? e->getPtn(p->copySrtPtn) : nullptr;
    }
    return nullptr;
}

void EvePtn::setSrt(Bytes ba) {
    srt = std::move(ba);
    // Without this, getSrt would go on following the old reference and ignore the new bytes.
    copySrtSou = copySrtNo = copySrtPtn = -1;
}

void EvePtn::setCopySrt(int sou, int no, int ptn) {
    copySrtSou = sou;
    copySrtNo = no;
    copySrtPtn = ptn;
}

}  // namespace orv
