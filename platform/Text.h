#pragma once
// Text rendering behind a plain interface: the game measures texts and draws their coverage masks
// onto its bitmaps itself.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The generic monospaced device font; its face follows the language of the text.
inline constexpr const char* FONT_DEVICE_MONO = "_等幅";

struct FontSpec {
    // FONT_DEVICE_MONO, empty for the platform's default font, or with embedded the name that
    // registerFont gave.
    std::string name;
    bool embedded = false;
    // Size in bitmap pixels.
    int px = 24;
    // Language code of the texts ("en", "ja", "zh", "zht", ...): picks the face of the device font.
    std::string lang;
};

// One line of text as coverage, 0-255 per pixel, with the top left of its text box at (0, top): the
// rows above and below the box hold the ink that reaches past it (accents, descenders).
struct TextMask {
    int w = 0;
    int h = 0;
    int top = 0;
    std::vector<uint8_t> cov;
};

// A font the platform cannot find (the message names the package that provides it), bytes that are
// not a font, or an embedded font that was never registered.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    // Width and height in pixels of text laid out on one line: its advance and its em box, into
    // which the engine places every face alike. Invalid UTF-8 is measured and drawn
    // with replacement characters. A character that the font lacks is taken from the next face that
    // has it. An embedded font that was never registered raises FontError.
    virtual int width(const FontSpec& font, std::string_view text) = 0;
    virtual int height(const FontSpec& font, std::string_view text) = 0;
    // The coverage of text, or null when it draws nothing (empty text). Valid until the next call.
    virtual const TextMask* render(const FontSpec& font, std::string_view text) = 0;
    // Registers a TrueType or OpenType file given as its bytes (read as data only) and answers its
    // family name, under which FontSpec{name, embedded = true} draws with it: the game's embedded
    // font (FontUmekomi). Bytes that are not a font raise FontError.
    virtual std::string registerFont(std::vector<std::uint8_t> bytes) = 0;
};

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string sanitizeUtf8(std::string_view s);

}  // namespace plat
