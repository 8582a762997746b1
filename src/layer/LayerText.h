#pragma once
// The label layer: one line of text centred on its x position, with a black shadow.
#include <string>

#include "JGraphics.h"
#include "Layer.h"

namespace orv {

class LayerText : public Layer {
public:
    ORV_CLASS(LayerText)
    explicit LayerText(std::string val, int col = JGraphics::WHITE, int sz = 0)
        : txt(std::move(val)), col(col), sz(sz) {}

    void setText(std::string val) {
        txt = std::move(val);
        repaint();
    }
    const std::string& getText() const { return txt; }
    void setColor(int val) { col = val; }
    JGraphics::Label getTextSize() const { return JGraphics::getFontLabel(txt, sz); }

protected:
    void paintOfs(JGraphics* grp, int x0, int y0) override;

    std::string txt;
    int col;
    int sz;
    bool isCenter = true;
    bool isShadow = true;
};

}  // namespace orv
