/*
 * Animates one shared picture over a map tile. Each start method resets the state through begin()
 * and then sets speeds, and update() applies whichever speeds are not 0. The zoom and fade speeds
 * grow by 1 a frame, and crossing a limit ends the task.
 */
#include "task/TaskTouch.h"

#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"

namespace orv {

std::unique_ptr<LayerImg> TaskTouch::sprTouch;

void TaskTouch::dropSpr() {
    // Detached first, so that the parent layer keeps no link to a deleted picture.
    if (sprTouch && sprTouch->isChild()) sprTouch->delChild();
    sprTouch.reset();
}

TaskTouch::TaskTouch(Map* m, int mx, int my) : map(m) {
    if (!sprTouch) {
        sprTouch = std::make_unique<LayerImg>();
        sprTouch->init(0, 0, SIZE, SIZE);
        sprTouch->setImgSrc(Main::getBitmapData(NO_IMG_OK));
    }
    pmxSpr = mx * Map::MAS_SIZE;
    pmySpr = my * Map::MAS_SIZE;
}

void TaskTouch::setPos(int mx, int my) {
    pmxSpr = mx * Map::MAS_SIZE;
    pmySpr = my * Map::MAS_SIZE;
    updatePos();
}

void TaskTouch::updatePos() {
    if (!sprTouch->isChild() || !map) return;
    // Recomputed in each update because the map may scroll under the marker. Subtracting 12, half
    // of SIZE, puts the picture's middle at MAS_SIZE2 into the tile.
    sprTouch->setPos(map->getScrPxFromMapPos(pmxSpr) - SIZE / 2 + Map::MAS_SIZE2,
                     map->getScrPyFromMapPos(pmySpr) - SIZE / 2 + Map::MAS_SIZE2);
}

void TaskTouch::begin(int img) {
    if (map) {
        // The picture is shared, so it may still hang on another map's layer.
        if (sprTouch->isChild() && sprTouch->getOya() != map->getLayer()) sprTouch->delChild();
        map->addChild(sprTouch.get(), PRIO_SPR);
    }
    // A negative img keeps the current picture.
    if (img >= 0) sprTouch->setImgSrc(Main::getBitmapData(img));
    zm = 100;
    angle = 0;
    alpha = 0;
    zmSpd = angleSpd = alphaSpd = 0;
    sprTouch->clear();
    updatePos();
}

void TaskTouch::startKeiro() {
    begin(NO_IMG_OK);
    anim = Anim::Keiro;
    angleSpd = 6;
}

void TaskTouch::startComp() {
    if (!isAlive()) return;
    begin(-1);
    anim = Anim::Comp;
    // Zoom runs 101, 103, 106 and so on; the 14th update reaches 205 and ends the task before the
    // fade does.
    zmSpd = 1;
    alpha = -100;
    alphaSpd = -3;
}

void TaskTouch::startCancel() {
    if (!isAlive()) return;
    begin(-1);
    anim = Anim::Cancel;
    // Zoom falls by 5, 6, 7 and so on: 5 is left after ten updates, and the 11th ends the task.
    zmSpd = -5;
    alphaSpd = -5;
}

void TaskTouch::startNG() {
    if (!isAlive()) return;
    begin(NO_IMG_NG);
    anim = Anim::NG;
    // Only the fade runs: alpha is -243 after 18 updates and -266 after the 19th, which passes
    // -255.
    alphaSpd = -5;
}

void TaskTouch::stop() {
    if (sprTouch && sprTouch->isChild()) sprTouch->delChild();
    Task::stop();
}

void TaskTouch::update() {
    updatePos();
    if (zmSpd != 0) {
        zm += zmSpd;
        zmSpd += zmSpd < 0 ? -1 : 1;
        if (zm <= 0 || zm >= 200) {
            stop();
            return;
        }
        sprTouch->setZoom(zm, zm);
    }
    if (angleSpd != 0) {
        angle = (angle + angleSpd) % 360;
        sprTouch->setAngle(angle);
    }
    if (alphaSpd != 0) {
        alpha += alphaSpd;
        --alphaSpd;
        if (alpha <= -255) {
            stop();
            return;
        }
        sprTouch->setCol(0, 0, 0, alpha);
    }
    sprTouch->repaint();
}

}  // namespace orv
