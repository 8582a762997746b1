#pragma once
// A display layer: a rectangle of the logical screen in the priority list of layers, drawn only when
// flagged, by its own paintOfs or, with a paint code, by the registry's painters.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "List.h"
#include "Node.h"

namespace orv {

class JGraphics;
class LayerFix;

class Layer : public Node {
public:
    ORV_CLASS(Layer)
    Layer() = default;
    ~Layer() override;

    // ---- The layer list ----------------------------------------------------------------------
    static void make(int suu);
    static List* getNodes() { return nodes.get(); }
    // The paint pass: every flagged layer, in priority order, onto the port.
    static void paintSprite(JGraphics* grp);
    static void repaintAll();
    static void traceDbg(const std::string& sub);
    void traceChilds(const std::string& sub);

    // ---- Showing and removing ----------------------------------------------------------------
    virtual void start() { startCd(0); }
    void startCd(int cd);
    void startPrio(int prio) { startPrioCd(prio, 0); }
    void startPrioCd(int prio, int cd);
    // Removes a top-level layer from the layer list.
    virtual void del();
    void deled() override;

    // ---- Geometry ----------------------------------------------------------------------------
    virtual void init(int x, int y, int w, int h);
    void setPos(int x, int y);
    void addPos(int ax, int ay);
    void setSize(int w, int h);
    void resize(int aw, int ah);
    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getRight() const { return right; }
    int getBottom() const { return bottom; }
    int getCenterX() const { return x + (width >> 1); }
    int getCenterY() const { return y + (height >> 1); }

    // ---- Flags and code ----------------------------------------------------------------------
    // Flags the layer and its direct children.
    virtual void repaint();
    // Flags the layer and all it holds for a whole drawing: something drawn beneath in this pass
    // covered it.
    virtual void repaintCovered();
    void setRepeat(bool val) { needRepeat = val; }
    // A repeating layer that may skip a pass in which it and everything over it would draw the same
    // pixels again: nothing of it moved or changed, no layer came or went and nothing over it is
    // drawn.
    void setSkipStill(bool val) { skipStill = val; }
    // Turns the skipping off everywhere, so a test can compare it with a full repaint.
    static void setNoSkipStill(bool val) { noSkipStill = val; }
    void setCd(int val) { cd = val; }
    int getCd() const { return cd; }
    bool isRepeat() const { return needRepeat; }

    // ---- Background restore ------------------------------------------------------------------
    void setHc(LayerFix* fix) { sprFix = fix; }
    bool isHc() const { return sprFix != nullptr; }
    void recopy() { needCopy = true; }
    void erase();

    // ---- Children ----------------------------------------------------------------------------
    void makeChilds(int n);
    List* getChilds() const { return list.get(); }
    bool isChild() const { return oya != nullptr; }
    Layer* getOya() const { return oya; }
    void addChild(Layer* spr, int prio);
    void delChild();
    void setOya(Layer* spr) { oya = spr; }
    void setSkip(bool val) { skipOya = val; }
    void repaintChild();

    // ---- Clip bands --------------------------------------------------------------------------
    void startClip();
    void startClipDir(int dir);
    void stopClip();
    int getClipNo() const { return clipNo; }

    // Public for the tests and the paint pass of other kinds.
    bool getNeedPaint() const { return needPaint; }

protected:
    // A screen rectangle as left, top, right, bottom.
    struct Rect {
        int l, t, r, b;
        bool empty() const { return r <= l || b <= t; }
        bool meets(const Rect& o) const {
            return !empty() && !o.empty() && l < o.r && o.l < r && t < o.b && o.t < b;
        }
        Rect cut(const std::array<int, 4>& c) const {
            return {std::max(l, c[0]), std::max(t, c[1]), std::min(r, c[0] + c[2]), std::min(b, c[1] + c[3])};
        }
        Rect join(const Rect& o) const {
            if (o.empty()) return *this;
            if (empty()) return o;
            return {std::min(l, o.l), std::min(t, o.t), std::max(r, o.r), std::max(b, o.b)};
        }
    };
    // The painted rectangle of the layer and its children, with the offset of its parent.
    Rect bounds(int ox, int oy) const;
    // Whether a top-level panel (a layer with a paint code) over the whole screen lies after it.
    bool underPanel() const;
    // Whether a layer after it that is drawn in this pass lies over area.
    bool overDrawn(const Rect& area) const;
    // Clears the flags as drawing the layer would.
    void clearFlags();

    virtual void paintOfs(JGraphics*, int, int) {}
    // Mixes into h all that decides what this layer alone draws; false when that cannot be told
    // (a painter of its own).
    virtual bool mixLook(uint64_t& h) const;
    // The same for the layer and all it holds; false when some part cannot be told.
    bool mixTree(uint64_t& h) const;
    static void mix(uint64_t& h, uint64_t v) {
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    void paintChild(JGraphics* grp, int x, int y);
    // Draws this layer and its flagged children with the offset of the parent's painted position.
    void paintLayer(JGraphics* grp, int ox, int oy);
    void flag() { needPaint = true; }

    int x = 0, y = 0, width = 0, height = 0, right = 0, bottom = 0;
    bool needPaint = false;
    bool needRepeat = false;
    bool needCopy = false;
    LayerFix* sprFix = nullptr;
    int cd = 0;
    std::unique_ptr<List> list;
    Layer* oya = nullptr;
    bool skipOya = false;
    int clipNo = -1;

private:
    int clipGen = 0;
    bool skipStill = false;
    // What the layer's tree looked like when last drawn, and the pass around it; 0 when unknown.
    uint64_t lastLook = 0;
    static inline bool noSkipStill = false;
    static inline std::unique_ptr<List> nodes;
};

}  // namespace orv
