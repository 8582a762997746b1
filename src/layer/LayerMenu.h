#pragma once
// The window of a list and grid menu: its frame, the visible page of cells, the focused cell's fill
// and animated frame, and scroll bars when the layout is larger than the page. The screens' painters
// draw each cell's contents by the menu's code.
#include <array>
#include <memory>

#include "Layer.h"

namespace orv {

class MenuItem;
class TaskMenuNormal;

class LayerMenu : public Layer {
public:
    ORV_CLASS(LayerMenu)
    static constexpr std::array<int, 6> COL_BACK{0x000088, 0x000066, 0x660000, 0x333300, 0x004400, 0x222222};
    static constexpr std::array<int, 4> COL_WAKU{0x999999, 0xBBBBBB, 0xDDDDDD, 0xFFFFFF};
    static constexpr int HABA_SCR = 4;
    static constexpr int COL_THUMB = 0xFFFF00;
    static constexpr int COL_THUMB_REST = 0xCC8800;

    LayerMenu();
    ~LayerMenu() override;

    void setMenu(TaskMenuNormal* m) { menu = m; }
    TaskMenuNormal* getMenu() const { return menu; }

    // ---- Layout (after the menu's layout and startView) --------------------------------------
    void setYohaku(int left, int top);
    // As setYohaku with the cell height given; the layer's own height stays.
    void setYohaku2(int left, int top, int hCur);
    void setBack(int kind) { kindBack = kind; }
    int getBack() const { return kindBack; }

    // ---- Looks -------------------------------------------------------------------------------
    void start() override;
    void setTypeNormal();
    void setTypeRest();
    void setTypeList();

    // ---- Repaints ----------------------------------------------------------------------------
    void repaint() override;
    // The old and the new focused cell only (a full repaint until the first one is done).
    void repaintCursol();
    void repaintTate();
    void repaintYoko();
    // The cursor frame's colour cycle, once a frame of the menu.
    void stepAnim();

    // ---- Touch -------------------------------------------------------------------------------
    // An item index, -1 nothing, -2 just above the cells, -3 just below them.
    int getPosTouch(int px, int py) const;
    bool getPosTouchInner(int px, int py) const;

    // ---- Geometry, for the painters and the tests --------------------------------------------
    int getXInner() const { return xInner; }
    int getYInner() const { return yInner; }
    int getWInner() const { return wInner; }
    int getHInner() const { return hInner; }
    int getWCur() const { return wCur; }
    int getHCur() const { return hCur; }
    bool isScrTate() const { return scrTate; }
    bool isScrYoko() const { return scrYoko; }
    // Bar x, y, length and thumb.
    std::array<int, 4> getScrTate() const { return {scrTateX, scrTateY, scrTateSize, scrTatePg}; }
    std::array<int, 4> getScrYoko() const { return {scrYokoX, scrYokoY, scrYokoSize, scrYokoPg}; }
    // Where the thumb of each bar starts along it, as painted now.
    int getThumbTate() const;
    int getThumbYoko() const;
    bool isCurWaku() const { return ariCurWaku; }
    bool isCurBack() const { return ariCurBack; }
    int getKindBar() const { return kindBar; }
    bool isFirstPaint() const { return isFirst; }
    // The cursor frame, a child while it is shown.
    Layer* getWaku() const;

protected:
    void paintOfs(JGraphics* grp, int x, int y) override;
    // One cell: nothing outside the page; the focused cell's fill or, with restore, the window
    // background; then the contents of an item in use.
    virtual void paintStr2(JGraphics* grp, int pos, bool restore);
    // The contents of item pos in the cell at (x, y).
    virtual void paintStrSub(JGraphics* grp, int x, int y, int pos, MenuItem* itm);
    bool isDim() const { return kindBar == 1; }

    TaskMenuNormal* menu = nullptr;
    int wCur = 0, hCur = 0;
    int xInner = 0, yInner = 0, wInner = 0, hInner = 0;

private:
    class Waku;
    void settle(int left, int top);
    void initScrollBar(int left, int top, int h);
    void paintBars(JGraphics* grp);
    // Flags the parts that must be drawn; a part already pending stays pending.
    void flagParts(bool tate, bool yoko);

    std::unique_ptr<Waku> sprWaku1;
    bool scrTate = false, scrYoko = false;
    int scrTateX = 0, scrTateY = 0, scrTateSize = 0, scrTatePg = 0;
    int scrYokoX = 0, scrYokoY = 0, scrYokoSize = 0, scrYokoPg = 0;
    int kindBack = 0;
    bool skipPaintTate = false, skipPaintYoko = false;
    bool ariCurWaku = false;
    bool ariCurBack = false;
    int kindBar = 1;
    bool isFirst = true;
};

}  // namespace orv
