/*
 * Shows a short list over the field and ends the scene with the result code of the chosen row.
 * update() first takes a snapshot of rows() and fills the menu and its text layer from it in the
 * same order, then polls until a row is chosen. A row's position is its index into that snapshot,
 * so the three must stay in step.
 */
#include "scene/SceneMainMenuStandIn.h"

#include <string>

#include "Cell.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

// Falls back to the number itself when the map table has no such row or the row has no name
// column.
std::string mapName(int no) {
    if (no < 0 || static_cast<size_t>(no) >= Main::MAP_INF.size()) return std::to_string(no);
    const Row& r = Main::MAP_INF[static_cast<size_t>(no)];
    return static_cast<size_t>(Main::MI_NAME) < r.size() ? r[Main::MI_NAME].str() : std::to_string(no);
}

}  // namespace

SceneMainMenuStandIn::SceneMainMenuStandIn() = default;
SceneMainMenuStandIn::~SceneMainMenuStandIn() = default;

std::vector<int> SceneMainMenuStandIn::rows() {
    std::vector<int> r{RES_CLOSE, RES_QUIT};
    // Warp k becomes -100 - k, so the third place gives -102; update() reverses this for the
    // label.
    for (size_t k = 0; k < Main::worps.size(); ++k) r.push_back(-100 - static_cast<int>(k));
    const TaskChar* c = SceneField::chrControl;
    Map* map = SceneField::getMap();
    if (c && map && c->isBird() && map->isTooreru(c->getMapX(), c->getMapY()) &&
        !map->ariAny2(c, c->getMapX(), c->getMapY()))
        r.push_back(RES_LAND);
    return r;
}

bool SceneMainMenuStandIn::update() {
    switch (phase) {
        case 0: {
            codes = rows();
            if (!spr) spr = std::make_unique<LayerMenuText>(static_cast<int>(Main::MAX_WORP) + 3);
            // Without a free menu the scene ends as if closed.
            menu = TaskMenuNormal::getMember();
            if (!menu) {
                setResult(RES_CLOSE);
                stop();
                return true;
            }
            menu->init();
            menu->setLayer(spr.get());
            for (size_t i = 0; i < codes.size(); ++i) menu->addItem(static_cast<int>(i));
            menu->setPageRow(8);
            menu->startView(0, 0, 120, 8 * 20 + 2 * Main::H_WAKU);
            spr->setYohaku(Main::W_WAKU, Main::H_WAKU);
            for (int c : codes)
                spr->addMoji(c == RES_CLOSE  ? "Close"
                             : c == RES_QUIT ? "Quit"
                             : c == RES_LAND ? "Get off"
                                             : "Warp " + mapName(Main::getWorpColum(-100 - c, 3)));
            menu->start();
            Softkey::push(std::nullopt, std::nullopt);
            Bamen::setPause(true);
            phase = 1;
            return true;
        }
        case 1: {
            const int ix = menu ? menu->getResult() : 0;
            // Negative means no row is chosen yet, so the scene pauses again.
            if (ix < 0) {
                Bamen::setPause(true);
                return true;
            }
            Softkey::pop();
            // The menu is released before the layer it draws on is destroyed.
            menu->release();
            menu = nullptr;
            spr->del();
            spr.reset();
            setResult(codes.at(static_cast<size_t>(ix)));
            stop();
            return true;
        }
    }
    return true;
}

}  // namespace orv
