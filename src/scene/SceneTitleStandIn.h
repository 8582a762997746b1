#pragma once
#include <memory>

#include "Bamen.h"

namespace orv {

class SceneThread;

// Stands in for the title scene: runs the full start-up load and the font, then idles on the
// black screen.
class SceneTitleStandIn : public Bamen {
public:
    ORV_CLASS(SceneTitleStandIn)
    SceneTitleStandIn();
    ~SceneTitleStandIn() override;

protected:
    bool update() override;

private:
    std::unique_ptr<SceneThread> snSub;
};

}  // namespace orv
