#pragma once
// The picture layer: a rectangle of a picture, or the picture zoomed, rotated, mirrored or tinted.
#include "Bitmap.h"
#include "Layer.h"

namespace orv {

class LayerImg : public Layer {
public:
    ORV_CLASS(LayerImg)
    LayerImg() = default;

    // Resets the transform; the picture and the source offset stay.
    void clear();
    // A null picture leaves a breadcrumb, and the layer then draws nothing.
    void setImgSrc(const plat::Bitmap* val);
    const plat::Bitmap* getImgSrc() const { return img; }
    void setPosSrc(int ax, int ay) {
        sx = ax;
        sy = ay;
    }
    int getPosSrcX() const { return sx; }
    int getPosSrcY() const { return sy; }
    // Zoom in percent; a negative factor mirrors.
    void setZoom(double parx, double pary) {
        zoomX = parx / 100;
        zoomY = pary / 100;
    }
    int getZoomX() const;
    int getZoomY() const;
    int getZoomW() const;
    int getZoomH() const;
    // Degrees.
    void setAngle(int val);
    double getAngle() const { return angle; }
    void setCol(int r, int g, int b, int a) {
        colR = r;
        colG = g;
        colB = b;
        colA = a;
    }
    void setAlpha(int a) { colA = a; }
    int getAlpha() const { return colA; }
    bool isTransformed() const;

protected:
    void paintOfs(JGraphics* grp, int x0, int y0) override;
    bool mixLook(uint64_t& h) const override;
    bool paintBox(const JGraphics& grp, int x0, int y0, Rect& r) const override;
    Rect opaqueBox(const JGraphics& grp, int x0, int y0) const override;
    bool isBackdrop() const override;
    // What decides the picture's drawing, for this class and those that draw as it does.
    void mixImg(uint64_t& h) const;

    // Where a transformed draw at (x0, y0) places the picture; false when it draws nothing since it
    // would reach past the clip.
    bool placeEx(const JGraphics& grp, int& x0, int& y0) const;

    const plat::Bitmap* img = nullptr;
    int sx = 0, sy = 0;
    double zoomX = 1, zoomY = 1;
    double angle = 0;
    int colR = 0, colG = 0, colB = 0, colA = 0;
};

}  // namespace orv
