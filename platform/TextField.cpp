/*
 * Edits one line of UTF-8 text at a byte caret and paints it with its caret and any unfinished
 * composition. Typed, pasted and input-method text all pass through type(), which filters and
 * limits it, while setText bypasses both. Positions are bytes but the limit counts UTF-16 units;
 * utf8Step gives both sizes of a character. Deletion reuses the caret moves to find how much to
 * erase.
 */
#include "TextField.h"

#include <algorithm>

#include "Env.h"
#include "Services.h"
#include "Text.h"

namespace plat {

// Malformed or cut-off input counts as one byte and one unit, so a loop over a string always
// advances. Four-byte characters need a surrogate pair in UTF-16: U+1F600 gives bytes 4 and units
// 2.
void utf8Step(const std::string& s, size_t i, size_t& bytes, size_t& units) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t need = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bytes = 1;
    units = 1;
    if (need == 0 || i + need > s.size()) return;
    for (size_t k = 1; k < need; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return;
    bytes = need;
    units = need == 4 ? 2 : 1;
}

size_t utf16Length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        size_t b, u;
        utf8Step(s, i, b, u);
        i += b;
        n += u;
    }
    return n;
}

TextField::TextField(int w, int h, int textSize) : textSize_(textSize) {
    w_ = w;
    h_ = h;
}

void TextField::setText(const std::string& s) {
    text_ = s;
    caret_ = text_.size();
    composition_.clear();
}

void TextField::type(const std::string& utf8) {
    size_t units = utf16Length(text_);
    std::string add;
    for (size_t i = 0; i < utf8.size();) {
        size_t b, u;
        utf8Step(utf8, i, b, u);
        std::string ch = utf8.substr(i, b);
        i += b;
        // Control characters (a pasted line break) never enter a one-line field.
        if (b == 1 && static_cast<unsigned char>(ch[0]) < 0x20) continue;
        if (refused_.find(ch) != std::string::npos) continue;
        // Stops at the first character that does not fit instead of trying later ones: with a
        // limit of 5 and 4 units present, a two-unit character followed by "a" adds neither.
        if (maxChars_ && units + u > maxChars_) break;
        units += u;
        add += ch;
    }
    text_.insert(caret_, add);
    caret_ += add.size();
}

void TextField::textInput(const std::string& s) {
    // The finished text replaces the composition, which would otherwise still be drawn beside it.
    composition_.clear();
    type(s);
}

void TextField::caretLeft() {
    if (caret_ == 0) return;
    // Steps back over continuation bytes (10xxxxxx) to the character's first byte.
    size_t i = caret_ - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    caret_ = i;
}

void TextField::caretRight() {
    if (caret_ >= text_.size()) return;
    size_t b, u;
    utf8Step(text_, caret_, b, u);
    caret_ += b;
}

void TextField::backspace() {
    size_t end = caret_;
    caretLeft();
    text_.erase(caret_, end - caret_);
}

void TextField::deleteForward() {
    size_t start = caret_;
    caretRight();
    text_.erase(start, caret_ - start);
    caret_ = start;
}

void TextField::paste() {
    if (Clipboard* cb = env().clipboard)
        if (auto t = cb->getText()) type(*t);
}

void TextField::keyDefault(KeyEvent& e) {
    if (!e.down) return;
    switch (e.code) {
        case key::BACKSPACE:
            backspace();
            break;
        case key::DELETE:
            deleteForward();
            break;
        case key::LEFT:
            caretLeft();
            break;
        case key::RIGHT:
            caretRight();
            break;
        case key::HOME:
            caretHome();
            break;
        case key::END:
            caretEnd();
            break;
        case 'v':
            if (e.ctrl) paste();
            break;
        default:
            break;
    }
}

void TextField::paint(Bitmap& out, const Affine& m, double opacity) const {
    drawRect(out, m, w_, h_, border, opacity);
    drawRect(out, m * Affine{1, 0, 0, 1, 2, 2}, w_ - 4, h_ - 4, background, opacity);
    // The text in the platform's default font for the field's language, scrolled to keep the caret
    // in view; without a text engine the caret alone, at a fixed advance per character.
    const FontSpec font{"", false, textSize_, lang_};
    TextEngine* te = env().text;
    // The composition sits at the caret, so the caret's position is measured after it.
    const std::string shown = text_.substr(0, caret_) + composition_;
    const int pad = 6, inner = w_ - 2 * pad;
    if (!te) {
        double cx = 4 + static_cast<double>(utf16Length(shown)) * textSize_ / 2;
        if (cx > w_ - 4) cx = w_ - 4;
        drawRect(out, m * Affine{1, 0, 0, 1, cx, 4}, 2, h_ - 8, border, opacity);
        return;
    }
    const int caretX = te->width(font, shown);
    // With w_ = 100, inner is 88; a caret at 120 scrolls by 34 and is drawn at 6 + 120 - 34 = 92,
    // its two pixels ending at the inner edge, 94.
    const int scroll = caretX > inner - 2 ? caretX - (inner - 2) : 0;
    const std::string all = shown + text_.substr(caret_);
    if (const TextMask* mk = all.empty() ? nullptr : te->render(font, all)) {
        // Cut to the visible width; the 0 covers a mask that ends before the scroll offset.
        Bitmap glyphs(std::max(0, std::min(mk->w - scroll, inner)), mk->h, 0);
        for (int y = 0; y < glyphs.height(); ++y)
            for (int x = 0; x < glyphs.width(); ++x)
                if (uint32_t c = mk->cov[static_cast<size_t>(y) * mk->w + x + scroll])
                    glyphs.setPixel(x, y, c << 24);  // black text
        const double top = (h_ - mk->h) / 2.0;
        drawBitmap(out, m * Affine{1, 0, 0, 1, double(pad), top}, glyphs, opacity);
    }
    drawRect(out, m * Affine{1, 0, 0, 1, double(pad + caretX - scroll), 6}, 2, h_ - 12, border, opacity);
}

}  // namespace plat
