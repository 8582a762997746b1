/*
 * Runs the short-lived effects around a battler's picture. The ailment icon and the damage digits
 * are child layers; each digit has its own sequencer, which plays the shared script and calls back
 * into puppet() to move or remove that digit. The sway is a separate ThreadEne object and the fade
 * a tween that darkens the sprite step by step; both end in del(), and starting the fade ends the
 * sway first.
 */
#include "layer/LayerMonster.h"

#include <algorithm>

#include "Battler.h"
#include "Main.h"
#include "anim/ThreadEne.h"
#include "co/Executor.h"
#include "co/Tween.h"

namespace orv {

namespace {
// Shared by every digit, made once.
const Puppet::Ary& srtNum() {
    // Built on the first call, not at program start, so SRT_NUM, itself filled at run time, is
    // ready by then.
    static const Puppet::Ary ary = Puppet::makeAry(LayerMonster::SRT_NUM);
    return ary;
}
constexpr int NO_IMG_SICK = 30;
constexpr int NO_IMG_SYS = 4;
constexpr int M = LayerMonster::CMND_MOVE;
constexpr int W = Puppet::CMND_WAIT;
}  // namespace

// One move (dx, dy) and its wait in frames a line; the offset from the start while shown after it.
// clang-format off
const std::vector<int> LayerMonster::SRT_NUM{
    M, 0, -4, W, 1,  // -4
    M, 0, -2, W, 1,  // -6
    M, 0, -1, W, 2,  // -7
    M, 0, 1, W, 1,   // -6
    M, 0, 2, W, 1,   // -4
    M, 0, 4, W, 1,   // 0
    M, 0, -2, W, 1,  // -2
    M, 0, -1, W, 2,  // -3
    M, 0, 1, W, 1,   // -2
    M, 0, 2, W, 1,   // 0
    M, 0, -1, W, 2,  // -1
    M, 0, 1, W, 1,   // 0
    CMND_CLEAR, Puppet::CMND_DEL};
// clang-format on

LayerMonster::LayerMonster(int id) {
    taskPup.getPup().setID(id);
    // Child slot 0 holds the ailment icon, slots 1 to 9 the digits.
    makeChilds(1 + SUU_NUM);
    sprSick.setSize(24, 32);
    // puppet() finds the digit to move by this tag.
    for (int k = 0; k < SUU_NUM; ++k) pupNums[static_cast<size_t>(k)].getPup().setID(k);
}

LayerMonster::~LayerMonster() {
    stopNumAnim();
    // The script's listener may be gone already: leave the task without telling it.
    taskPup.getPup().setEnabled(false);
    taskPup.Task::stop();
    if (twDel) twDel->stop();
    stopAnm();
}

// ---- Ailment icon ----------------------------------------------------------------------------

void LayerMonster::sickAnimOn() {
    sprSick.setImgSrc(Main::getBitmapData(NO_IMG_SICK));
    sprSick.setSize(24, 32);
    sprSick.setPos(width >> 1, figY(y));
    addChild(&sprSick, 0);
    sprSick.setRepeat(true);
}

void LayerMonster::sickAnimOff() {
    if (sprSick.isAlive()) sprSick.delChild();
    cntSick = 0;
}

void LayerMonster::updateSick(int group, int no) {
    if (!sprSick.isAlive()) return;
    const Battler& b = Battler::getMember(group, no);
    const int n = static_cast<int>(b.sicks.size());
    // The search ends on the ailment shown now, so a single active one is found again. With 10
    // entries and cntSick 3 it tries 4 to 9, then 0 to 3. If none is active, or the list is empty,
    // the icon stays as it is.
    for (int i = 1; i <= n; ++i) {
        const int k = (cntSick + i) % n;
        if (k >= 0 && b.sicks[static_cast<size_t>(k)]) {
            cntSick = k;
            sprSick.setPosSrc(0, (k - 1) * 32);
            sprSick.repaint();
            return;
        }
    }
}

void LayerMonster::updateSickPos(int ofsY) {
    if (sprSick.isAlive()) sprSick.addPos(0, ofsY);
}

// ---- Damage digits ---------------------------------------------------------------------------

void LayerMonster::startNumAnim(int val, bool isDmg) {
    // Digits of a longer earlier number would otherwise stay beside a shorter new one.
    stopNumAnim();
    int v = std::clamp(val, 0, MAX_NUM);
    int n = 0;
    // Units come first, so 120 fills the sprites with 0, 2, 1. The body runs before the test, so a
    // value of 0 still shows one digit.
    do {
        LayerImg& s = sprNums[static_cast<size_t>(n)];
        s.setImgSrc(Main::getBitmapData(NO_IMG_SYS));
        s.setPosSrc(v % 10 * 7, isDmg ? 24 : 12);
        s.setSize(7, 11);
        ++n;
        v /= 10;
    } while (v > 0 && n < SUU_NUM);
    // The left edge of the units digit, with the row centred on the picture: width 64 and three
    // digits give 42 - 7 = 35, then 28 and 21 for the higher ones.
    const int x0 = ((width + n * 7) >> 1) - 7;
    for (int k = 0; k < n; ++k) {
        LayerImg& s = sprNums[static_cast<size_t>(k)];
        s.setPos(x0 - k * 7, figY(y));
        addChild(&s, 1 + k);
        s.setRepeat(true);
        pupNums[static_cast<size_t>(k)].startTask(this, srtNum());
    }
}

void LayerMonster::stopNumAnim() {
    for (int k = 0; k < SUU_NUM; ++k) {
        if (sprNums[static_cast<size_t>(k)].isAlive()) sprNums[static_cast<size_t>(k)].delChild();
        TaskPuppet& p = pupNums[static_cast<size_t>(k)];
        if (p.getPup().isEnabled() || p.isAlive()) p.stop();
    }
}

// Returns the index of the next command: a move takes three numbers, any other command one.
int LayerMonster::puppet(Puppet& pup, const std::vector<int>& srt, int ix) {
    LayerImg& s = sprNums.at(static_cast<size_t>(pup.getID()));
    const auto at = [&](int i) { return srt.at(static_cast<size_t>(i)); };
    if (at(ix) == CMND_MOVE) {
        s.addPos(at(ix + 1), at(ix + 2));
        repaint();
        return ix + 3;
    }
    if (at(ix) == CMND_CLEAR && s.isAlive()) s.delChild();
    return ix + 1;
}

// ---- Sway and removal ------------------------------------------------------------------------

void LayerMonster::startAnm() {
    if (Main::yureType == 0 || threAnm || !plat::co::isReady()) return;
    threAnm = std::make_shared<ThreadEne>(this, zoomX, zoomY);
    threAnm->start();
}

void LayerMonster::stopAnm() {
    if (!threAnm) return;
    // Emptying the member first makes isAnm() false during finish(), and the local pointer keeps
    // the object alive until it returns.
    std::shared_ptr<ThreadEne> t = std::move(threAnm);
    t->finish();
}

void LayerMonster::startDel() {
    stopAnm();
    if (twDel) twDel->stop();
    if (!plat::co::isReady()) return del();
    twDel = std::make_shared<plat::co::Tween>(nullptr, 0.5, "linear");
    // The callbacks hold a plain pointer, since a shared one would make the tween own itself.
    plat::co::Tween* tw = twDel.get();
    tw->onUpdate([this, tw] {
        const double a = colA;
        // Each update halves the distance to -255: -128, -191, -223, -239, -247. The fifth passes
        // -240 and removes the sprite.
        const double na = a >= 0 ? -128 : a - (255 + a) / 2;
        setCol(0, 0, 0, static_cast<int>(na));
        repaint();
        if (na <= -240) {
            // del() lets go of twDel, so tw is stopped before it and not used afterwards.
            tw->stop();
            del();
        }
    });
    // Removes the sprite when the half second runs out before enough updates came to reach -240.
    tw->onComplete([this, tw] {
        tw->stop();
        del();
    });
    twDel->start();
}

void LayerMonster::del() {
    // A fade that is still running would take a sprite back out after a revival.
    if (twDel) {
        twDel->stop();
        twDel.reset();
    }
    Layer::del();
    stopAnm();
}

}  // namespace orv
