// A picture file as the loaders decode it: a picture or nothing, and a picture is not empty.
#ifdef ORV_HAVE_SDL
#include <span>

#include "FuzzTarget.h"
#include "sdl/SdlImage.h"

using namespace orv;

ORV_FUZZ_TARGET(picture) {
    static plat::sdl::SdlImage codec;
    if (auto bmp = codec.decode(std::span<const uint8_t>(data, size))) {
        ORV_FUZZ_CHECK(bmp->width() > 0 && bmp->height() > 0);
        ORV_FUZZ_CHECK(bmp->data() != nullptr);
    }
    return 0;
}
#endif
