#pragma once
// The background-restore layer: puts back a screen rectangle saved in a screen-copy slot, so a small
// moving piece can be redrawn over a window without repainting the window.
#include "Layer.h"

namespace orv {

class LayerFix : public Layer {
public:
    ORV_CLASS(LayerFix)
    explicit LayerFix(int ix) : hcIx(ix) {}

    // Takes the geometry and saves the screen rectangle under it into the slot.
    void init(int x, int y, int w, int h) override;
    // Shows the layer first in the list, only while a saved background exists.
    void start() override;
    // One last restore; afterwards start() does nothing until a new save.
    void lastStart();
    bool isSaved() const { return ari; }
    int getHcIx() const { return hcIx; }

protected:
    void paintOfs(JGraphics* grp, int x, int y) override;

private:
    int hcIx;
    bool ari = false;
};

}  // namespace orv
