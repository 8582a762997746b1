#include "scene/ThreadEdit.h"

namespace orv {

void ThreadEdit::startFloorSet() {
    startFloorList();
}

}  // namespace orv
