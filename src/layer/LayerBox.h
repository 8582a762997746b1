/*
 * Keeps the settings that paintOfs reads at each draw; the plain setters store their value
 * unchecked.
 */
#pragma once
// The box layer: a filled or outlined rectangle with opacity.
#include "Layer.h"

namespace orv {

class LayerBox : public Layer {
public:
    ORV_CLASS(LayerBox)
    static constexpr int ASRT_FILL = 0;
    static constexpr int ASRT_DRAW = 1;

    // Puts thickness back to 1 and opacity to 255, so set either one after this call.
    void initBox(int asrt, int x, int y, int w, int h, int col);
    void setAsrt(int val) { asrt = val; }
    void setColor(int val) { col = val; }
    void setThick(int val) { thick = val; }
    void setAlpha(int val);
    int getAlpha() const { return alpha; }

protected:
    void paintOfs(JGraphics* grp, int x, int y) override;

    int asrt = ASRT_FILL;
    int col = 0;
    int alpha = 255;
    // Read only when outlining.
    int thick = 1;
};

}  // namespace orv
