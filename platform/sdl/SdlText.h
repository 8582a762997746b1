#pragma once
// Text through SDL2_ttf. Needs no video device, so headless runs use it too.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Text.h"

struct _TTF_Font;

namespace plat::sdl {

struct SdlTextConfig {
    // Font files used instead of the fontconfig look-up when set: the CJK collection, whose faces 0,
    // 2 and 3 are the proportional and 5, 7 and 8 the monospaced Japanese, simplified and
    // traditional Chinese ones, and the default font.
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
    std::string registerFont(std::vector<std::uint8_t> bytes) override;

    // File and face index of each face, for diagnostics.
    std::string describe() const;

private:
    // The system faces; registered fonts follow them.
    enum FaceId { JA, SC, TC, SANS_JA, SANS_SC, SANS_TC, SANS, SYSTEM_FACES };
    struct Face {
        std::string file;
        long index = 0;
        // Share of the em above the baseline.
        double emAscent = 0.8;
        // A registered font: its family name and the file's bytes, kept while its fonts are open.
        std::string name;
        std::shared_ptr<const std::vector<std::uint8_t>> data;
    };
    // One stretch of text drawn with one face.
    struct Run {
        int face = 0;
        std::string text;
    };
    struct Entry {
        int w = -1, h = -1;
        bool rendered = false;
        std::vector<Run> runs;
        TextMask mask;
        std::list<std::string>::iterator lru;
    };

    // The faces tried for each character, first choice first.
    std::vector<int> chainOf(const FontSpec& f) const;
    _TTF_Font* font(int face, int px);
    Entry& entry(const FontSpec& f, std::string_view text);
    void measure(Entry& e, const std::vector<int>& chain, int px);
    void forgetFonts(int face);

    std::vector<Face> faces_;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> lru_;
    static constexpr size_t CACHE_MAX = 1024;
};

}  // namespace plat::sdl
