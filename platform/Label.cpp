/*
 * Turns text into a bitmap that the container shows; a change of text or format redraws the whole
 * bitmap at once through the platform's text engine.
 */
#include "Label.h"

#include "Env.h"

namespace plat {

Label::Label(std::string name, FontSpec format, uint32_t color)
    : Container(std::move(name)), format_(std::move(format)), color_(color) {
    // The address is handed over once; render assigns into bmp_ rather than replacing it, so that
    // pointer stays good.
    setBitmap(&bmp_);
}

void Label::setText(const std::string& text) {
    text_ = text;
    render();
}

void Label::setFormat(const FontSpec& f) {
    format_ = f;
    render();
}

void Label::render() {
    TextEngine* te = env().text;
    const TextMask* m = nullptr;
    try {
        if (te && !text_.empty()) m = te->render(format_, text_);
    } catch (const FontError&) {
        // An unknown font shows nothing; whoever chose it reports it.
    }
    if (!m || m->w <= 0 || m->h <= 0 || m->cov.size() < size_t(m->w) * m->h) {
        bmp_ = Bitmap();
        return;
    }
    // Coverage becomes the alpha of the text colour.
    bmp_ = Bitmap(m->w, m->h, 0);
    uint32_t rgb = color_ & 0xFFFFFFu, a = color_ >> 24;
    for (int y = 0; y < m->h; ++y)
        for (int x = 0; x < m->w; ++x) {
            uint32_t c = m->cov[size_t(y) * m->w + x];
            // With colour alpha 128, coverage 255 gives alpha 128 and coverage 128 gives 64.
            if (c) bmp_.setPixel(x, y, ((c * a / 255) << 24) | rgb);
        }
}

}  // namespace plat
