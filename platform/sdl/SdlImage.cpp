#include "sdl/SdlImage.h"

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
    if (bmp.width() <= 0 || bmp.height() <= 0) return false;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bmp.data()), bmp.width(), bmp.height(), 32,
                                           bmp.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace plat::sdl
