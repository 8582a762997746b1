/*
 * Moves, animates and draws one character on a map. A step puts the character on its target cell
 * at once and lets a pixel offset shrink to zero over the following frames, so the map position is
 * already the new one while the picture still slides. Two sequencers feed commands to puppet:
 * pupTemp for scripted, key and touch movement, and pupNormal for the random walk, which runs only
 * while pupTemp is off. update drives animation, step, sequencer, sprite and touch in that order.
 * Steps of the steered character can also start events, landings and encounters.
 */
#include "task/TaskChar.h"

#include <algorithm>
#include <string>

#include "EvePtn.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "task/TaskScroll.h"

namespace orv {

namespace {

// While this flag is set, every character counts as having no picture.
constexpr int FLG_NO_PICTURE = 998;

}  // namespace

TaskChar::TaskChar() : spr(std::make_unique<LayerImg>()) {
    spr->makeChilds(SUU_SPR);
}

TaskChar::~TaskChar() {
    if (spr && spr->isChild()) spr->delChild();
    // Nothing keeps steering or running an event with a character that is gone.
    if (Main::fieldLink.forget) Main::fieldLink.forget(*this);
    if (Main::eveChr == this) Main::eveChr = nullptr;
    if (Main::eveAite == this) Main::eveAite = nullptr;
}

// ---- Set-up and state ------------------------------------------------------------------------

void TaskChar::init(Map* m, int s, int x, int y, int no) {
    map = m;
    sou = s;
    noEve = no;
    ptnNo = -1;
    ptn = nullptr;
    srt = nullptr;
    // sou and noEve must be set by now, because setPos uses them to tell a ship, whose place it
    // also records in Main.
    setPos(x, y);
    ofsX = ofsY = 0;
    stopMoveSrt();
}

void TaskChar::initPtn(int no, EvePtn* p) {
    setPtnNo(no, p);
    initNowPtn();
}

void TaskChar::initNowPtn() {
    if (!ptn) return;
    const EvePtn& p = *ptn;
    tooru = p.tooru;
    animSrcImg = p.animSrcImg;
    animSrcX = p.animSrcX;
    animSrcY = p.animSrcY;
    animSrcW = p.animSrcW;
    animSrcH = p.animSrcH;
    setMuki(p.muki);
    // A steered character with a scroller keeps its animation running whatever the page says.
    setAshibumi(isPlayer() && scroller ? true : p.ashibumi);
    // Assigned after setAshibumi, whose startAnim would put the frame back to 0.
    ptnAnim = p.ptnAnim;
    if (ptnAnim < 0 || ptnAnim > 3) {
        Main::log("<TaskChar#initNowPtn> pattern " + std::to_string(ptnAnim) + " of " + std::to_string(sou) +
                  "-" + std::to_string(noEve) + " taken as 0");
        ptnAnim = 0;
    }
    spdAnim = p.spdAnim;
    if (noPicture()) {
        if (spr->isChild()) spr->delChild();
    } else {
        // For -2 animSrcX is not a coordinate but the number of the monster picture, so it must be
        // read before it is zeroed; the cell size then comes from the bitmap.
        if (animSrcImg == -2) {
            const plat::Bitmap* bd = Main::getMonsBitmapData(animSrcX);
            spr->setImgSrc(bd);
            animSrcX = animSrcY = 0;
            animSrcW = Main::getMonsBDW(bd);
            animSrcH = Main::getMonsBDH(bd);
        } else {
            spr->setImgSrc(Main::getBitmapData(animSrcImg));
        }
        spr->setSize(animSrcW, animSrcH);
        showCell();
    }
    spdIdou = p.spdIdou;
    if (spdIdou < 0 || spdIdou > 4) {
        Main::log("<TaskChar#initNowPtn> speed " + std::to_string(spdIdou) + " of " + std::to_string(sou) +
                  "-" + std::to_string(noEve) + " clamped");
        // startMove indexes the step table with this speed and with 4 minus it, so it has to stay
        // within 0 to 4.
        spdIdou = std::clamp(spdIdou, 0, 4);
    }
    // Kept as the wait length for CMND_WEIGHT: a page value of 3 waits 24.
    hindo = p.hindo * 8;
    ptnIdou = p.ptnIdou;
    if (walksAtRandom()) {
        setAshibumi(true);
        pupNormal.setAry(SRT_RANDOM);
        pupNormal.start(this);
    } else if (pupNormal.isEnabled()) {
        pupNormal.stop();
    }
    updateSprite();
    srt = p.getSrt();
}

void TaskChar::setPos(int x, int y) {
    mapX = x;
    mapY = y;
    mapPx = x * 16;
    mapPy = y * 16;
    // Ships also store their cell in Main by ship number; numbers outside the arrays are skipped.
    if (isShip()) {
        const int n = noEve - Main::BASE_NO_SHIP;
        if (n >= 0 && n < Main::SUU_SHIP) {
            Main::shipXs[static_cast<size_t>(n)] = x;
            Main::shipYs[static_cast<size_t>(n)] = y;
        }
    }
}

void TaskChar::setMuki(int dir) {
    // The mask keeps the table index in range: -1 becomes 3 and 5 becomes 1.
    muki = dir & 3;
    if (ptnAnim < 0 || ptnAnim >= 4) ptnAnim = 0;
    showCell();
}

void TaskChar::startPrio(int prio) {
    Task::startPrio(prio);
}

void TaskChar::stop() {
    stopMove();
    Task::stop();
    if (spr->isChild()) spr->delChild();
}

Script* TaskChar::getSrt2() const {
    return ptn ? ptn->getSrt2() : nullptr;
}

bool TaskChar::isShip() const {
    return sou >= 2 && noEve >= Main::BASE_NO_SHIP;
}

bool TaskChar::isBird() const {
    const int n = noEve - Main::BASE_NO_SHIP;
    // isShip is tested before the table is read, which rules out a negative n.
    return isShip() && n < static_cast<int>(Main::INF_SHIP.size()) &&
           Main::INF_SHIP[static_cast<size_t>(n)].type == 1;
}

bool TaskChar::isPlayer() const {
    // False while no steers hook is installed.
    return Main::fieldLink.steers && Main::fieldLink.steers(*this);
}

// ---- Movement control ------------------------------------------------------------------------

void TaskChar::setAshibumi(bool val) {
    ashibumi = val;
    if (val)
        startAnim();
    else
        stopAnim();
}

void TaskChar::startMoveSrt(Puppet::Ary ary) {
    pupTemp.setAry(std::move(ary));
    pupTemp.start(this);
}

void TaskChar::stopMoveSrt() {
    if (pupTemp.isEnabled()) pupTemp.stop();
    if (pupNormal.isEnabled()) pauseNormalMove();
}

void TaskChar::pauseNormalMove() {
    // Disabled rather than stopped, so that restartNormalMove can switch the walk on again without
    // setting its commands anew.
    pupNormal.setEnabled(false);
    setAshibumi(ptn ? ptn->ashibumi : false);
}

void TaskChar::restartNormalMove() {
    if (isPlayer()) return;
    // Only the random walk is own movement; the sequencer of a page without it keeps the array of
    // an earlier page and must stay off.
    if (walksAtRandom()) {
        pupNormal.setEnabled(true);
        setAshibumi(true);
    }
}

void TaskChar::goMoveNow() {
    // Replaces the pause between two random steps with the shortest one.
    if (walksAtRandom() && pupNormal.isWait()) pupNormal.startWait(1);
}

void TaskChar::stopMove() {
    // mapX and mapY already hold the target cell, so clearing the offset puts the character
    // exactly on it, even when the step is cut short.
    scrSuu = 0;
    ofsX = ofsY = 0;
    moving = false;
    if (!ashibumi) stopAnim();
    if (isPlayer()) spdCnt = -1;
}

bool TaskChar::isTooreru(int x, int y) const {
    if (!map) return false;
    return tooru ? !map->ariChr(this, sou, x, y) : !map->ariAny(this, x, y);
}

// ---- Drawing ---------------------------------------------------------------------------------

bool TaskChar::noPicture() const {
    return animSrcImg == -1 || Main::getFlg(FLG_NO_PICTURE);
}

void TaskChar::showCell() {
    if (noPicture()) return;
    // The table gives column and row of the cell for a direction and frame: {2, 1} with cells of
    // 16 by 24 lies 32 right of and 24 below the source origin.
    const auto& c = ARY_ANIM_NORMAL[static_cast<size_t>(muki)][static_cast<size_t>(ptnAnim & 3)];
    spr->setPosSrc(animSrcX + c[0] * animSrcW, animSrcY + c[1] * animSrcH);
    spr->repaint();
}

void TaskChar::startAnim() {
    ptnAnim = 0;
    cntAnim = 0;
    showCell();
}

void TaskChar::stopAnim() {
    cntAnim = -1;
    showCell();
}

void TaskChar::updateAnim() {
    // -1 means the animation is off. With spdAnim 5 a frame lasts six updates, five counting down
    // to 0 and a sixth that goes below it; startAnim sets 0, so the next update changes the frame
    // at once.
    if (cntAnim == -1) return;
    if (--cntAnim < 0) {
        ptnAnim = (ptnAnim + 1) & 3;
        showCell();
        cntAnim = spdAnim;
    }
}

void TaskChar::updateSprite() {
    if (noPicture() || !map) return;
    const int w = animSrcW, h = animSrcH;
    // The picture is centred on the 16-pixel cell and stands on its lower edge: one of 24 by 32 is
    // shifted 4 left and 16 up.
    const int x = map->getScrPxFromMapPos(mapX * 16 + ofsX) + ((16 - w) >> 1);
    const int y = map->getScrPyFromMapPos(mapY * 16 + ofsY) + (16 - h);
    // A sprite outside the view leaves the map and is added again by a later call once it is back
    // in view.
    if (x + w < 0 || y + h < 0 || x >= map->getViewW() || y >= map->getViewH()) {
        if (spr->isChild()) spr->delChild();
        return;
    }
    spr->setPos(x, y);
    // Orders by sou first and by row within it: on a map 20 high, row 3 of sou 1 gets 23, past the
    // 19 of the last row of sou 0.
    const int prio = map->getHeight() * sou + mapY;
    if (!spr->isChild())
        map->addChild(spr.get(), prio);
    else if (spr->getPrio() != prio) {
        spr->changePrio(prio);
        map->repaint();
    }
}

static int floorDiv16(int v) {
    // Plain division rounds toward zero and would put pixel -1 in cell 0; this gives -1 for -1 to
    // -16 and -2 from -17.
    return v >= 0 ? v / 16 : -((-v + 15) / 16);
}

int TaskChar::getOnMasLeft() const {
    return floorDiv16(mapPx - ((animSrcW - 16) >> 1) + ofsX);
}

int TaskChar::getOnMasRight() const {
    // The last pixel covered, hence the -1. A picture 24 wide standing at pixel 32 reaches from 28
    // to 51, columns 1 to 3.
    return floorDiv16(mapPx + 16 + ((animSrcW - 16) >> 1) + ofsX - 1);
}

int TaskChar::getOnMasTop() const {
    return floorDiv16(mapPy + 16 - animSrcH + ofsY);
}

int TaskChar::getOnMasBottom() const {
    return floorDiv16(mapPy + 16 + ofsY - 1);
}

// ---- Steps -----------------------------------------------------------------------------------

bool TaskChar::startMove(int dir, bool first) {
    if (!map) return false;
    dir &= 3;
    if (Main::getFlg(Main::NO_FLG_OLD_HOKOU)) first = false;
    const auto& d = Game::DIR[static_cast<size_t>(dir)];
    int x = mapX + d[0], y = mapY + d[1];
    // Wrapped before the check, so a step over the edge of a looping map is tested on the cell it
    // really enters.
    if (map->isLoop()) {
        x = map->getRoundMapX(x);
        y = map->getRoundMapY(y);
    }
    // For the steered character this call can start an event or a landing even though the step is
    // refused. Nothing of the step has been changed yet.
    if (!checkMap(x, y, dir)) return false;
    const int spd = std::clamp(isPlayer() ? Main::spdMove : spdIdou, 0, 4);
    // The offset starts one cell back, so the picture does not jump: stepping right from column 5
    // sets mapX to 6 and ofsX to minus one cell.
    ofsX = -Map::MAS_SIZE * d[0];
    ofsY = -Map::MAS_SIZE * d[1];
    svDir = dir;
    int px;
    // The first step in a direction at speeds 0 to 2 takes its pixels per frame from a list; other
    // steps move evenly.
    if (isPlayer() && first && spd <= 2) {
        spdCnt = 0;
        spds = spd == 2 ? std::span<const int>(SPDS1) : std::span<const int>(SPDS0);
        scrSuu = static_cast<int>(spds.size());
        px = spds[0];
    } else {
        spdCnt = -1;
        // Frame count and pixels per frame come from opposite ends of the same table.
        scrSuu = Map::D_SCR_CNT[static_cast<size_t>(spd)];
        px = Map::D_SCR_CNT[static_cast<size_t>(4 - spd)];
    }
    stepDx = d[0];
    stepDy = d[1];
    scrX = stepDx * px;
    scrY = stepDy * px;
    setPos(x, y);
    moving = true;
    if (!ashibumi) startAnim();
    return true;
}

bool TaskChar::updateMove() {
    if (scrSuu <= 0) return false;
    // The last frame adds no pixels but snaps to the cell. stopMove runs before endMove, so events
    // started there find the character at rest.
    if (--scrSuu == 0) {
        stopMove();
        endMove();
        return true;
    }
    ofsX += scrX;
    ofsY += scrY;
    // Loads the next frame's pixel count while the list lasts; -1 marks an even step.
    if (spdCnt >= 0 && spdCnt + 1 < static_cast<int>(spds.size())) {
        const int px = spds[static_cast<size_t>(++spdCnt)];
        scrX = stepDx * px;
        scrY = stepDy * px;
    }
    return false;
}

bool TaskChar::checkMap(int x, int y, int dir) {
    if (map->outMap(x, y)) return false;
    if (isPlayer()) return checkMapPlayer(x, y, dir);
    return isTooreru(x, y) && map->isTooreru(x, y);
}

int TaskChar::shipRow() const {
    const int n = noEve - Main::BASE_NO_SHIP;
    return isShip() && n < static_cast<int>(Main::INF_SHIP.size()) ? n : -1;
}

std::span<const int> TaskChar::shipTips() const {
    const int n = shipRow();
    // A ship without a row of its own falls back to the common list.
    return n >= 0 ? Main::INF_SHIP[static_cast<size_t>(n)].tipList()
                  : std::span<const int>(Map::KEIRO_SHIP_TIPS);
}

// True only when the cell can be entered. A refused step may still have an effect: talking to
// whoever blocks the way, landing from a ship, or starting an event across a counter.
bool TaskChar::checkMapPlayer(int x, int y, int dir) {
    if (!isTooreru(x, y)) {
        // The bump: whoever stands there is spoken to.
        if (tooru && !isBird()) {
            Main::checkAndStartEvent(map, x, y, this, 0);
            if (Main::isEvent()) map->hideTouch();
        }
        return false;
    }
    if (shipRow() >= 0) {
        const std::span<const int> tips = shipTips();
        if (isBird() ? map->isTooreruGeoUnder(x, y, tips) : map->isTooreruGeo(x, y, tips)) return true;
        if (Main::checkLanding(map, x, y, this, shipRow(), 0)) map->completeKeiro();
        return false;
    }
    if (map->isTooreru(x, y)) return true;
    // Across counters to whoever stands behind them.
    const auto& d = Game::DIR[static_cast<size_t>(dir)];
    // Bounds the search by the map's size along the step, since on a looping map a full row of
    // counters would otherwise never end.
    const int most = d[0] != 0 ? map->getWidth() : map->getHeight();
    int cx = x, cy = y;
    for (int i = 0; i < most && map->isCounter(cx, cy); ++i) {
        cx += d[0];
        cy += d[1];
        if (map->isLoop()) {
            cx = map->getRoundMapX(cx);
            cy = map->getRoundMapY(cy);
        } else if (map->outMap(cx, cy)) {
            return false;
        }
        if (map->ariChr(this, sou, cx, cy)) {
            if (Main::checkAndStartEvent(map, cx, cy, this, 0)) map->completeKeiro();
            if (Main::isEvent()) map->hideTouch();
            return false;
        }
    }
    return false;
}

void TaskChar::endMove() {
    if (!isPlayer() || isBird() || !map) return;
    Main::checkAndStartEvent(map, mapX, mapY, this, 0);
    // Arriving may have started an event already, and an encounter is tried only when it did not.
    if (!Main::isEvent() && Main::fieldLink.encount && Main::fieldLink.encount(*this)) {
        map->cancelKeiro();
        map->hideTouch();
    }
    if (Main::isEvent()) map->hideTouch();
}

bool TaskChar::checkLanding() {
    const int n = shipRow();
    if (n < 0 || !map) return false;
    int x = mapX, y = mapY;
    // A bird lands on the cell it is over, other ships on the cell they face.
    if (!isBird()) {
        x += Game::DIR[static_cast<size_t>(muki)][0];
        y += Game::DIR[static_cast<size_t>(muki)][1];
        if (map->isLoop()) {
            x = map->getRoundMapX(x);
            y = map->getRoundMapY(y);
        }
    }
    if (map->outMap(x, y)) return false;
    return Main::checkLanding(map, x, y, this, n, 1);
}

bool TaskChar::checkRiding() {
    if (!map) return false;
    TaskChar* ship = map->getShip(1, mapX, mapY);
    return ship && ship != this && Main::checkRiding(map, this, ship, 1);
}

void TaskChar::scrollAlong(int dir) {
    // Call only after a successful startMove: that sets the new cell and the frame count that the
    // scroll shares with the step.
    if (scroller && map->isOkScroll(mapX, mapY, dir)) scroller->startMas(map, dir, scrSuu, 1);
}

// ---- Step commands -----------------------------------------------------------------------------

int TaskChar::puppet(Puppet& pup, const std::vector<int>& srt, int ix) {
    switch (srt[static_cast<size_t>(ix)]) {
        case CMND_MOVE: {
            // A missing operand: the sequencer stops on the index past the end.
            if (ix + 1 >= static_cast<int>(srt.size())) return ix + 2;
            int d = srt[static_cast<size_t>(ix + 1)];
            // Negative directions are masked into 0 to 3, and 4 or more asks for a random one.
            if (d < 0) d &= 3;
            if (d >= 4) d = Game::getRandomPlus(4);
            setMuki(d);
            if (startMove(d, false)) {
                if (isPlayer()) scrollAlong(d);
            } else {
                pup.startWait(1);
            }
            return ix + 2;
        }
        case CMND_WEIGHT:
            pup.startWait(hindo);
            return ix + 1;
        case CMND_PLAYER:
            doPlayer(pup);
            return ix + 1;
        case CMND_KEIRO:
            // A key press ends a touch route between two steps and hands control back to the keys.
            if (Game::isAnyKey()) {
                pupTemp.stop();
                if (map) map->cancelKeiro();
                startMoveSrt(SRT_PLAYER);
                return 0;
            }
            // A target chosen during a step is taken up here, once the preceding move command has
            // been carried out.
            if (flgChanged) {
                flgChanged = false;
                if (changeKeiro()) return 0;
            }
            // Forgetting the target makes a finger still held down count as a new one, so the
            // route is worked out again.
            svMxTo = svMyTo = -1;
            return ix + 1;
        case CMND_KEIRO_END:
            pupTemp.stop();
            if (map) map->completeKeiro();
            startMoveSrt(SRT_PLAYER);
            return 0;
        default:
            return ix + 1;
    }
}

void TaskChar::doPlayer(Puppet& pup) {
    int d = -1;
    if (Game::isPressedDown())
        d = 2;
    else if (Game::isPressedUp())
        d = 0;
    else if (Game::isPressedRight())
        d = 1;
    else if (Game::isPressedLeft())
        d = 3;
    if (d >= 0) {
        setMuki(d);
        // svDir holds the direction of the last step, or -1 after a pause or a refusal. Holding
        // right passes true for the first step and false for the next, so only starting off or
        // turning eases in.
        if (startMove(d, d != svDir)) {
            scrollAlong(d);
        } else {
            pup.startWait(1);
            svDir = -1;
        }
        return;
    }
    if (Game::isPressedNoRepeatEnter()) {
        if (!checkRiding() && !checkLanding()) pup.startWait(1);
        return;
    }
    pup.startWait(1);
    svDir = -1;
}

// ---- Touch -----------------------------------------------------------------------------------

void TaskChar::updateTouch() {
    const Game* g = Main::game;
    if (!g || !map) return;
    const int tx = static_cast<int>(g->getTouchX()), ty = static_cast<int>(g->getTouchY());
    if (g->isTouch()) {
        map->showTouch(tx, ty);
    } else {
        map->hideTouch();
        svMxTo = svMyTo = -1;
    }
    if (!g->isTouchRepeat()) return;
    const int mx = map->p2mx(tx), my = map->p2my(ty);
    // The same cell is handled once; a held finger would otherwise request a route on every
    // repeat.
    if (mx == svMxTo && my == svMyTo) return;
    svMxTo = mx;
    svMyTo = my;
    svPxTo = tx;
    svPyTo = ty;
    // While the sequencer is not waiting the change is only noted, and puppet applies it at its
    // next CMND_KEIRO.
    if (!pupTemp.isWait()) {
        flgChanged = true;
        return;
    }
    changeKeiro();
}

bool TaskChar::changeKeiro() {
    if (svMxTo < 0 || svMyTo < 0 || !map) return false;
    // A looping map is given the touched pixel, others the touched cell.
    const Map::Keiro k =
        map->isLoop() ? map->getKeiro(mapX, mapY, svPxTo, svPyTo, isShip(), isBird(), false, shipTips())
                      : map->getKeiroNew(mapX, mapY, svMxTo, svMyTo, isShip(), isBird(), false, shipTips());
    // With no way to walk, the touch tries boarding first and then landing.
    if (k.empty()) {
        if (!checkRiding()) checkLanding();
        return false;
    }
    stopMoveSrt();
    std::vector<int> ary;
    ary.reserve(k.size() * 3 + 1);
    // Route 1, 1, 2 becomes three groups of move, direction and check plus the end command, 10
    // values, so keys and new targets are looked at after every cell.
    for (int d : k) ary.insert(ary.end(), {CMND_MOVE, d, CMND_KEIRO});
    ary.push_back(CMND_KEIRO_END);
    startMoveSrt(Puppet::makeAry(std::move(ary)));
    return true;
}

// ---- Frame -----------------------------------------------------------------------------------

void TaskChar::update() {
    updateAnim();
    updateMove();
    // The step just finished may have stopped this character through an event.
    if (!isAlive()) return;
    if (pupTemp.isEnabled())
        pupTemp.doNext();
    else if (pupNormal.isEnabled())
        pupNormal.doNext();
    // A command may have stopped it too, and updateSprite would put the removed sprite back on the
    // map.
    if (!isAlive()) return;
    updateSprite();
    if (isPlayer() && !Main::isEvent()) updateTouch();
}

}  // namespace orv
