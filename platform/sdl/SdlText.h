#pragma once
// Text through SDL2_ttf. Needs no video device, so headless runs use it too.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "Text.h"

struct _TTF_Font;

namespace plat::sdl {

struct SdlTextConfig {
    // Font files used instead of the fontconfig look-up when set: the CJK collection, whose faces 5,
    // 7 and 8 are the monospaced Japanese, simplified and traditional Chinese ones, and the default
    // font.
    std::string monoFile;
    std::string sansFile;
    // From the environment: ORVEL_FONT_MONO and ORVEL_FONT_SANS.
    static SdlTextConfig fromEnv();
};

class SdlText : public TextEngine {
public:
    // Finds and opens every face; a missing one raises FontError naming its Debian package.
    explicit SdlText(const SdlTextConfig& cfg = SdlTextConfig::fromEnv());
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    int width(const FontSpec& font, std::string_view text) override;
    int height(const FontSpec& font, std::string_view text) override;
    const TextMask* render(const FontSpec& font, std::string_view text) override;

    // File and face index of each face, for diagnostics.
    std::string describe() const;

private:
    enum FaceId { JA, SC, TC, SANS, FACES };
    struct Face {
        std::string file;
        long index = 0;
    };
    struct Entry {
        int w = -1, h = -1;
        bool rendered = false;
        TextMask mask;
        std::list<std::string>::iterator lru;
    };

    static FaceId faceOf(const FontSpec& f);
    _TTF_Font* font(FaceId id, int px);
    Entry& entry(const FontSpec& f, std::string_view text, std::string& clean);
    void measure(Entry& e, _TTF_Font* fnt, const std::string& clean);

    Face faces_[FACES];
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> lru_;
    static constexpr size_t CACHE_MAX = 1024;
};

}  // namespace plat::sdl
