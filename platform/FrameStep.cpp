/*
 * Delivers finished sound and HTTP work first, so the stage's frame already sees its results.
 */
#include "FrameStep.h"

#include "Env.h"
#include "Sound.h"
#include "Stage.h"
#include "net/HttpClient.h"

namespace plat {

void stepFrame(Stage& stage) {
    if (Sound* s = env().sound) s->deliver();
    if (HttpClient* h = env().http) h->deliver();
    stage.dispatchFrame();
}

}  // namespace plat
