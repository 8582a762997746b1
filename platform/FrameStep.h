#pragma once
// One logic frame as every loop runs it: the sound and HTTP completions that came in since the last
// frame are delivered on this thread, then the stage's frame is dispatched.

namespace plat {

class Stage;

void stepFrame(Stage& stage);

}  // namespace plat
