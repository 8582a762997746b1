#pragma once
// A one-line text display object: its content is the text drawn in its format, and its size is
// the text's size.
#include <cstdint>
#include <string>

#include "Container.h"
#include "Text.h"

namespace plat {

class Label : public Container {
public:
    explicit Label(std::string name = "", FontSpec format = {}, uint32_t color = 0xFFFFFFFFu);

    const std::string& text() const { return text_; }
    // Replaces the text, keeping the format.
    void setText(const std::string& text);
    const FontSpec& format() const { return format_; }
    // Applies a new format to the text shown.
    void setFormat(const FontSpec& f);

private:
    void render();

    std::string text_;
    FontSpec format_;
    uint32_t color_;
    Bitmap bmp_;
};

}  // namespace plat
