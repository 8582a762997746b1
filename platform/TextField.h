#pragma once
// An editable one-line text field: typed text (and pastes) are held to a character limit counted
// in UTF-16 units and lose refused characters; text set by the program is taken as it is.
#include <string>

#include "Container.h"

namespace plat {

class TextField : public Container {
public:
    TextField(int w, int h, int textSize);

    const std::string& text() const { return text_; }
    // Program-set text: not limited, not filtered. The caret goes to the end.
    void setText(const std::string& s);
    // 0: no limit.
    void setMaxChars(size_t n) { maxChars_ = n; }
    size_t maxChars() const { return maxChars_; }
    // Characters that typing cannot enter (UTF-8, any number of characters).
    void setRefused(const std::string& chars) { refused_ = chars; }
    int textSize() const { return textSize_; }
    // Language of the text: picks the face of the default font it is drawn in.
    void setLang(const std::string& lang) { lang_ = lang; }
    const std::string& lang() const { return lang_; }
    // Caret position in bytes, always on a character boundary.
    size_t caret() const { return caret_; }
    // Text an input method is composing; shown at the caret, not yet part of the text.
    const std::string& composition() const { return composition_; }

    // Typing: inserts at the caret what the limit and the refused characters allow.
    void type(const std::string& utf8);
    void backspace();
    void deleteForward();
    void caretLeft();
    void caretRight();
    void caretHome() { caret_ = 0; }
    void caretEnd() { caret_ = text_.size(); }
    // Pastes the clipboard's text as if typed; nothing when the clipboard has none.
    void paste();

    bool isTextInput() const override { return true; }
    void textInput(const std::string& s) override;
    void textEditing(const std::string& s) override { composition_ = s; }
    void keyDefault(KeyEvent& e) override;
    void paint(Bitmap& out, const Affine& m, double opacity) const override;
    size_t paintKey() const override {
        std::hash<std::string> h;
        return h(text_) ^ (h(composition_) * 31) ^ (h(lang_) * 131) ^ (caret_ * 1000003) ^
               (size_t(textSize_) << 40) ^ (size_t(background) << 20) ^ border;
    }

    uint32_t background = 0xFFFFFFFF;
    uint32_t border = 0xFF000000;

private:
    std::string text_;
    std::string composition_;
    std::string refused_;
    std::string lang_;
    size_t caret_ = 0;
    size_t maxChars_ = 0;
    int textSize_;
};

// UTF-8 helpers of the platform: the byte length of the character at i and its UTF-16 width.
void utf8Step(const std::string& s, size_t i, size_t& bytes, size_t& units);
size_t utf16Length(const std::string& s);

}  // namespace plat
