/*
 * Sways a sprite by tweening a holder between two poses. toPose joins a tween and queues itself
 * for the other pose, while apply copies the holder to the sprite at each tween update, turning
 * zoom factors into percent.
 */
#include "anim/ThreadEne.h"

#include "Num.h"
#include "layer/LayerImg.h"

namespace orv {

ThreadEne::ThreadEne(LayerImg* s, double zx, double zy) : spr(s), sx0(zx), sy0(zy), y0(s->getY()) {
    const int h = s->getHeight();
    // With a height of 50 and both zooms at 1, k is 0.02, so pose1 is 0.96 wide and 1.04 tall.
    const double k = h > 0 ? 1.0 / h : 0;
    // The sign follows the mirroring, so pose1 is the narrower one there too: -1 becomes -0.96,
    // not -1.04.
    const double kx = sx0 < 0 ? -k : k;
    pose1.scaleX = sx0 - 2 * kx;
    pose1.scaleY = sy0 + 2 * k;
    pose1.y = y0 - 1;
    pose2.scaleX = sx0 + 2 * kx;
    pose2.scaleY = sy0 - 2 * k;
    pose2.y = y0 + 1;
    holder = std::make_unique<plat::co::TweenProps>();
    holder->scaleX = sx0;
    holder->scaleY = sy0;
    holder->y = y0;
}

void ThreadEne::run() {
    toPose(pose1, true);
}

void ThreadEne::toPose(const plat::co::TweenProps& pose, bool first) {
    if (!spr) return;
    using P = plat::co::TweenProp;
    tw = std::make_shared<plat::co::Tween>(holder.get(), TIME, "easeInOutSine");
    tw->to(P::ScaleX, pose.scaleX).to(P::ScaleY, pose.scaleY).to(P::Y, pose.y);
    tw->onUpdate([this] { apply(); });
    tw->start();
    join(tw);
    if (first)
        next([this] { toPose(pose2, false); }, "");
    else
        next([this] { toPose(pose1, true); }, "");
}

void ThreadEne::apply() {
    if (!spr) return;
    spr->setZoom(num::toInt(holder->scaleX * 100), num::toInt(holder->scaleY * 100));
    spr->setPos(spr->getX(), num::toInt(holder->y));
}

void ThreadEne::finish() {
    if (!spr) return;
    spr->setZoom(sx0 * 100, sy0 * 100);
    spr->setPos(spr->getX(), static_cast<int>(y0));
    // Cleared before the tween is stopped: a later apply or toPose then returns at once and the
    // restored pose stays.
    spr = nullptr;
    if (tw) tw->stop();
}

}  // namespace orv
