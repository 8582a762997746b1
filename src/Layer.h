#pragma once
#include "Node.h"

namespace orv {

class JGraphics;

// A display layer in the priority list of layers, drawn only when flagged.
class Layer : public Node {
public:
    ORV_CLASS(Layer)
    // Removes the layer from its list; subclasses release what they hold.
    virtual void del();
    // The paint pass: every flagged layer, in priority order, onto the screen.
    static void paintSprite(JGraphics* grp);
};

}  // namespace orv
