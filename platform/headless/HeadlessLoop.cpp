#include "HeadlessLoop.h"

namespace plat {

HeadlessLoop::HeadlessLoop() : clock_(0), saved_(env()) {
    env().clock = &clock_;
    env().stage = &stage_;
}

HeadlessLoop::~HeadlessLoop() {
    env() = saved_;
}

void HeadlessLoop::frame() {
    stage_.dispatchFrame();
    clock_.advance(FRAME_MS);
    ++frameNo_;
}

}  // namespace plat
