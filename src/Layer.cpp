#include "Layer.h"

#include "List.h"

namespace orv {

void Layer::del() {
    if (List* l = getList()) l->del(this);
}

void Layer::paintSprite(JGraphics*) {}

}  // namespace orv
