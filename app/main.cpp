// orvel: starts the game. Until the window exists this runs the frame loop headless.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "Game.h"
#include "headless/HeadlessLoop.h"

namespace {

void usage() {
    std::puts(
        "usage: orvel [--headless] [--frames N]\n"
        "  --headless   run without a window\n"
        "  --frames N   stop after N frames");
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 200;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            usage();
            return 0;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            const char* s = argv[++i];
            auto [p, ec] = std::from_chars(s, s + std::strlen(s), frames);
            if (ec != std::errc() || frames < 0) {
                std::fprintf(stderr, "orvel: --frames needs a whole number\n");
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--headless")) {
        } else {
            std::fprintf(stderr, "orvel: unknown argument %s\n", argv[i]);
            usage();
            return 2;
        }
    }
    std::puts("orvel: the window is not built yet; running the frame loop headless.");
    plat::HeadlessLoop loop;
    orv::Game game("en");
    loop.frames(static_cast<int>(frames));
    std::printf("orvel: ran %ld frames\n", frames);
    return 0;
}
