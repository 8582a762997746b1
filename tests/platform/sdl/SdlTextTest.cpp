// Text through SDL2_ttf: faces found by fontconfig, crisp sizes, bad input, missing fonts, fonts
// registered from bytes and the fall-back per character.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Text.h"
#include "sdl/SdlText.h"
#include "support/SampleData.h"

namespace plat::sdl {
namespace {

FontSpec mono(const char* lang, int px = 24) {
    return FontSpec{FONT_DEVICE_MONO, false, px, lang};
}

SdlText& engine() {
    static SdlText t;
    return t;
}

// The bytes of the default font's file, as fontconfig found it.
std::vector<std::uint8_t> defaultFontBytes() {
    const std::string d = engine().describe();
    const std::string tag = "DejaVu Sans: ";
    size_t at = d.find(tag);
    if (at == std::string::npos) return {};
    at += tag.size();
    std::string file = d.substr(at, d.find(" #", at) - at);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int inked(const TextMask* m) {
    int n = 0;
    if (m)
        for (uint8_t c : m->cov) n += c > 128;
    return n;
}

TEST(SdlText, FindsTheCjkFacesAndTheDefaultFont) {
    const std::string d = engine().describe();
    EXPECT_NE(d.find("NotoSansCJK-Regular.ttc #5"), std::string::npos) << d;
    EXPECT_NE(d.find("NotoSansCJK-Regular.ttc #7"), std::string::npos) << d;
    EXPECT_NE(d.find("NotoSansCJK-Regular.ttc #8"), std::string::npos) << d;
    // The proportional faces of the same collection serve the default font of each language.
    EXPECT_NE(d.find("Noto Sans CJK JP: "), std::string::npos) << d;
    EXPECT_NE(d.find("NotoSansCJK-Regular.ttc #0"), std::string::npos) << d;
    EXPECT_NE(d.find("NotoSansCJK-Regular.ttc #2"), std::string::npos) << d;
    EXPECT_NE(d.find("NotoSansCJK-Regular.ttc #3"), std::string::npos) << d;
    EXPECT_NE(d.find("DejaVuSans.ttf"), std::string::npos) << d;
}

TEST(SdlText, MonospacedMetricsAtViewSize) {
    SdlText& t = engine();
    // Latin is half the width of a full-width character in the monospaced face.
    EXPECT_EQ(t.width(mono("ja"), "ab"), t.width(mono("ja"), "漢"));
    EXPECT_EQ(t.width(mono("ja"), "漢字"), 48);
    EXPECT_EQ(t.width(mono("ja", 48), "漢字"), 96);
    const TextMask* m = t.render(mono("ja"), "漢");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->w, 24);
    EXPECT_EQ(t.height(mono("ja"), "a"), 24);  // the em box
    int solid = 0;
    for (uint8_t c : m->cov) solid += c == 255;
    EXPECT_GT(solid, 40);  // crisp strokes, not a blurred scale-up
    EXPECT_EQ(t.render(mono("ja"), ""), nullptr);
    EXPECT_EQ(t.width(mono("ja"), ""), 0);
    EXPECT_EQ(t.height(mono("ja"), ""), 24);
}

// The first and last rows with ink above half coverage, relative to the top of the text box.
std::pair<int, int> inkRows(const TextMask* m) {
    int top = 1 << 20, bottom = -(1 << 20);
    for (int y = 0; m && y < m->h; ++y)
        for (int x = 0; x < m->w; ++x)
            if (m->cov[static_cast<size_t>(y) * m->w + x] > 128) {
                top = std::min(top, y - m->top);
                bottom = std::max(bottom, y - m->top);
            }
    return {top, bottom};
}

TEST(SdlText, EveryFaceLiesInItsEmBoxFromTheTopOfTheLine) {
    SdlText& t = engine();
    const FontSpec sans{"", false, 24, "en"};
    for (int px : {20, 24, 48}) {
        for (const char* lang : {"ja", "zh", "zht", "en"})
            for (const FontSpec& f : {mono(lang, px), FontSpec{"", false, px, lang}}) {
                SCOPED_TRACE(std::string(f.name.empty() ? "sans " : "mono ") + lang + " " +
                             std::to_string(px));
                // A line is one em tall; ideographs fill the em box and stay inside it, in their own
                // face or taken from the CJK face for a Latin one.
                EXPECT_EQ(t.height(f, "Hg漢"), px);
                const auto [top, bottom] = inkRows(t.render(f, "漢"));
                EXPECT_GE(top, 0);
                EXPECT_LE(top, px / 12);
                EXPECT_LT(bottom, px);
                EXPECT_GE(bottom, px - 1 - px / 12);
                // Capitals stand on the baseline near the foot of the box, their tops inside it.
                const auto [ht, hb] = inkRows(t.render(f, "H"));
                EXPECT_GE(ht, 0);
                EXPECT_LT(hb, px * 9 / 10);
                EXPECT_GE(hb, px * 2 / 3);
            }
    }
    // Accents above capitals and descenders below the box keep their ink.
    EXPECT_LT(inkRows(t.render(sans, "\xC3\x89")).first, 0);  // É
    EXPECT_GT(inked(t.render(sans, "\xC3\x89")), inked(t.render(sans, "E")));
    EXPECT_GE(inkRows(t.render(sans, "g")).second, 20);
    // A line feed takes no room and draws no box.
    EXPECT_EQ(t.width(sans, "ab\ncd"), t.width(sans, "abcd"));
    EXPECT_EQ(t.render(sans, "ab\ncd")->cov, t.render(sans, "abcd")->cov);
}

TEST(SdlText, TheHalfWidthFontOfSimplifiedChineseMatchesItsCjkText) {
    // The build's half-width font, as the loader registers it.
    SdlText t;
    const std::vector<uint8_t> bytes =
        orv::test::readBytes(orv::test::sampleAssetRoot() / "font/fontHankaku.ttf");
    ASSERT_FALSE(bytes.empty());
    const std::string nm = t.registerFont(bytes);
    EXPECT_EQ(nm, "Noto Sans Mono CJK SC");
    const FontSpec half{nm, true, 24, "zh"};
    // Half-width Latin and digits: 6 logical px a character, on the baseline of the CJK text.
    EXPECT_EQ(t.width(half, "Lv 99 HP"), 8 * 12);
    EXPECT_EQ(t.height(half, "Lv"), 24);
    EXPECT_EQ(inkRows(t.render(half, "H")), inkRows(t.render(mono("zh"), "H")));
    EXPECT_EQ(inkRows(t.render(half, "0")), inkRows(t.render(mono("zh"), "0")));
}

TEST(SdlText, TheFaceFollowsTheLanguage) {
    SdlText& t = engine();
    // These are drawn differently in the Japanese, simplified and traditional Chinese forms.
    auto cov = [&](const char* lang) { return t.render(mono(lang), "直骨角")->cov; };
    std::vector<uint8_t> ja = cov("ja"), sc = cov("zh"), tc = cov("zht"), en = cov("en");
    EXPECT_NE(ja, sc);
    EXPECT_NE(sc, tc);
    EXPECT_EQ(ja, en);  // other languages take the Japanese face
    // The default font is proportional.
    FontSpec sans{"", false, 24, "en"};
    EXPECT_NE(t.width(sans, "iiii"), t.width(sans, "MMMM"));
}

TEST(SdlText, InvalidUtf8IsReplacedNotFatal) {
    SdlText& t = engine();
    EXPECT_EQ(t.width(mono("ja"),
                      "a\xFF"
                      "b"),
              t.width(mono("ja"),
                      "a\xEF\xBF\xBD"
                      "b"));
    EXPECT_NE(t.render(mono("ja"), "\xC3"), nullptr);
    EXPECT_GT(t.width(mono("ja"), "\xE6\xBC"), 0);
}

TEST(SdlText, ReplacementOfInvalidSequences) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\x80"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong lead
        {"\xE0\x80\xAF", "\xEF\xBF\xBD"},          // overlong three bytes
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},          // a surrogate
        {"\xE6\xBC"
         "x",
         "\xEF\xBF\xBD"
         "x"},                                 // cut short
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeUtf8(c.in), c.out) << c.in;
}

TEST(SdlText, AMissingFontIsOneClearErrorNamingThePackage) {
    SdlTextConfig cfg;
    cfg.monoFile = "/nonexistent/NotoSansCJK-Regular.ttc";
    try {
        SdlText t(cfg);
        FAIL() << "no error";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-noto-cjk"), std::string::npos) << e.what();
    }
    SdlTextConfig sans;
    sans.sansFile = "/nonexistent/DejaVuSans.ttf";
    try {
        SdlText t(sans);
        FAIL() << "no error";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
    }
    // The engine still works afterwards.
    EXPECT_GT(engine().width(mono("ja"), "a"), 0);
}

TEST(SdlText, EachCharacterComesFromTheFirstFaceThatHasIt) {
    SdlText& t = engine();
    const FontSpec en{"", false, 24, "en"}, ja{"", false, 24, "ja"};
    // The default font of English lacks kanji: they come from the CJK face, full width, real glyphs.
    EXPECT_EQ(t.width(en, "漢"), 24);
    EXPECT_EQ(t.width(en, "Ab漢字"), t.width(en, "Ab") + t.width(ja, "漢字"));
    EXPECT_NE(t.render(en, "漢")->cov, t.render(en, "字")->cov);
    EXPECT_GT(inked(t.render(en, "Ab漢字")), inked(t.render(en, "Ab")) + inked(t.render(ja, "漢")));
    // One line height whatever the mix.
    EXPECT_EQ(t.height(en, "Ab漢字"), 24);
    EXPECT_EQ(t.height(en, "漢"), t.height(en, "a"));
    // Japanese text uses the Japanese proportional face; Latin letters are in it too.
    EXPECT_NE(t.width(ja, "iiii"), t.width(ja, "MMMM"));
    EXPECT_NE(t.width(ja, "Wg"), t.width(en, "Wg"));
}

TEST(SdlText, AFontRegisteredFromBytesDrawsUnderItsFamilyName) {
    SdlText t;
    std::vector<std::uint8_t> bytes = defaultFontBytes();
    ASSERT_GT(bytes.size(), 1000u);
    const FontSpec emb{"DejaVu Sans", true, 24, "en"};
    EXPECT_THROW(t.width(emb, "Wg"), FontError);  // not yet registered
    EXPECT_EQ(t.registerFont(bytes), "DejaVu Sans");
    // The face is the file's: the same metrics and glyphs as the system's copy of it.
    const FontSpec sys{"", false, 24, "en"};
    EXPECT_EQ(t.width(emb, "Wg iii"), t.width(sys, "Wg iii"));
    EXPECT_NE(t.width(emb, "Wg iii"), t.width(mono("en"), "Wg iii"));
    ASSERT_NE(t.render(emb, "Wg"), nullptr);
    std::vector<uint8_t> a = t.render(emb, "Wg")->cov, b = t.render(sys, "Wg")->cov;
    EXPECT_EQ(a, b);
    // A character the registered font lacks comes from the language's face, not a box.
    EXPECT_EQ(t.width(emb, "漢"), t.width(mono("ja"), "漢"));
    // Registering the same family again replaces it; the engine keeps working.
    EXPECT_EQ(t.registerFont(bytes), "DejaVu Sans");
    EXPECT_EQ(t.width(emb, "Wg iii"), t.width(sys, "Wg iii"));
}

TEST(SdlText, BytesThatAreNotAFontAndUnknownNamesAreErrors) {
    SdlText t;
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        {0, 1, 0, 0, 0, 9, 0, 0x80, 0, 3, 0, 0x10, 0, 0, 0, 0},  // a TrueType header and nothing else
    };
    for (const auto& b : bad) EXPECT_THROW(t.registerFont(b), FontError) << b.size();
    std::vector<std::uint8_t> cut = defaultFontBytes();
    cut.resize(cut.size() / 50);
    EXPECT_THROW(t.registerFont(cut), FontError);
    const FontSpec unknown{"Nothing", true, 24, "en"};
    EXPECT_THROW(t.width(unknown, "a"), FontError);
    EXPECT_THROW(t.height(unknown, ""), FontError);
    EXPECT_THROW(t.render(unknown, ""), FontError);
    EXPECT_THROW(t.render(unknown, "a"), FontError);
    EXPECT_GT(t.width(mono("ja"), "a"), 0);
}

}  // namespace
}  // namespace plat::sdl
