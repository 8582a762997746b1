#pragma once
// The list and grid menu: items laid out as one column split into pages or as a grid, with
// wrap-around links, a view that follows the focus, touch scrolling and the screens' cursor hook.
#include "task/TaskMenu.h"

namespace orv {

class LayerMenu;

class TaskMenuNormal : public TaskMenu {
public:
    ORV_CLASS(TaskMenuNormal)
    static constexpr int ASOBE_SCR = 3;

    explicit TaskMenuNormal(int suuMax);
    ~TaskMenuNormal() override;
    // A pool member as a list and grid menu (every member the registry adds is one).
    static TaskMenuNormal* getMember();

    // Where the window stands and how the items fill it: one column (columns 1) or a grid of
    // columns columns, rows rows a page (0: every row).
    struct View {
        int x = 0, y = 0, w = 0, h = 0;
        int columns = 1;
        int rows = 0;
    };

    // ---- Set-up ------------------------------------------------------------------------------
    void init() override;
    void setLayer(LayerMenu* layer);
    // One column of all items with row rows visible.
    void setPageRow(int row);
    // n columns (capped at the item count) and as many rows as they need.
    void setSuuColum(int n);
    // A page of c columns and r rows over the grid of setSuuColum.
    void setPageCR(int c, int r);
    // Places and shows the window in the list look; it takes no input until the menu starts.
    void startView(int x, int y, int w, int h);
    // Lays the items added so far out by v, then places and shows the window as startView.
    void startView(const View& v);
    // Past the end the last item; the view scrolls the least needed to show it.
    void setPos(int i) override;

    // ---- Running -----------------------------------------------------------------------------
    void startSub() override;
    // Stops input but keeps the window: type 0 the rest look, any other the list look.
    void pause(int type);
    // Stops the menu and removes its window.
    void stop() override;
    // One-column lists: the next page, or item 0 from the last page.
    void nextPage();
    void repaint();

    // ---- Queries -----------------------------------------------------------------------------
    LayerMenu* getLayer() const { return spr; }
    int getSuuRow() const { return suuRow; }
    int getSuuColum() const { return suuColum; }
    int getSuuPageRow() const { return suuPageRow; }
    int getSuuPageColum() const { return suuPageColum; }
    int getNowLeft() const { return nowLeft; }
    int getNowTop() const { return nowTop; }
    int getSvPos() const { return svPos; }
    int getPosX(int i) const;
    int getPosY(int i) const;
    // For the window when it goes away first.
    void forgetLayer(const LayerMenu* layer);

protected:
    bool isTouchSelected() override;
    int getTouchPos(int px, int py) override;
    void moveFocus(int dir, int old) override;
    void update() override;

private:
    void linkGrid();
    // Brings the focus into the view; with paging a list moves a whole page at a time.
    void limitLeftTop(bool paging);
    void setNowLeft(int v);
    void setNowTop(int v);

    LayerMenu* spr = nullptr;
    int nowLeft = 0;
    int nowTop = 0;
    int suuColum = 1;
    int suuRow = 0;
    int suuPageColum = 1;
    int suuPageRow = 1;
    int svPy = 0;
    int svPos = -1;
};

}  // namespace orv
