/*
 * Draws text, shapes and pictures into one bitmap, taking logical coordinates and scaling them by
 * ZOOM on the way to the raster functions. A draw first runs seeBefore, then gives its target box
 * to wrote, which records it or reports the draw as hidden, then rasters and ends with seeAfter.
 * That bracket lets takeWritten tell which pixels were touched and whether something else changed
 * the bitmap. The region limits all drawing, while the clip cuts drawImageRange only. Text picks
 * one of two renderers by its characters, and the box queries share their geometry helpers with
 * the draws they predict.
 */
#include "JGraphics.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Num.h"
#include "gfx/Raster.h"

namespace orv {
namespace {

// Logical to bitmap pixels, held far from the int limits so later sums cannot overflow.
inline int z(long long v) {
    return static_cast<int>(std::clamp<long long>(v * JGraphics::ZOOM, -(1LL << 29), 1LL << 29));
}

inline int alpha255(double a) {
    // Written as a negated test so that NaN also ends as 0. Between the ends the value is rounded:
    // 0.5 gives 127.5 + 0.5 = 128.
    if (!(a > 0)) return 0;
    if (a >= 1) return 255;
    return static_cast<int>(a * 255 + 0.5);
}

// The colour transform of a picture drawn with channel offsets (red, green, blue, alpha); none
// given, none.
plat::gfx::ColorTransform offsets(const int* ofs) {
    plat::gfx::ColorTransform ct;
    if (ofs) {
        ct.ofsR = ofs[0];
        ct.ofsG = ofs[1];
        ct.ofsB = ofs[2];
        ct.ofsA = ofs[3];
    }
    return ct;
}

// A font the engine does not know draws nothing; the trace says why, once per font.
void fontFault(const plat::FontError& e) {
    static std::set<std::string> told;
    // The set is shared by all ports and keyed by the message text; insert reports true only for a
    // text not seen before.
    if (told.insert(e.what()).second) Main::log(std::string("JGraphics#font error: ") + e.what(), true);
}

}  // namespace

JGraphics::JGraphics(int w, int h) : bmp(z(std::max(w, 0)), z(std::max(h, 0)), 0xFFFFFFFFu) {
    normal.font = FONT_DEVICE;
    hankaku.font.clear();  // the platform's default font
}

// ---- Colours ---------------------------------------------------------------------------------

int JGraphics::getColorOfRGB(int r, int g, int b) {
    // The parts are added, not masked, so each should be 0 to 255: a green of 256 would carry into
    // red.
    return num::add(num::add(num::shl(r, 16), num::shl(g, 8)), b);
}

int JGraphics::getColorOfNo(int n) {
    // A number outside the table falls back to entry 0, AQUA.
    if (n < 0 || n >= static_cast<int>(NO_COL.size())) n = 0;
    return NO_COL[n];
}

void JGraphics::setColor(int rgb) {
    color = rgb;
    int text = rgb;
    // Only the text colour is dimmed; shapes keep the full one in color. With parCol 0.5, 0x804020
    // gives text 0x402010. A change of parCol shows in text from the next setColor on.
    if (parCol != 1) {
        int r = num::toInt(((rgb >> 16) & 0xFF) * parCol);
        int g = num::toInt(((rgb >> 8) & 0xFF) * parCol);
        int b = num::toInt((rgb & 0xFF) * parCol);
        text = getColorOfRGB(r, g, b);
    }
    normal.color = text;
    hankaku.color = text;
}

// ---- Fonts -----------------------------------------------------------------------------------

void JGraphics::setFont(const std::string& nm, bool isEmb) {
    normal.font = nm;
    normal.emb = isEmb;
    // This resets the size of both renderers, so a size of one's own must be set after the font,
    // not before.
    setFontSizeDefo();
    if (isEmb) viewWidth(normal, "");  // an unknown font shows in the trace at once
}

void JGraphics::setFontHankaku(const std::string& nm, bool isEmb) {
    hankaku.font = nm;
    hankaku.emb = isEmb;
    // Only the half-width renderer returns to the default size here; the normal one keeps its
    // size.
    hankaku.size = SIZE_DEFO * ZOOM;
    if (isEmb) viewWidth(hankaku, "");
}

void JGraphics::setFontSize(int v) {
    // Renderer sizes are held in bitmap pixels, so 12 is stored as 24 and measured widths have to
    // be divided by ZOOM again.
    normal.size = z(v);
    hankaku.size = z(v);
}

// ---- Measuring -------------------------------------------------------------------------------

bool JGraphics::isHankakuText(std::string_view text) {
    // With the half-width font off, all text goes to the normal renderer. With it on, an empty
    // text counts as half-width.
    if (!Game::isFontHankaku()) return false;
    // Every UTF-16 unit single-width: up to 0xFF, or half-width katakana. Characters past the BMP
    // are two units of double width.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        unsigned cp = 0;
        // The lead byte gives the length of the UTF-8 sequence. A length of 1 here means a stray
        // continuation byte, which is refused, as is a sequence cut off by the end of the text, so
        // p[i + k] stays inside the view.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (len == 1 || i + len > text.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. The bytes EF BD B1 give 0xF, 0x3D and 0x31, together 0xFF71, a half-width
        // katakana that passes.
        cp = c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
        if (!(cp <= 0xFF || (cp >= 0xFF61 && cp <= 0xFF9F))) return false;
        i += len;
    }
    return true;
}

const JGraphics::Renderer& JGraphics::chooser(std::string_view text) const {
    // One wide character sends the whole text to the normal renderer; a text is never split
    // between the two.
    return isHankakuText(text) ? hankaku : normal;
}

plat::FontSpec JGraphics::fontOf(const Renderer& r) {
    plat::FontSpec f;
    f.name = r.font;
    f.embedded = r.emb;
    f.px = r.size;
    f.lang = Game::getLang();
    return f;
}

int JGraphics::viewWidth(const Renderer& r, std::string_view text) {
    plat::TextEngine* te = plat::env().text;
    // No text engine and an unknown font both measure as 0, so layout goes on without an
    // exception.
    if (!te) return 0;
    try {
        return te->width(fontOf(r), text);
    } catch (const plat::FontError& e) {
        fontFault(e);
        return 0;
    }
}

int JGraphics::stringWidth(const char* text) {
    return text ? stringWidth(std::string_view(text)) : 0;
}

int JGraphics::stringWidth(std::string_view text) {
    // An odd bitmap width is rounded down: 25 gives 12.
    return viewWidth(chooser(text), text) / ZOOM;
}

int JGraphics::stringHeight() {
    plat::TextEngine* te = plat::env().text;
    if (!te) return 0;
    try {
        // Uses the normal renderer even when the text drawn next would be half-width.
        return te->height(fontOf(normal), "a") / ZOOM;
    } catch (const plat::FontError& e) {
        fontFault(e);
        return 0;
    }
}

int JGraphics::getFontLen(std::string_view str, int) {
    return getFontLabel(str).width;
}

JGraphics::Label JGraphics::getFontLabel(std::string_view str, int) {
    plat::TextEngine* te = plat::env().text;
    if (!te) return {};
    plat::FontSpec f;
    // The size is not multiplied by ZOOM, so the result is already in logical pixels and does not
    // depend on the fonts set in a port.
    f.px = SIZE_DEFO;
    f.lang = Game::getLang();
    return {te->width(f, str), te->height(f, str)};
}

bool JGraphics::isFontOk() {
    // Three full-width characters at size 12 should come to about 36. Without a text engine the
    // width is 0 and the answer is false.
    return getFontLen("テスト") > 20;
}

// ---- Text ------------------------------------------------------------------------------------

void JGraphics::drawText(std::string_view text, int x, int y, double scaleX) {
    plat::TextEngine* te = plat::env().text;
    if (!te || text.empty()) return;
    const Renderer& r = chooser(text);
    const plat::TextMask* m = nullptr;
    try {
        m = te->render(fontOf(r), text);
    } catch (const plat::FontError& e) {
        fontFault(e);
    }
    // No mask means no ink: the watcher is not called and the written box stays as it was.
    if (!m) return;
    seeBefore();
    // Called before the hidden test, so the watcher also gets texts that setHidden then
    // suppresses.
    if (textWatch) textWatch(textWatchCtx, {text, *m, z(x), z(y) - m->top, scaleX > 1 ? 1 : scaleX});
    // The box spans the squeezed width plus one spare column: a mask 30 wide at scale 0.5 counts
    // as 15 + 1 = 16. A scale above 1 is counted as 1.
    if (!wrote(z(x), static_cast<long long>(z(y)) - m->top,
               z(x) + static_cast<long long>(std::ceil(m->w * std::min(scaleX, 1.0))) + 1,
               static_cast<long long>(z(y)) - m->top + m->h))
        return seeAfter();
    plat::gfx::drawMask(bmp, m->cov.data(), m->w, m->h, z(x), z(y) - m->top, scaleX,
                        static_cast<uint32_t>(r.color), regionClip());
    seeAfter();
}

int JGraphics::squeeze(std::string_view text, int w, double& factor) {
    int len = stringWidth(text);
    factor = 1;
    // Text that fits keeps factor 1. At length 80 and w 60 the factor is 0.75 and the returned
    // length 60, which the callers use for alignment.
    if (len > w) {
        factor = static_cast<double>(w) / len;
        len = num::toInt(len * factor);
    }
    return len;
}

void JGraphics::drawString(const char* text, int x, int y) {
    if (text) drawString(std::string_view(text), x, y);
}

void JGraphics::drawString(std::string_view text, int x, int y) {
    drawText(text, x, y, 1);
}

int JGraphics::drawStringW(const char* text, int x, int y, int w) {
    return text ? drawStringW(std::string_view(text), x, y, w) : 0;
}

int JGraphics::drawStringW(std::string_view text, int x, int y, int w) {
    double f;
    // The returned length is the width after squeezing, in logical pixels.
    int len = squeeze(text, w, f);
    drawText(text, x, y, f);
    return len;
}

void JGraphics::drawStringCenter(const char* text, int x, int y, int w) {
    if (text) drawStringCenter(std::string_view(text), x, y, w);
}

void JGraphics::drawStringCenter(std::string_view text, int x, int y, int w) {
    double f;
    int len = squeeze(text, w, f);
    // Half the free space goes to the left: x 10, w 100 and length 60 start at 10 + 20 = 30.
    drawText(text, num::add(x, num::shr(num::add(w, -len), 1)), y, f);
}

void JGraphics::drawStringRight(const char* text, int x, int y, int w) {
    if (text) drawStringRight(std::string_view(text), x, y, w);
}

void JGraphics::drawStringRight(std::string_view text, int x, int y, int w) {
    double f;
    int len = squeeze(text, w, f);
    // The end of the text meets x + w: x 10, w 100 and length 60 start at 50.
    drawText(text, num::add(num::add(x, w), -len), y, f);
}

// ---- Shapes ----------------------------------------------------------------------------------

JGraphics::Written JGraphics::takeWritten() {
    // Catches a foreign write made since the last draw before the record is handed out. The
    // seeAfter below takes the present stamp as the new base, so that write does not spoil the
    // next record too.
    seeBefore();
    Written w = written;
    written = {};
    seeAfter();
    return w;
}

bool JGraphics::wrote(long long x0, long long y0, long long x1, long long y1) {
    x0 = std::max(x0, 0ll);
    y0 = std::max(y0, 0ll);
    x1 = std::min(x1, static_cast<long long>(bmp.width()));
    y1 = std::min(y1, static_cast<long long>(bmp.height()));
    if (region) {
        x0 = std::max<long long>(x0, regionBox.x0);
        y0 = std::max<long long>(y0, regionBox.y0);
        x1 = std::min<long long>(x1, regionBox.x1);
        y1 = std::min<long long>(y1, regionBox.y1);
    }
    // Nothing visible to record, yet true: the caller goes on and the raster call does its own
    // cutting. Testing this first keeps an empty box from counting as hidden.
    if (x1 <= x0 || y1 <= y0) return true;
    const plat::gfx::Box b{int(x0), int(y0), int(x1), int(y1)};
    // The draw is left out only if its whole cut box lies inside the hidden rectangle; one that
    // sticks out on any side is drawn in full.
    if (hidden && b.x0 >= hiddenBox.x0 && b.y0 >= hiddenBox.y0 && b.x1 <= hiddenBox.x1 &&
        b.y1 <= hiddenBox.y1)
        return false;
    plat::gfx::Box& u = written.box;
    // One bounding box covers all draws, so it can include untouched pixels: 0..10 and 50..60 on
    // both axes merge into 0..60.
    u = u.empty() ? b
                  : plat::gfx::Box{std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1),
                                   std::max(u.y1, b.y1)};
    return true;
}

void JGraphics::fillRect(int x, int y, int w, int h) {
    seeBefore();
    if (!wrote(z(x), z(y), static_cast<long long>(z(x)) + z(w), static_cast<long long>(z(y)) + z(h)))
        return seeAfter();
    plat::gfx::fillRect(bmp, z(x), z(y), z(w), z(h), static_cast<uint32_t>(color), regionClip());
    seeAfter();
}

void JGraphics::fillRectA(int x, int y, int w, int h, double a) {
    seeBefore();
    if (!wrote(z(x), z(y), static_cast<long long>(z(x)) + z(w), static_cast<long long>(z(y)) + z(h)))
        return seeAfter();
    plat::gfx::fillRectBlend(bmp, z(x), z(y), z(w), z(h), static_cast<uint32_t>(color), alpha255(a),
                             regionClip());
    seeAfter();
}

void JGraphics::drawLine(int x0, int y0, int x1, int y1) {
    seeBefore();
    // Both end points are part of the line and may come in either order, while a box excludes its
    // far edge. From x 3 to 1 the ends are 6 and 2 and the box runs from 2 to 7.
    if (!wrote(std::min(z(x0), z(x1)), std::min(z(y0), z(y1)), std::max(z(x0), z(x1)) + 1ll,
               std::max(z(y0), z(y1)) + 1ll))
        return seeAfter();
    plat::gfx::drawLine(bmp, z(x0), z(y0), z(x1), z(y1), static_cast<uint32_t>(color), 255, regionClip());
    seeAfter();
}

void JGraphics::drawRect(int x, int y, int w, int h, double a) {
    seeBefore();
    {
        // The far edge is itself drawn at x + w, hence the + 1 in the box: x 0 and w 10 reach
        // columns 0 to 20. The sum is made in long long before scaling, so it cannot overflow.
        const int X0 = z(x), Y0 = z(y), X1 = z(static_cast<long long>(x) + w),
                  Y1 = z(static_cast<long long>(y) + h);
        if (!wrote(std::min(X0, X1), std::min(Y0, Y1), std::max(X0, X1) + 1ll, std::max(Y0, Y1) + 1ll))
            return seeAfter();
    }
    plat::gfx::drawOutline(bmp, z(x), z(y), z(static_cast<long long>(x) + w),
                           z(static_cast<long long>(y) + h), static_cast<uint32_t>(color), alpha255(a),
                           regionClip());
    seeAfter();
}

// ---- Images ----------------------------------------------------------------------------------

plat::gfx::Box JGraphics::imageRangeBox(int x, int y, int w, int h) const {
    const int X = z(x), Y = z(y), W = z(w), H = z(h);
    if (W <= 0 || H <= 0) return {};
    plat::gfx::Box b{std::max(X, 0), std::max(Y, 0), std::min(X + W, bmp.width()),
                     std::min(Y + H, bmp.height())};
    // A negative clipW means no clip, while 0 is a clip that lets nothing through. The region is
    // not applied here; drawImageRange adds it itself.
    if (clipW >= 0) {
        if (clipW <= 0 || clipH <= 0) return {};
        b = {std::max(b.x0, clipX), std::max(b.y0, clipY), std::min(b.x1, clipX + clipW),
             std::min(b.y1, clipY + clipH)};
    }
    if (b.empty()) return {};
    return b;
}

void JGraphics::drawImageRange(const plat::Bitmap* source, int x, int y, int sx, int sy, int w, int h) {
    if (!source || (region && regionBox.empty())) return;
    int X = z(x), Y = z(y), W = z(w), H = z(h), SX = z(sx), SY = z(sy);
    seeBefore();
    // With neither clip nor region the whole rectangle is passed on, and only the record needs
    // cutting to the bitmap.
    if (clipW < 0 && !region) {
        if (wrote(X, Y, static_cast<long long>(X) + W, static_cast<long long>(Y) + H))
            plat::gfx::copyBlend(bmp, X, Y, *source, SX, SY, W, H);
        seeAfter();
        return;
    }
    plat::gfx::Box b = imageRangeBox(x, y, w, h);
    if (region)
        b = {std::max(b.x0, regionBox.x0), std::max(b.y0, regionBox.y0), std::min(b.x1, regionBox.x1),
             std::min(b.y1, regionBox.y1)};
    if (b.empty() || !wrote(b.x0, b.y0, b.x1, b.y1)) return seeAfter();
    // The source origin moves by as much as was cut at the left and top. With X 20 and a clip from
    // 30, the copy starts 10 columns further into the source, so the picture does not shift.
    plat::gfx::copyBlend(bmp, b.x0, b.y0, *source, SX + (b.x0 - X), SY + (b.y0 - Y), b.x1 - b.x0,
                         b.y1 - b.y0);
    seeAfter();
}

void JGraphics::drawImage(const plat::Bitmap* source, int x, int y) {
    // The size goes through logical pixels, so an odd last row or column is not drawn: a width of
    // 25 becomes 12, then 24.
    if (source) drawImageRange(source, x, y, 0, 0, source->width() / ZOOM, source->height() / ZOOM);
}

plat::gfx::Affine JGraphics::exMatrix(const plat::Bitmap& source, double X, double Y, double zoomX,
                                      double zoomY, double angle, bool wholeXY) {
    const double W = source.width(), H = source.height();
    plat::gfx::Affine m;
    m.scale(zoomX, zoomY);
    // The turn needs its pivot at the origin, so half the source size is taken off before rotating
    // and put back through X and Y. At zoom 1 the picture turns about its centre.
    if (angle != 0) {
        m.translate(-W / 2, -H / 2);
        m.rotate(angle);
        X += W / 2;
        Y += H / 2;
        // Half of an odd size would leave the picture between pixels: X 10 and width 25 give 22.5,
        // cut to 22.
        if (wholeXY) {
            X = std::trunc(X);
            Y = std::trunc(Y);
        }
    }
    m.translate(X, Y);
    return m;
}

void JGraphics::drawEx(const plat::Bitmap& source, double X, double Y, double zoomX, double zoomY,
                       double angle, bool wholeXY, const int* ofs) {
    if (region && regionBox.empty()) return;
    const plat::gfx::Affine m = exMatrix(source, X, Y, zoomX, zoomY, angle, wholeXY);
    const plat::gfx::Box* clip = regionClip();
    seeBefore();
    {
        const plat::gfx::Box b = plat::gfx::transformedBox(bmp, source, m);
        if (!wrote(b.x0, b.y0, b.x1, b.y1)) return seeAfter();
    }
    const plat::gfx::ColorTransform ct = offsets(ofs);
    // Without offsets no transform is passed at all; drawImageEx passes one even when its four
    // offsets are 0.
    plat::gfx::drawTransformed(bmp, source, m, ofs ? &ct : nullptr, clip);
    seeAfter();
}

plat::gfx::Box JGraphics::imageExBox(const plat::Bitmap* source, int x, int y, double zoomX, double zoomY,
                                     double angle) const {
    if (!source) return {};
    // Must build the matrix exactly as drawImageEx does, with z() and whole positions, or the box
    // would not match the draw.
    return plat::gfx::transformedBox(bmp, *source, exMatrix(*source, z(x), z(y), zoomX, zoomY, angle, true));
}

plat::gfx::Box JGraphics::imageRangeOpaque(const plat::Bitmap* source, int x, int y, int sx, int sy, int w,
                                           int h) const {
    if (!source || !plat::gfx::wholeOpaque(*source)) return {};
    plat::gfx::Box b = imageRangeBox(x, y, w, h);
    // The copy reads only inside the picture.
    const long long X = z(x) - static_cast<long long>(z(sx)), Y = z(y) - static_cast<long long>(z(sy));
    b = {static_cast<int>(std::max<long long>(b.x0, X)), static_cast<int>(std::max<long long>(b.y0, Y)),
         static_cast<int>(std::min<long long>(b.x1, X + source->width())),
         static_cast<int>(std::min<long long>(b.y1, Y + source->height()))};
    return b.empty() ? plat::gfx::Box{} : b;
}

plat::gfx::Box JGraphics::imageExOpaque(const plat::Bitmap* source, int x, int y, double zoomX, double zoomY,
                                        double angle, int r, int g, int b, int a) const {
    if (!source) return {};
    const int ofs[4] = {r, g, b, a};
    const plat::gfx::ColorTransform ct = offsets(ofs);
    // The offsets take part because one on alpha can change which pixels end up opaque.
    return plat::gfx::opaqueBox(bmp, *source, exMatrix(*source, z(x), z(y), zoomX, zoomY, angle, true), &ct);
}

void JGraphics::drawImageEx(const plat::Bitmap* source, int x, int y, int, int, int, int, double zoomX,
                            double zoomY, double angle, int r, int g, int b, int a) {
    if (!source) return;
    // The source rectangle arguments are unnamed and unused: the whole picture is drawn.
    const int ofs[4] = {r, g, b, a};
    drawEx(*source, z(x), z(y), zoomX, zoomY, angle, true, ofs);
}

void JGraphics::drawImageEx0(const plat::Bitmap* source, double x, double y, int, int, int, int, double zoomX,
                             double zoomY, double angle) {
    if (!source || !std::isfinite(x) || !std::isfinite(y)) return;
    // Fractions survive the scaling, unlike in drawImageEx: 1.25 becomes 2.5 bitmap pixels.
    drawEx(*source, x * ZOOM, y * ZOOM, zoomX, zoomY, angle, false, nullptr);
}

// ---- Clip ------------------------------------------------------------------------------------

void JGraphics::setClip(int x, int y, int w, int h) {
    clipX = z(x);
    clipY = z(y);
    // A negative width removes the clip, since any clipW below 0 reads as none.
    clipW = z(w);
    clipH = z(h);
}

void JGraphics::addClip(int x, int y, int w, int h) {
    // With no clip everything is open, so the intersection is the rectangle itself.
    if (clipW < 0) return setClip(x, y, w, h);
    int X = z(x), Y = z(y), W = z(w), H = z(h);
    int ix = std::max(X, clipX), iy = std::max(Y, clipY);
    int iw = std::min(X + W, clipX + clipW) - ix, ih = std::min(Y + H, clipY + clipH) - iy;
    // Without overlap the clip must become 0 wide, not negative. A clip of 0..20 met by one from
    // 30 gives iw = -10, which stored as it is would read as no clip and open everything.
    if (W <= 0 || H <= 0 || clipW <= 0 || clipH <= 0 || iw <= 0 || ih <= 0) {
        clipX = clipY = clipW = clipH = 0;
        return;
    }
    clipX = ix;
    clipY = iy;
    clipW = iw;
    clipH = ih;
}

void JGraphics::setRegion(int x, int y, int w, int h) {
    region = true;
    // Kept as corners with the far edge excluded. A zero width or height lets nothing be drawn;
    // clearRegion is what lifts the limit.
    regionBox = {z(x), z(y), z(x) + z(w), z(y) + z(h)};
}

void JGraphics::setHidden(int x, int y, int w, int h) {
    // An empty rectangle turns hiding off, unlike an empty region, which blocks all drawing.
    hidden = w > 0 && h > 0;
    hiddenBox = {z(x), z(y), z(x) + z(w), z(y) + z(h)};
}

void JGraphics::clearClip() {
    clipX = 0;
    clipY = 0;
    // Any negative value marks the clip as absent; hasClip and the image draws test just the sign.
    clipW = -2;
    clipH = 0;
}

bool JGraphics::outOfClip(int left, int top, int right, int bottom) const {
    if (clipW < 0) return false;
    // True as soon as one side sticks out, even if the rest is visible. Touching the clip's far
    // edge still counts as inside.
    return z(left) < clipX || z(top) < clipY || z(right) > clipX + clipW || z(bottom) > clipY + clipH;
}

}  // namespace orv
