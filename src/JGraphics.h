#pragma once
// The graphics port: a persistent bitmap drawn in logical pixels, each one 2 x 2 bitmap pixels.
#include <array>
#include <string>
#include <string_view>

#include "Bitmap.h"
#include "Text.h"
#include "gfx/Raster.h"

namespace orv {

class JGraphics {
public:
    // ---- Named colours and colour numbers ----------------------------------------------------
    static constexpr int AQUA = 0x8888FF;
    static constexpr int BLACK = 0x000000;
    static constexpr int BLUE = 0x0000FF;
    static constexpr int GRAY = 0x888888;
    static constexpr int GREEN = 0x00FF00;
    static constexpr int LIME = 0x88FF00;
    static constexpr int PURPLE = 0xFF00FF;
    static constexpr int RED = 0xFF0000;
    static constexpr int SILVER = 0xBBBBBB;
    static constexpr int WHITE = 0xFFFFFF;
    static constexpr int YELLOW = 0xFFFF00;
    static constexpr std::array<int, 17> NO_COL{AQUA,   BLACK, BLUE,  BLACK,  GRAY,    GREEN,
                                                LIME,   BLACK, BLACK, BLACK,  PURPLE,  RED,
                                                SILVER, BLACK, WHITE, YELLOW, 0x660000};
    static constexpr int ZOOM = 2;
    static constexpr int SIZE_DEFO = 12;
    // The device font of this build.
    static constexpr const char* FONT_DEVICE = plat::FONT_DEVICE_MONO;

    // ---- Construction and bitmap -------------------------------------------------------------
    // w x h logical pixels: an opaque white bitmap of 2w x 2h.
    JGraphics(int w, int h);
    plat::Bitmap& getBitmapData() { return bmp; }
    const plat::Bitmap& getBitmapData() const { return bmp; }
    int getWidth() const { return bmp.width(); }
    int getHeight() const { return bmp.height(); }
    // Bracket a paint pass; the view takes the result once per pass.
    void start() { ++locks; }
    void end() {
        if (locks > 0) --locks;
    }
    bool isLocked() const { return locks > 0; }

    // ---- Colours -----------------------------------------------------------------------------
    static int getColorOfRGB(int r, int g, int b);
    static int getColorOfRGB3(int rgb) { return rgb; }
    static int getColorOfName(int name) { return name; }
    static int getColorOfNo(int n);
    void setColor(int rgb);
    void setColorOfName(int name) { setColor(name); }
    void setColorOfRGB2(const std::array<int, 3>& rgb) { setColor(getColorOfRGB(rgb[0], rgb[1], rgb[2])); }
    void setParCol(double par) { parCol = par / 100; }
    int getColor() const { return color; }
    double getParCol() const { return parCol; }
    // The text colour both renderers hold now.
    int getTextColor() const { return normal.color; }

    // ---- Fonts -------------------------------------------------------------------------------
    void setFont(const std::string& nm, bool isEmb);
    void setFontHankaku(const std::string& nm, bool isEmb);
    void resetFont() { setFont(FONT_DEVICE, false); }
    void setFontSize(int v);
    void setFontSizeDefo() { setFontSize(SIZE_DEFO); }

    // ---- Measuring ---------------------------------------------------------------------------
    int stringWidth(const char* text);
    int stringWidth(std::string_view text);
    int stringHeight();
    // Logical width of str in the platform's default font at size 12; sz does not change it.
    static int getFontLen(std::string_view str, int sz = 0);
    struct Label {
        int width = 0;
        int height = 0;
    };
    static Label getFontLabel(std::string_view str, int sz = 0);
    static bool isFontOk();
    // True when text is drawn with the half-width renderer.
    static bool isHankakuText(std::string_view text);

    // ---- Text (blended, cut by the region only) ---------------------------------------------
    // One text as drawn: its coverage mask, placed with its top left at (x, y) in bitmap pixels
    // and squeezed to scaleX of its width.
    struct TextDrawn {
        std::string_view text;
        const plat::TextMask& mask;
        int x, y;
        double scaleX;
    };
    // Sees every text that draws ink, on every port; layout checks record with it.
    static inline void (*textWatch)(void* ctx, const TextDrawn&) = nullptr;
    static inline void* textWatchCtx = nullptr;
    void drawString(const char* text, int x, int y);
    void drawString(std::string_view text, int x, int y);
    int drawStringW(const char* text, int x, int y, int w);
    int drawStringW(std::string_view text, int x, int y, int w);
    void drawStringCenter(const char* text, int x, int y, int w);
    void drawStringCenter(std::string_view text, int x, int y, int w);
    void drawStringRight(const char* text, int x, int y, int w);
    void drawStringRight(std::string_view text, int x, int y, int w);

    // ---- Shapes (undimmed current colour, cut by the region only) ----------------------------
    void fillRect(int x, int y, int w, int h);
    void fillRectA(int x, int y, int w, int h, double a = 1);
    void drawLine(int x0, int y0, int x1, int y1);
    void drawRect(int x, int y, int w, int h, double a = 1);

    // ---- Images (sources stored at bitmap size) ----------------------------------------------
    void drawImageRange(const plat::Bitmap* source, int x, int y, int sx, int sy, int w, int h);
    void drawImage(const plat::Bitmap* source, int x, int y);
    void drawImageEx(const plat::Bitmap* source, int x, int y, int sx, int sy, int sw, int sh, double zoomX,
                     double zoomY, double angle, int r, int g, int b, int a);
    void drawImageEx0(const plat::Bitmap* source, double x, double y, int sx, int sy, int sw, int sh,
                      double zoomX, double zoomY, double angle);

    // The bitmap pixels that drawImageRange and drawImageEx with these arguments may write.
    plat::gfx::Box imageRangeBox(int x, int y, int w, int h) const;
    plat::gfx::Box imageExBox(const plat::Bitmap* source, int x, int y, double zoomX, double zoomY,
                              double angle) const;
    // A rectangle of bitmap pixels that the same draws (the region aside) cover with opaque pixels;
    // empty when none is certain.
    plat::gfx::Box imageRangeOpaque(const plat::Bitmap* source, int x, int y, int sx, int sy, int w,
                                    int h) const;
    plat::gfx::Box imageExOpaque(const plat::Bitmap* source, int x, int y, double zoomX, double zoomY,
                                 double angle, int r, int g, int b, int a) const;

    // ---- Region ------------------------------------------------------------------------------
    // While set, no draw writes outside the logical rectangle; unlike the clip it cuts transformed
    // images, shapes and texts too and leaves outOfClip as it is.
    void setRegion(int x, int y, int w, int h);
    void clearRegion() { region = false; }
    // While set, a draw that would write only inside the logical rectangle writes nothing and is not
    // counted as written: something drawn later covers it with opaque pixels.
    void setHidden(int x, int y, int w, int h);
    void clearHidden() { hidden = false; }

    // ---- Clip (only image copies are cut) ----------------------------------------------------
    void setClip(int x, int y, int w, int h);
    void addClip(int x, int y, int w, int h);
    void clearClip();
    bool outOfClip(int left, int top, int right, int bottom) const;
    bool hasClip() const { return clipW >= 0; }
    // The clip in bitmap pixels: x, y, w, h.
    std::array<int, 4> getClipScreen() const { return {clipX, clipY, clipW, clipH}; }
    // Puts back a clip taken with getClipScreen.
    void setClipScreen(const std::array<int, 4>& c) {
        clipX = c[0];
        clipY = c[1];
        clipW = c[2];
        clipH = c[3];
    }
    // The bitmap pixels that the draws since the last call may have written; not known when the
    // bitmap was written in between by other means. The layer walk tells from it what a layer
    // drew over those after it.
    struct Written {
        plat::gfx::Box box;
        bool known = true;
    };
    Written takeWritten();

private:
    struct Renderer {
        std::string font;
        bool emb = false;
        int size = SIZE_DEFO * ZOOM;
        int color = BLACK;
    };
    const Renderer& chooser(std::string_view text) const;
    static plat::FontSpec fontOf(const Renderer& r);
    // Width in bitmap pixels of text in the chosen renderer.
    int viewWidth(const Renderer& r, std::string_view text);
    void drawText(std::string_view text, int x, int y, double scaleX);
    int squeeze(std::string_view text, int w, double& factor);
    void drawEx(const plat::Bitmap& source, double x, double y, double zoomX, double zoomY, double angle,
                bool wholeX, const int* ofs);
    static plat::gfx::Affine exMatrix(const plat::Bitmap& source, double x, double y, double zoomX,
                                      double zoomY, double angle, bool wholeXY);

    plat::Bitmap bmp;
    int color = BLACK;
    double parCol = 1;
    Renderer normal;
    Renderer hankaku;
    // Adds a box that a draw may write, in bitmap pixels, cut to the bitmap and the region; false when
    // it lies in the hidden rectangle and the draw is left out.
    bool wrote(long long x0, long long y0, long long x1, long long y1);
    // Marks the written box unknown when the bitmap changed since the last draw seen.
    void seeBefore() {
        if (bmp.stamp() != seen) written.known = false;
    }
    void seeAfter() { seen = bmp.stamp(); }
    const plat::gfx::Box* regionClip() const { return region ? &regionBox : nullptr; }

    int clipX = 0, clipY = 0, clipW = -2, clipH = 0;
    Written written;
    plat::Bitmap::Stamp seen{};
    bool region = false;
    plat::gfx::Box regionBox;
    bool hidden = false;
    plat::gfx::Box hiddenBox;
    int locks = 0;
};

}  // namespace orv
