#pragma once
// A display layer: a rectangle of the logical screen in the priority list of layers, drawn only when
// flagged, by its own paintOfs or, with a paint code, by the registry's painters.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // How many passes drew a backdrop and its cover only where they changed.
    static uint64_t getPartPasses() { return partPasses; }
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
        bool operator==(const Rect&) const = default;
        bool empty() const { return r <= l || b <= t; }
        bool meets(const Rect& o) const {
            return !empty() && !o.empty() && l < o.r && o.l < r && t < o.b && o.t < b;
        }
        // The part inside o.
        Rect within(const Rect& o) const {
            return {std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
        }
        // The part inside the rectangle x, y, w, h.
        Rect cut(const std::array<int, 4>& c) const { return within({c[0], c[1], c[0] + c[2], c[1] + c[3]}); }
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
    // The same for the layer and all it holds (with the children's paint flags unless told not to);
    // false when some part cannot be told.
    bool mixTree(uint64_t& h, bool flags = true) const;
    // For a layer whose look can be told: the logical rectangle its own paintOfs at (x0, y0) may
    // write, with the port's clip as it is.
    virtual bool paintBox(const JGraphics& grp, int x0, int y0, Rect& r) const;
    // For the same layer: a logical rectangle that its own paintOfs at (x0, y0) certainly covers with
    // opaque pixels, with the port's clip as it is; empty when none is certain.
    virtual Rect opaqueBox(const JGraphics&, int, int) const { return {0, 0, 0, 0}; }
    // The same for the layer and all it holds, drawn from the parent's offset.
    bool treeBox(const JGraphics& grp, int ox, int oy, Rect& r) const;
    // A repeating picture that draws every pixel of its rectangle opaque and untransformed, and holds
    // nothing.
    virtual bool isBackdrop() const { return false; }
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
    // While a layer that changed is drawn: what the pass drew beneath it before, else empty.
    Rect coveredBy{0, 0, 0, 0};

private:
    // A pass over a backdrop: a repeating, untransformed, wholly opaque picture that the pass draws
    // first over its rectangle. Every layer after it that meets the rectangle (its cover) draws as a
    // picture does, so the pass can tell where the picture changed and draw the backdrop and its
    // cover again only there.
    struct Cover {
        Layer* l;
        uint64_t key;
        Rect box;
        // Where it draws opaque pixels, once worked out; both rectangles follow from the key.
        Rect solid{0, 0, 0, 0};
        bool solidKnown = false;
    };
    struct Backdrop {
        Layer* base = nullptr;
        uint64_t key = 0;
        std::vector<Cover> cover;
    };
    enum class Plan { Whole, Known, Part };
    // Finds the backdrop of this pass and what covers it; Part with the rectangles to draw again when
    // they are fewer than the whole, Known when the pass draws everything but is kept for the next.
    static Plan planBackdrop(JGraphics* grp, bool portKept, Backdrop& now, std::vector<Rect>& dirty);
    // The band clip the pass puts on the port for a layer of priority prio, and its open rectangle.
    static std::array<int, 4> clipFor(JGraphics* grp, int prio);
    static void paintBackdrop(JGraphics* grp, Backdrop& now, const std::vector<Rect>& dirty);
    static Backdrop lastBackdrop;
    // The layers of the last pass where they stood (compared, never followed), and its bands.
    static inline std::vector<std::pair<const Layer*, Rect>> shown;
    static inline int shownClip = 0;
    static inline uint64_t passNo = 0;
    static inline uint64_t partPasses = 0;
    // The pass that drew the layer with the backdrop.
    uint64_t coverPass = 0;

    int clipGen = 0;
    bool skipStill = false;
    // Something it showed may lie where a layer left: drawn whole the next time it is drawn.
    bool wholeNext = true;
    // What the layer's tree looked like when last drawn, and the pass around it; 0 when unknown.
    uint64_t lastLook = 0;
    static inline bool noSkipStill = false;
    static inline std::unique_ptr<List> nodes;
};

}  // namespace orv
