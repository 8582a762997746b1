#include "Event.h"

#include "Map.h"
#include "scene/SceneField.h"

namespace orv {

void Event::clear() {
    for (auto& p : ptns) p.clear();
    enable = false;
    copySou = copyNo = -1;
}

void Event::init(int, int) {
    enable = true;
}

EvePtn* Event::getOwnPtn(int no) {
    return no >= 0 && no < SUU_PTN ? &ptns[static_cast<size_t>(no)] : nullptr;
}

EvePtn* Event::getPtn(int no) {
    Event* e = this;
    // Copy chains end at an event with pages of its own; the bound keeps a bad one from hanging.
    for (int depth = 0; depth < 64 && e->copySou >= 0; ++depth) {
        Map* map = SceneField::getMap();
        Event* next = map ? map->getEvent(e->copySou, e->copyNo) : nullptr;
        if (!next || next == e) return nullptr;
        e = next;
    }
    return e->copySou >= 0 ? nullptr : e->getOwnPtn(no);
}

int Event::getPtnNo() {
    for (int i = 0; i < SUU_PTN; ++i) {
        const EvePtn* p = getPtn(i);
        if (p && p->isAlive() && p->okJouken()) return i;
    }
    return -1;
}

}  // namespace orv
