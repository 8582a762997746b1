/*
 * Asks the stage for the orientation a layout pattern needs and runs the layout callback once the
 * stage has turned, or once a count of frames has run out. setMuki lays out at once when no turn
 * is needed or possible; otherwise it leaves an orientation listener and perhaps a timeout watcher
 * behind. orientationChange replaces these with a frame watcher that waits for a new stage size.
 * The listener ids double as state, 0 meaning that nothing is waited for.
 */
#include "Muki.h"

#include <cmath>

#include "Main.h"
#include "Num.h"

namespace orv {

// The resize listener stays quiet until a first layout has set lastPtn, as there is nothing to lay
// out again before that.
Muki::Muki(plat::Stage* st, IMuki* cb, std::function<void()> resize, bool dbg)
    : stage(st), callback(cb), resizeAdAfterRotate(std::move(resize)), debug(dbg) {
    if (stage) stage->scaleMode = plat::Stage::ScaleMode::NO_BORDER;
    svMuki = Orientation::DEFAULT;
    if (stage)
        funcResize = stage->addResizeListener([this] {
            // A turn still waited for brings its own layout.
            if (lastPtn >= 0 && !funcOrientationChange && !funcOrientationChangeEnterFrame &&
                !funcTimeOutEnterFrame)
                refit();
        });
}

// The listeners capture this, so each one still registered must go before the object does.
Muki::~Muki() {
    if (stage && funcResize) stage->removeResizeListener(funcResize);
    dropOrientationChange();
    dropFrame(funcOrientationChangeEnterFrame);
    dropFrame(funcTimeOutEnterFrame);
}

void Muki::init() {
    if (!stage) return;
    stage->scaleMode = plat::Stage::ScaleMode::NO_SCALE;
    stage->align = "TL";
}

// Patterns not listed, 6 among them, belong to the default orientation.
Muki::Orientation Muki::orientationOf(int ptn) {
    switch (ptn) {
        case 0:
        case 1:
        case 2:
        case 8:
            return Orientation::ROTATED_RIGHT;
        case 3:
        case 4:
        case 5:
        case 9:
            return Orientation::ROTATED_LEFT;
        default:
            return Orientation::DEFAULT;
    }
}

bool Muki::isSupportedMuki(Orientation o) const {
    if (!stage) return false;
    for (Orientation s : stage->supportedOrientations())
        if (s == o) return true;
    return false;
}

void Muki::layout(int ptn) {
    lastPtn = ptn;
    if (callback && stage) callback->kaiten(ptn, stage->stageWidth(), stage->stageHeight());
    if (resizeAdAfterRotate) resizeAdAfterRotate();
}

void Muki::refit() {
    if (callback && stage) callback->refit(lastPtn, stage->stageWidth(), stage->stageHeight());
    if (resizeAdAfterRotate) resizeAdAfterRotate();
}

void Muki::dropOrientationChange() {
    if (stage && funcOrientationChange) stage->removeOrientationListener(funcOrientationChange);
    funcOrientationChange = 0;
}

// Zeroes the caller's id as well, so dropping twice does no harm.
void Muki::dropFrame(int& slot) {
    if (stage && slot) stage->removeFrameListener(slot);
    slot = 0;
}

int Muki::setMuki(int ptn) {
    if (!stage) return 0;
    const int w0 = stage->stageWidth(), h0 = stage->stageHeight();
    const Orientation o0 = svMuki, o1 = orientationOf(ptn);
    if (debug) Main::log("Muki#setMuki ptn=" + std::to_string(ptn));
    if (!isSupportedMuki(o1)) {
        svMuki = Orientation::DEFAULT;
        layout(6);
        return 0;
    }
    // Compared with the orientation last asked for, not with one read from the stage.
    if (o1 == o0) {
        svMuki = o1;
        layout(ptn);
        return 1;
    }
    svMuki = o1;
    // A new request replaces whatever an earlier one still waits for.
    dropOrientationChange();
    dropFrame(funcOrientationChangeEnterFrame);
    dropFrame(funcTimeOutEnterFrame);
    eventArrived = false;
    // Registered before setOrientation, because the stage may answer inside that call.
    // eventArrived then tells that no timeout is needed.
    funcOrientationChange = stage->addOrientationListener(
        [this, ptn, o0, o1, w0, h0] { orientationChange(ptn, o0, o1, w0, h0); });
    stage->setOrientation(o1);
    if (!eventArrived) {
        // Counting down from 99, the watcher lets 99 frames pass and lays out on the 100th.
        cntTimeOut = CNT_WAIT;
        funcTimeOutEnterFrame = stage->addFrameListener([this, ptn] {
            if (--cntTimeOut >= 0) return;
            dropFrame(funcTimeOutEnterFrame);
            layout(ptn);
        });
    }
    return 2;
}

void Muki::orientationChange(int ptn, Orientation o0, Orientation o1, int w0, int h0) {
    eventArrived = true;
    dropOrientationChange();
    // A half turn usually keeps the size; a quarter turn that leaves the stage upright is a device
    // that could not turn.
    bool halfTurn = isTate(o0) == isTate(o1);
    // From right to left is a half turn, where an unchanged size is normal, so the wait is short:
    // layout comes on the 21st frame at the latest, against the 100th for a quarter turn. A
    // changed size ends either wait at once.
    cntSettle = halfTurn ? CNT_SETTLE : CNT_WAIT;
    bool fallBack = !halfTurn;
    dropFrame(funcTimeOutEnterFrame);
    dropFrame(funcOrientationChangeEnterFrame);
    funcOrientationChangeEnterFrame = stage->addFrameListener([this, fallBack, ptn, w0, h0] {
        --cntSettle;
        int w = stage->stageWidth(), h = stage->stageHeight();
        if (cntSettle >= 0 && w == w0 && h == h0) return;
        int p = ptn;
        if (cntSettle < 0 && fallBack && w < h) {
            p = 6;
            // Going back to DEFAULT makes a later request for the same turn count as new, so the
            // stage is asked again.
            svMuki = Orientation::DEFAULT;
        }
        dropFrame(funcOrientationChangeEnterFrame);
        layout(p);
    });
}

bool Muki::setAdPos(AdParams& params, int yAd, int wAd, int hAd) {
    if (!callback) return false;
    // At 320 dpi k is 2, so a yAd of 50 becomes 100; without a stage k is 1.
    double k = (stage ? stage->screenDpi : 160) / 160;
    yAd = num::toInt(yAd * k);
    int w = params.width != 0 ? params.width : wAd;
    int h0 = params.height != 0 ? params.height : hAd;
    int vw = callback->getWidth(), vh = callback->getHeight();
    int h = vh - yAd;
    if (vw < w || h < h0) return false;
    w = num::toInt(w * k);
    h0 = num::toInt(h0 * k);
    IMuki::Pos p = callback->getPos();
    // Centres the banner across the view: a view 800 wide and a banner of 640 leave 80 on the
    // left. floor also rounds a negative rest downwards.
    params.x = p.x + static_cast<int>(std::floor((vw - w) / 2.0));
    params.y = p.y + yAd + static_cast<int>(std::floor((h - h0) / 2.0));
    return true;
}

}  // namespace orv
