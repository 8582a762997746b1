#include "sdl/SdlImage.h"

#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace plat::sdl {

std::optional<Bitmap> SdlImage::load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return std::nullopt;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return std::nullopt;
    Bitmap b(c->w, c->h);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(b.data() + static_cast<size_t>(y) * c->w,
                    static_cast<const uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return b;
}

bool SdlImage::savePng(const Bitmap& bmp, const std::string& path) {
    return writePng(bmp, path);
}

}  // namespace plat::sdl
