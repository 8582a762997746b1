#include "sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

constexpr const char* PKG_CJK = "fonts-noto-cjk";
constexpr const char* PKG_SANS = "fonts-dejavu-core";

struct Want {
    const char* family;
    long faceInFile;  // face of a collection named by a setting
    const char* pkg;
};
constexpr Want WANT[] = {
    {"Noto Sans Mono CJK JP", 5, PKG_CJK},
    {"Noto Sans Mono CJK SC", 7, PKG_CJK},
    {"Noto Sans Mono CJK TC", 8, PKG_CJK},
    {"DejaVu Sans", 0, PKG_SANS},
};

// The file and face of exactly this family, through fontconfig; false when only a substitute exists.
bool lookUp(const char* family, std::string& file, long& index) {
    if (!FcInit()) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) return false;
    FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    bool same = false;
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (!strcasecmp(reinterpret_cast<const char*>(s), family)) same = true;
    int ix = 0;
    if (same && FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) {
        file = reinterpret_cast<const char*>(s);
        if (FcPatternGetInteger(m, FC_INDEX, 0, &ix) != FcResultMatch) ix = 0;
        index = ix;
    } else {
        same = false;
    }
    FcPatternDestroy(m);
    return same;
}

}  // namespace

SdlTextConfig SdlTextConfig::fromEnv() {
    SdlTextConfig c;
    if (const char* v = std::getenv("ORVEL_FONT_MONO")) c.monoFile = v;
    if (const char* v = std::getenv("ORVEL_FONT_SANS")) c.sansFile = v;
    return c;
}

SdlText::SdlText(const SdlTextConfig& cfg) {
    if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
    try {
        for (int i = 0; i < FACES; ++i) {
            const std::string& set = i == SANS ? cfg.sansFile : cfg.monoFile;
            Face& f = faces_[i];
            if (!set.empty()) {
                f.file = set;
                f.index = WANT[i].faceInFile;
            } else if (!lookUp(WANT[i].family, f.file, f.index)) {
                throw FontError(std::string("font \"") + WANT[i].family +
                                "\" not found by fontconfig: install the Debian package " + WANT[i].pkg);
            }
            if (!font(static_cast<FaceId>(i), 24))
                throw FontError(std::string("cannot open font \"") + WANT[i].family + "\" (" + f.file +
                                ", face " + std::to_string(f.index) + "): " + TTF_GetError() +
                                "; install the Debian package " + WANT[i].pkg);
        }
    } catch (...) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        TTF_Quit();
        throw;
    }
}

SdlText::~SdlText() {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

std::string SdlText::describe() const {
    std::string s;
    for (int i = 0; i < FACES; ++i)
        s += std::string(WANT[i].family) + ": " + faces_[i].file + " #" + std::to_string(faces_[i].index) +
             "\n";
    return s;
}

SdlText::FaceId SdlText::faceOf(const FontSpec& f) {
    if (f.name != FONT_DEVICE_MONO) return SANS;
    if (f.lang == "zh") return SC;
    if (f.lang == "zht") return TC;
    return JA;
}

TTF_Font* SdlText::font(FaceId id, int px) {
    px = std::clamp(px, 1, 1000);
    auto key = std::make_pair(static_cast<int>(id), px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(faces_[id].file.c_str(), px, faces_[id].index);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    fonts_.emplace(key, f);
    return f;
}

SdlText::Entry& SdlText::entry(const FontSpec& f, std::string_view text, std::string& clean) {
    FaceId id = faceOf(f);
    int px = std::clamp(f.px, 1, 1000);
    std::string key;
    key.reserve(text.size() + 8);
    key.push_back(static_cast<char>('0' + id));
    key.append(reinterpret_cast<const char*>(&px), sizeof px);
    key.append(text);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        clean.clear();
        return it->second;
    }
    if (cache_.size() >= CACHE_MAX) {
        cache_.erase(lru_.back());
        lru_.pop_back();
    }
    lru_.push_front(key);
    Entry& e = cache_[key];
    e.lru = lru_.begin();
    clean = sanitizeUtf8(text);
    measure(e, font(id, px), clean);
    return e;
}

void SdlText::measure(Entry& e, TTF_Font* fnt, const std::string& clean) {
    e.w = 0;
    e.h = 0;
    if (!fnt) return;
    e.h = TTF_FontHeight(fnt);
    if (clean.empty()) return;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(fnt, clean.c_str(), &w, &h) == 0) {
        e.w = w;
        e.h = h;
    }
}

int SdlText::width(const FontSpec& f, std::string_view text) {
    std::string clean;
    return entry(f, text, clean).w;
}

int SdlText::height(const FontSpec& f, std::string_view text) {
    std::string clean;
    return entry(f, text, clean).h;
}

const TextMask* SdlText::render(const FontSpec& f, std::string_view text) {
    if (text.empty()) return nullptr;
    std::string clean;
    Entry& e = entry(f, text, clean);
    if (e.rendered) return e.mask.w > 0 ? &e.mask : nullptr;
    e.rendered = true;
    if (clean.empty()) clean = sanitizeUtf8(text);
    TTF_Font* fnt = font(faceOf(f), f.px);
    if (!fnt || e.w <= 0) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(fnt, clean.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
        if (!s) return nullptr;
    }
    SDL_LockSurface(s);
    e.mask.w = s->w;
    e.mask.h = s->h;
    e.mask.cov.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) e.mask.cov[static_cast<size_t>(y) * s->w + x] = row[x] >> 24;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return e.mask.w > 0 ? &e.mask : nullptr;
}

}  // namespace plat::sdl
