#include "task/TaskChar.h"

#include "EvePtn.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "scene/SceneField.h"

namespace orv {

namespace {

constexpr int FLG_NO_PICTURE = 998;

}  // namespace

TaskChar::TaskChar() : spr(std::make_unique<LayerImg>()) {
    spr->makeChilds(SUU_SPR);
}

TaskChar::~TaskChar() {
    if (spr && spr->isChild()) spr->delChild();
}

// ---- Set-up and state ------------------------------------------------------------------------

void TaskChar::init(Map* m, int s, int x, int y, int no) {
    map = m;
    sou = s;
    noEve = no;
    ptnNo = -1;
    ptn = nullptr;
    srt = nullptr;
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
    setAshibumi(isPlayer() && scroller ? true : p.ashibumi);
    ptnAnim = p.ptnAnim;
    spdAnim = p.spdAnim;
    if (noPicture()) {
        if (spr->isChild()) spr->delChild();
    } else {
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
    hindo = p.hindo * 8;
    ptnIdou = p.ptnIdou;
    // A random walker steps in place; its walk itself runs on the step sequencer.
    if (ptnIdou == 1) setAshibumi(true);
    updateSprite();
    srt = p.getSrt();
}

void TaskChar::setPos(int x, int y) {
    mapX = x;
    mapY = y;
    mapPx = x * 16;
    mapPy = y * 16;
    if (isShip()) {
        const int n = noEve - Main::BASE_NO_SHIP;
        if (n >= 0 && n < Main::SUU_SHIP) {
            Main::shipXs[static_cast<size_t>(n)] = x;
            Main::shipYs[static_cast<size_t>(n)] = y;
        }
    }
}

void TaskChar::setMuki(int dir) {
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
    return isShip() && n < static_cast<int>(Main::INF_SHIP.size()) &&
           Main::INF_SHIP[static_cast<size_t>(n)].type == 1;
}

bool TaskChar::isPlayer() const {
    return SceneField::chrControl == this;
}

// ---- Movement control ------------------------------------------------------------------------

void TaskChar::setAshibumi(bool val) {
    ashibumi = val;
    if (val)
        startAnim();
    else
        stopAnim();
}

void TaskChar::stopMoveSrt() {
    pauseNormalMove();
}

void TaskChar::pauseNormalMove() {
    setAshibumi(ptn ? ptn->ashibumi : false);
}

void TaskChar::restartNormalMove() {
    if (isPlayer()) return;
    if (ptnIdou > 0) setAshibumi(true);
}

void TaskChar::stopMove() {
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
    const int x = map->getScrPxFromMapPos(mapX * 16 + ofsX) + ((16 - w) >> 1);
    const int y = map->getScrPyFromMapPos(mapY * 16 + ofsY) + (16 - h);
    if (x + w < 0 || y + h < 0 || x >= map->getViewW() || y >= map->getViewH()) {
        if (spr->isChild()) spr->delChild();
        return;
    }
    spr->setPos(x, y);
    const int prio = map->getHeight() * sou + mapY;
    if (!spr->isChild())
        map->addChild(spr.get(), prio);
    else if (spr->getPrio() != prio) {
        spr->changePrio(prio);
        map->repaint();
    }
}

static int floorDiv16(int v) {
    return v >= 0 ? v / 16 : -((-v + 15) / 16);
}

int TaskChar::getOnMasLeft() const {
    return floorDiv16(mapPx - ((animSrcW - 16) >> 1) + ofsX);
}

int TaskChar::getOnMasRight() const {
    return floorDiv16(mapPx + 16 + ((animSrcW - 16) >> 1) + ofsX - 1);
}

int TaskChar::getOnMasTop() const {
    return floorDiv16(mapPy + 16 - animSrcH + ofsY);
}

int TaskChar::getOnMasBottom() const {
    return floorDiv16(mapPy + 16 + ofsY - 1);
}

void TaskChar::update() {
    updateAnim();
    if (!isAlive()) return;
    updateSprite();
}

}  // namespace orv
