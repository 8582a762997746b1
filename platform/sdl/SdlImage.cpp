#include "sdl/SdlImage.h"

#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace plat::sdl {

namespace {

// Takes the surface; nothing for a null one.
std::optional<Bitmap> toBitmap(SDL_Surface* s) {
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

}  // namespace

std::optional<Bitmap> SdlImage::load(const std::string& path) {
    return toBitmap(IMG_Load(path.c_str()));
}

std::optional<Bitmap> SdlImage::decode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? toBitmap(IMG_Load_RW(rw, 1)) : std::nullopt;
}

bool SdlImage::savePng(const Bitmap& bmp, const std::string& path) {
    return writePng(bmp, path);
}

}  // namespace plat::sdl
