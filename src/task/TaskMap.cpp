/*
 * Draws a pulsing square with an optional text on two layers it owns. Each update advances the
 * pulse by one frame and lays both layers out again through initSize, which centres the square on
 * (x, y). The layers are taken down in stop() and also in the destructor, which covers a marker
 * destroyed while still running.
 */
#include "task/TaskMap.h"

#include <algorithm>

#include "Game.h"
#include "layer/LayerBox.h"
#include "layer/LayerText.h"

namespace orv {

TaskMap::TaskMap(int type, int col, int x, int y, int size, std::optional<std::string> nm, int x2, int y2)
    : spr(std::make_unique<LayerBox>()),
      type(type),
      x(x),
      y(y),
      size0(size),
      sizeNow(size),
      alpha(255 / MAX_CNT),
      nm(std::move(nm)),
      x2(x2),
      y2(y2) {
    spr->initBox(type == TYPE_DRAW ? LayerBox::ASRT_DRAW : LayerBox::ASRT_FILL, 0, 0, size, size, col);
    spr->setThick(size > 3 ? 3 : 1);
    spr->setAlpha(255);
    // The parameter nm has been moved from by now, so the member must be read.
    if (this->nm) txt = std::make_unique<LayerText>(*this->nm, col, 10);
}

TaskMap::~TaskMap() {
    spr->del();
    if (txt) txt->del();
}

void TaskMap::start() {
    spr->start();
    spr->setRepeat(true);
    if (txt) {
        txt->start();
        txt->setRepeat(true);
    }
    initSize();
    Task::start();
}

void TaskMap::stop() {
    spr->del();
    if (txt) txt->del();
    Task::stop();
}

void TaskMap::initSize() {
    spr->init(x - sizeNow / 2, y - sizeNow / 2, sizeNow, sizeNow);
    if (!txt) return;
    const auto l = txt->getTextSize();
    const int w = l.width, h = l.height;
    if (x2 - w / 2 < 0)
        x2 = w / 2;
    else if (x2 + w / 2 > Game::SCR_W)
        x2 = Game::SCR_W - w / 2;
    if (y2 + h > Game::SCR_H) y2 = Game::SCR_H - h;
    txt->init(x2, y2, w, h);
}

void TaskMap::update() {
    ++cnt;
    if (type == TYPE_DRAW) sizeNow += 2;
    spr->setAlpha(std::max(0, spr->getAlpha() - alpha));
    // Alpha falls by 25 a frame, from 255 to 5 in ten frames; the eleventh starts the pulse again.
    if (cnt > MAX_CNT) {
        cnt = 0;
        sizeNow = size0;
        spr->setAlpha(255);
    }
    initSize();
    if (txt) txt->repaint();
    spr->repaint();
}

}  // namespace orv
