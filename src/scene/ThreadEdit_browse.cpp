#include "scene/ThreadEdit.h"

namespace orv {

void ThreadEdit::startBrowse() {
    finish();
}

void ThreadEdit::startRate() {
    finish();
}

}  // namespace orv
