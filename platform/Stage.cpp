#include "Stage.h"

#include <algorithm>

namespace plat {

int Stage::addFrameListener(Listener f) {
    int id = nextId_++;
    listeners_.push_back(Entry{id, std::move(f)});
    return id;
}

void Stage::removeFrameListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Stage::dispatchFrame() {
    // Listeners may add or remove listeners; walk by id so neither skips nor repeats one.
    int lastId = 0;
    for (;;) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id > lastId; });
        if (it == listeners_.end()) break;
        lastId = it->id;
        Listener f = it->f;
        try {
            f();
        } catch (...) {
            if (errorSink_) {
                try {
                    errorSink_(std::current_exception());
                } catch (...) {
                }
            }
        }
    }
}

}  // namespace plat
