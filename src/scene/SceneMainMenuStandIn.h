#pragma once
// Stands in for the field main menu: a list to close it, quit play, warp to each visited place and,
// aboard a flying ship that can land, get off. Ends with 0, -9, -100 - k or -12.
#include <memory>
#include <vector>

#include "Bamen.h"

namespace orv {

class LayerMenuText;
class TaskMenuNormal;

class SceneMainMenuStandIn : public Bamen {
public:
    ORV_CLASS(SceneMainMenuStandIn)
    static constexpr int RES_CLOSE = 0, RES_QUIT = -9, RES_LAND = -12;
    SceneMainMenuStandIn();
    ~SceneMainMenuStandIn() override;
    // The results of the rows, top to bottom, as the menu now offers them.
    static std::vector<int> rows();

protected:
    bool update() override;

private:
    std::unique_ptr<LayerMenuText> spr;
    TaskMenuNormal* menu = nullptr;
    std::vector<int> codes;
};

}  // namespace orv
