#include "sdl/SdlImage.h"

#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace plat::sdl {
namespace {

// Far above any picture the game ships; a larger file is not read into memory.
constexpr std::streamoff MAX_FILE = 64 << 20;

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size < 0 || size > MAX_FILE) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return in.read(reinterpret_cast<char*>(out.data()), size).gcount() == size;
}

// Takes the surface; nothing for a null or empty one.
std::optional<Bitmap> toBitmap(SDL_Surface* s) {
    if (!s) return std::nullopt;
    SDL_Surface* c =
        s->w > 0 && s->h > 0 ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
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
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) return std::nullopt;
    return decode(bytes);
}

std::optional<Bitmap> SdlImage::decode(std::span<const uint8_t> bytes) {
    // The system decoder can loop for ever on a chunk that runs past the end of the file, so the
    // chunk list is walked first and only a sound PNG reaches it.
    if (bytes.empty() || !isPngWellFormed(bytes.data(), bytes.size())) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    return toBitmap(s);
}

bool SdlImage::savePng(const Bitmap& bmp, const std::string& path) {
    return writePng(bmp, path);
}

}  // namespace plat::sdl
