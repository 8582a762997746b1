#include "sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

namespace plat::sdl {
namespace {

constexpr const char* PKG_CJK = "fonts-noto-cjk";
constexpr const char* PKG_SANS = "fonts-dejavu-core";

struct Want {
    const char* family;
    long faceInFile;  // face of a collection named by a setting
    const char* pkg;
};
// In the order of SdlText::FaceId.
constexpr Want WANT[] = {
    {"Noto Sans Mono CJK JP", 5, PKG_CJK}, {"Noto Sans Mono CJK SC", 7, PKG_CJK},
    {"Noto Sans Mono CJK TC", 8, PKG_CJK}, {"Noto Sans CJK JP", 0, PKG_CJK},
    {"Noto Sans CJK SC", 2, PKG_CJK},      {"Noto Sans CJK TC", 3, PKG_CJK},
    {"DejaVu Sans", 0, PKG_SANS},
};

// The code point at s[i] of valid UTF-8, advancing i.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    return cp;
}

// The file and face of exactly this family, through fontconfig; false when only a substitute exists.
bool lookUp(FcConfig* cfg, const char* family, std::string& file, long& index) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) return false;
    FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(cfg, pat, &res);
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

// Reads n bytes at an offset of a font file; false past its end.
using ReadAt = std::function<bool(size_t at, size_t n, uint8_t* out)>;

// The share of the em above the baseline: the typographic ascender over the typographic height of
// the face's OS/2 table, which for the CJK faces is their ideographic em box (0.88). 0 when the face
// has no usable table.
double emAscentShare(const ReadAt& read, long index) {
    uint8_t b[16];
    auto u32 = [&](int at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    size_t dir = 0;
    if (!read(0, 12, b)) return 0;
    if (u32(0) == 0x74746366) {  // "ttcf": a collection, the face's directory at its offset
        if (index < 0 || index >= static_cast<long>(u32(8)) || !read(12 + 4 * size_t(index), 4, b)) return 0;
        dir = u32(0);
        if (!read(dir, 12, b)) return 0;
    }
    const int tables = b[4] << 8 | b[5];
    for (int i = 0; i < tables; ++i) {
        if (!read(dir + 12 + 16 * size_t(i), 16, b)) return 0;
        if (std::memcmp(b, "OS/2", 4) != 0) continue;
        if (!read(size_t(u32(8)) + 68, 4, b)) return 0;
        const int asc = static_cast<int16_t>(b[0] << 8 | b[1]), desc = static_cast<int16_t>(b[2] << 8 | b[3]);
        return asc > 0 && desc <= 0 ? static_cast<double>(asc) / (asc - desc) : 0;
    }
    return 0;
}

double emAscentShareOfFile(const std::string& file, long index) {
    std::ifstream in(file, std::ios::binary);
    return emAscentShare(
        [&](size_t at, size_t n, uint8_t* out) {
            in.clear();
            in.seekg(static_cast<std::streamoff>(at));
            in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
            return in.gcount() == static_cast<std::streamsize>(n);
        },
        index);
}

double emAscentShareOfBytes(const std::vector<uint8_t>& bytes) {
    return emAscentShare(
        [&](size_t at, size_t n, uint8_t* out) {
            if (at > bytes.size() || n > bytes.size() - at) return false;
            std::memcpy(out, bytes.data() + at, n);
            return true;
        },
        0);
}

// The same share from the line metrics, for a face without a usable OS/2 table.
double emAscentShareOfLine(TTF_Font* f) {
    const int asc = TTF_FontAscent(f), desc = TTF_FontDescent(f);
    return asc > 0 && asc - desc > 0 ? static_cast<double>(asc) / (asc - std::min(desc, 0)) : 1;
}

}  // namespace

SdlTextConfig SdlTextConfig::fromEnv() {
    SdlTextConfig c;
    if (const char* v = std::getenv("ORVEL_FONT_MONO")) c.monoFile = v;
    if (const char* v = std::getenv("ORVEL_FONT_SANS")) c.sansFile = v;
    return c;
}

SdlText::SdlText(const SdlTextConfig& cfg) : faces_(SYSTEM_FACES) {
    if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
    // A configuration of our own, released once the faces are known.
    FcConfig* fc = nullptr;
    try {
        for (int i = 0; i < SYSTEM_FACES; ++i) {
            const std::string& set = i == SANS ? cfg.sansFile : cfg.monoFile;
            Face& f = faces_[i];
            if (!set.empty()) {
                f.file = set;
                f.index = WANT[i].faceInFile;
            } else if (!(fc || (fc = FcInitLoadConfigAndFonts())) ||
                       !lookUp(fc, WANT[i].family, f.file, f.index)) {
                throw FontError(std::string("font \"") + WANT[i].family +
                                "\" not found by fontconfig: install the Debian package " + WANT[i].pkg);
            }
            TTF_Font* opened = font(i, 24);
            if (!opened)
                throw FontError(std::string("cannot open font \"") + WANT[i].family + "\" (" + f.file +
                                ", face " + std::to_string(f.index) + "): " + TTF_GetError() +
                                "; install the Debian package " + WANT[i].pkg);
            f.emAscent = emAscentShareOfFile(f.file, f.index);
            if (!(f.emAscent > 0)) f.emAscent = emAscentShareOfLine(opened);
        }
        if (fc) FcConfigDestroy(fc);
    } catch (...) {
        if (fc) FcConfigDestroy(fc);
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
    for (int i = 0; i < SYSTEM_FACES; ++i)
        s += std::string(WANT[i].family) + ": " + faces_[i].file + " #" + std::to_string(faces_[i].index) +
             "\n";
    for (size_t i = SYSTEM_FACES; i < faces_.size(); ++i)
        s += faces_[i].name + ": registered, " + std::to_string(faces_[i].data->size()) + " bytes\n";
    return s;
}

std::vector<int> SdlText::chainOf(const FontSpec& f) const {
    const int mono = f.lang == "zh" ? SC : f.lang == "zht" ? TC : JA;
    if (f.embedded) {
        for (size_t i = SYSTEM_FACES; i < faces_.size(); ++i)
            if (faces_[i].name == f.name) return {static_cast<int>(i), mono, SANS};
        // Never a silent substitute: the caller learns that the name is wrong.
        throw FontError("font \"" + f.name + "\" is not registered");
    }
    if (f.name == FONT_DEVICE_MONO) return {mono, SANS};
    // The default font: the language's own face where it has one.
    if (f.lang == "ja") return {SANS_JA, SANS};
    if (f.lang == "zh") return {SANS_SC, SANS};
    if (f.lang == "zht") return {SANS_TC, SANS};
    return {SANS, SANS_JA};
}

TTF_Font* SdlText::font(int face, int px) {
    px = std::clamp(px, 1, 1000);
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const Face& fc = faces_[face];
    TTF_Font* f = nullptr;
    if (fc.data) {
        SDL_RWops* rw = SDL_RWFromConstMem(fc.data->data(), static_cast<int>(fc.data->size()));
        f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    } else {
        f = TTF_OpenFontIndex(fc.file.c_str(), px, fc.index);
    }
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    fonts_.emplace(key, f);
    return f;
}

void SdlText::forgetFonts(int face) {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->first.first == face) {
            TTF_CloseFont(it->second);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    cache_.clear();
    lru_.clear();
}

std::string SdlText::registerFont(std::vector<std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw FontError("not a font: " + std::to_string(bytes.size()) + " bytes");
    auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // Read as data by FreeType; a file that does not parse as TrueType or OpenType is refused here.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, 24) : nullptr;
    if (!f) throw FontError(std::string("not a font: ") + TTF_GetError());
    const char* fam = TTF_FontFaceFamilyName(f);
    std::string name = fam ? fam : "";
    if (name.empty()) {
        TTF_CloseFont(f);
        throw FontError("the font has no family name");
    }
    int id = -1;
    for (size_t i = SYSTEM_FACES; i < faces_.size(); ++i)
        if (faces_[i].name == name) id = static_cast<int>(i);
    if (id >= 0) {
        // The same family again: the new file replaces the old one.
        forgetFonts(id);
    } else {
        id = static_cast<int>(faces_.size());
        faces_.emplace_back();
        faces_.back().name = name;
    }
    faces_[id].emAscent = emAscentShareOfBytes(*data);
    if (!(faces_[id].emAscent > 0)) faces_[id].emAscent = emAscentShareOfLine(f);
    faces_[id].data = std::move(data);
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    fonts_.emplace(std::make_pair(id, 24), f);
    return name;
}

SdlText::Entry& SdlText::entry(const FontSpec& f, std::string_view text) {
    const std::vector<int> chain = chainOf(f);
    const int px = std::clamp(f.px, 1, 1000);
    std::string key;
    key.reserve(text.size() + 2 * chain.size() + 8);
    for (int id : chain) {
        key.push_back(static_cast<char>(1 + (id & 0x7F)));
        key.push_back(static_cast<char>(1 + (id >> 7)));
    }
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&px), sizeof px);
    key.append(text);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second;
    }
    if (cache_.size() >= CACHE_MAX) {
        cache_.erase(lru_.back());
        lru_.pop_back();
    }
    lru_.push_front(key);
    Entry& e = cache_[key];
    e.lru = lru_.begin();
    // Each character goes to the first face that has a glyph for it, the first face when none has.
    const std::string clean = sanitizeUtf8(text);
    for (size_t i = 0; i < clean.size();) {
        size_t at = i;
        uint32_t cp = nextCodePoint(clean, i);
        // Control characters (a line feed left in a table text) take no room and draw no box.
        if (cp < 0x20 || cp == 0x7F) continue;
        int face = chain.front();
        for (int id : chain)
            if (TTF_Font* fnt = font(id, px); fnt && TTF_GlyphIsProvided32(fnt, cp)) {
                face = id;
                break;
            }
        if (e.runs.empty() || e.runs.back().face != face) e.runs.push_back(Run{face, {}});
        e.runs.back().text.append(clean, at, i - at);
    }
    measure(e, chain, px);
    return e;
}

void SdlText::measure(Entry& e, const std::vector<int>& chain, int px) {
    e.w = 0;
    e.h = 0;
    if (!font(chain.front(), px)) return;
    // A line is one em tall whatever its text, as the screen's layouts assume.
    e.h = px;
    for (const Run& r : e.runs) {
        TTF_Font* f = font(r.face, px);
        if (!f) continue;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0) e.w += w;
    }
}

int SdlText::width(const FontSpec& f, std::string_view text) {
    return entry(f, text).w;
}

int SdlText::height(const FontSpec& f, std::string_view text) {
    return entry(f, text).h;
}

const TextMask* SdlText::render(const FontSpec& f, std::string_view text) {
    if (text.empty()) {
        chainOf(f);  // an unknown font is an error even with nothing to draw
        return nullptr;
    }
    Entry& e = entry(f, text);
    if (e.rendered) return e.mask.w > 0 ? &e.mask : nullptr;
    e.rendered = true;
    if (e.w <= 0 || e.h <= 0) return nullptr;
    const int px = std::clamp(f.px, 1, 1000);
    // Every face's em box starts at the top of the line: its baseline lies at its own share of the
    // em, not at its full ascent. Accents and descenders reaching past the box keep their ink in a
    // margin around it.
    const int margin = (px + 3) / 4;
    e.mask.w = e.w;
    e.mask.h = e.h + 2 * margin;
    e.mask.top = margin;
    e.mask.cov.assign(static_cast<size_t>(e.mask.w) * e.mask.h, 0);
    int x0 = 0;
    for (const Run& r : e.runs) {
        TTF_Font* fnt = font(r.face, px);
        if (!fnt) continue;
        int rw = 0, rh = 0;
        TTF_SizeUTF8(fnt, r.text.c_str(), &rw, &rh);
        SDL_Surface* s = TTF_RenderUTF8_Blended(fnt, r.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s) {
            const int baseline = static_cast<int>(std::lround(faces_[r.face].emAscent * px));
            const int y0 = margin + baseline - TTF_FontAscent(fnt);
            SDL_LockSurface(s);
            for (int y = std::max(0, -y0); y < s->h && y0 + y < e.mask.h; ++y) {
                const auto* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                uint8_t* out = e.mask.cov.data() + static_cast<size_t>(y0 + y) * e.w;
                for (int x = 0; x < s->w && x0 + x < e.w; ++x)
                    out[x0 + x] = std::max(out[x0 + x], static_cast<uint8_t>(row[x] >> 24));
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
        x0 += rw;
    }
    return &e.mask;
}

}  // namespace plat::sdl
