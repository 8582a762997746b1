#pragma once
// The one tile map of the walking field: two layers of byte tiles, the tile attribute tables, the
// three tile pictures, the view over it, its two picture buffers and the one-tile scroll step.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Task.h"

namespace plat {
class Bitmap;
class ByteArray;
}  // namespace plat

namespace orv {

class Event;
class JGraphics;
class Layer;
class LayerImg;
class TaskChar;
class TaskTouch;

class Map : public Task {
public:
    ORV_CLASS(Map)
    static constexpr int MAS_SIZE = 16;
    static constexpr int MAS_SIZE2 = 8;
    static constexpr int MAS_SIZE4 = 4;
    static constexpr int MAS_SIZE3 = 12;
    static constexpr int MAS_SIZE_2 = 32;
    static constexpr int MAS_SIZE_3 = 48;
    static constexpr int MAS_SIZE_4 = 64;
    static constexpr std::array<int, 5> D_SCR_CNT{1, 2, 4, 8, 16};
    // Autotile quarters 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left: the direction of the
    // horizontal and the vertical neighbour, and the quarter's place inside the tile.
    static constexpr std::array<int, 4> SUMI4_X{3, 1, 1, 3};
    static constexpr std::array<int, 4> SUMI4_Y{0, 0, 2, 2};
    static constexpr std::array<int, 4> SUMI4_OFSX{0, 8, 8, 0};
    static constexpr std::array<int, 4> SUMI4_OFSY{0, 0, 8, 8};
    // Priority of the overlap sprites among the map layer's children.
    static constexpr int PRIO_KASANE = 8000;
    // Child slots of the map layer besides the overlap sprites.
    static constexpr int SUU_CHILD = 100;

    // Rows [terrain class, passability code] by tile value; 256 of them.
    using TipInf = std::vector<std::array<int, 2>>;
    using Rows = std::vector<std::vector<int>>;

    // The largest view in logical pixels, the largest map in tiles, the character pool's size.
    Map(int maxW, int maxH, int maxMapW, int maxMapH, int maxChr);
    ~Map() override;

    // ---- Loading ------------------------------------------------------------------------------
    // A stored map block [w, h, layer 0, layer 1]. A missing block, one whose length does not match
    // its size, or tables of other than 256 rows raise GameError naming map noMap before anything
    // changes. The block itself is left as it is.
    void init(const plat::ByteArray* baMap, const plat::Bitmap* img0, const plat::Bitmap* img1,
              const plat::Bitmap* img2, const TipInf& masinf0, const TipInf& masinf1, bool loop,
              int noMap = -1);
    // Two layers as rows (map0[row][column]); the rows must be of one length and fit the grid.
    void initOld(const Rows& map0, const Rows& map1, const plat::Bitmap* img0, const plat::Bitmap* img1,
                 const plat::Bitmap* img2, const TipInf& masinf0, const TipInf& masinf1, bool loop);

    // ---- Model --------------------------------------------------------------------------------
    bool isLoop() const { return loop; }
    int getWidth() const { return mapWidth; }
    int getHeight() const { return mapHeight; }
    bool outMap(int x, int y) const { return !loop && outMapTrue(x, y); }
    bool outMapTrue(int x, int y) const { return x < 0 || y < 0 || x >= mapWidth || y >= mapHeight; }
    int getSou(int sou, int x, int y) const;
    // Outside the map or a value outside 0-255: nothing is written, a trace line says so, false.
    bool setSou(int sou, int val, int x, int y);
    int getRoundMapX(int x) const { return wrapMod(x, mapWidth); }
    int getRoundMapY(int y) const { return wrapMod(y, mapHeight); }
    bool isTooreru(int x, int y) const;
    // geos: the terrain classes of a boat (none: as isTooreru); upper tiles block a boat.
    bool isTooreruGeo(int x, int y, std::optional<std::span<const int>> geos) const;
    // The same for a flying ship, which upper tiles do not block.
    bool isTooreruGeoUnder(int x, int y, std::optional<std::span<const int>> geos) const;
    bool isCounter(int x, int y) const;

    // ---- View -----------------------------------------------------------------------------------
    void setRange(int x, int y, int w, int h);
    void setSize(int w, int h);
    void setPos(int x, int y);
    void setPosCenterMas(int masX, int masY);
    int getCenter2Px(int mx) const { return mx * MAS_SIZE - left2center; }
    int getCenter2Py(int my) const { return my * MAS_SIZE - top2center; }
    bool isOuterPx(int vx) const { return !loop && (vx < viewLeft || vx > viewRight); }
    bool isOuterPy(int vy) const { return !loop && (vy < viewTop || vy > viewBottom); }
    int getLimitPx(int vx) const { return vx < viewLeft ? viewLeft : viewRight; }
    int getLimitPy(int vy) const { return vy < viewTop ? viewTop : viewBottom; }
    void setViewPos(int x, int y);
    int getViewX() const { return viewX + ofsX; }
    int getViewY() const { return viewY + ofsY; }
    int getViewW() const { return viewW; }
    int getViewH() const { return viewH; }
    int getScrPxFromMapPos(int px) const;
    int getScrPyFromMapPos(int py) const;

    // ---- Picture layer --------------------------------------------------------------------------
    void addChild(Layer* spr, int prio);
    void repaint();
    LayerImg* getLayer() { return layerMap.get(); }
    void setVisible(bool val);
    void traceSprs();

    // ---- Drawing and scrolling ------------------------------------------------------------------
    void paintAll();
    bool startScroll(int dir, int suu);
    bool updateScroll();
    void stopScroll();
    bool isOkScrollView(int dir) const;
    bool isOkScroll(int masX, int masY, int dir) const;
    // The dungeon overview into both buffers; its zoom.
    double makeDungMap();
    const plat::Bitmap* getDungMapSrc() const;
    // The buffer the layer shows.
    const JGraphics& getShownGrp() const { return *grp[noOff]; }

    // ---- Events and the character pool ------------------------------------------------------
    // Event (sou, noEve), made when missing, alive, shown by chr or the next pool character (none
    // when the pool is used up: the event then stays without one).
    Event* setEve(int sou, int noEve, int x, int y, TaskChar* chr = nullptr);
    void setEvePtn(int sou, int noEve, int ptn, bool tooru, int img, int srcx, int srcy, int srcw, int srch,
                   int muki, bool ashibumi, int ptnAnim, int spdAnim, int ptnIdou, int spdIdou, int weight,
                   std::shared_ptr<const plat::ByteArray> srt);
    // Null when the slot is empty or outside the table.
    Event* getEvent(int sou, int noEve);
    // Makes the event (not alive) when missing.
    Event* makeEvent(int sou, int noEve);
    void copyEvePtn(int sou, int noEve, int ptn, int fromPtn);
    void addEveJouken(int sou, int noEve, int ptn, int kind, int no, int val);
    void updateAllEvent();
    // The layer-0 arrival scripts in number order, until one waits; nothing while an event runs.
    void updateAutoEvent();
    // The byte script of event (sou, no)'s character pushed as a script of the running event.
    bool startScriptSrt(int sou, int no);
    void stopAllEvent();
    void resetAllEvent();
    TaskChar* getChr(int sou, int no);
    void clearChr() { suuChr = 0; }
    TaskChar* getNextChr();
    int getSuuChr() const { return suuChr; }
    TaskChar* getPoolChr(int ix) const;
    void stopAllChr();
    void startAllChr();
    void pauseAllChr();
    void restartAllChr();
    void repaintAllChr();
    TaskChar* getChrOfSou(int sou, int x, int y);
    bool ariChr(const TaskChar* jibun, int sou, int x, int y);
    bool ariAny(const TaskChar* jibun, int x, int y) const;
    bool ariAny2(const TaskChar* jibun, int x, int y) const;
    TaskChar* getShip(int type, int x, int y) const;
    // All events stopped, the picture layer off the screen, the task stopped.
    void stop() override;

    // ---- Touch marker and route search ---------------------------------------------------------
    // A route: directions 0 up, 1 right, 2 down, 3 left, the first step first; empty: no route.
    using Keiro = std::vector<int>;
    // Appends the tiles (column, row) of the running characters of event layer sou.
    using ChrTiles = std::function<void(int sou, std::vector<std::array<int, 2>>& out)>;
    // The characters' side of the route search; unset: no character stands anywhere.
    void setChrTiles(ChrTiles f) { chrTiles = std::move(f); }
    // The terrain classes a boat plans with unless its own ship's list is given.
    static constexpr std::array<int, 1> KEIRO_SHIP_TIPS{2};
    static constexpr int PRIO_TOUCH = 9999;
    static constexpr int LIMIT_KEIRO = 100;
    void showTouch(int px, int py);
    void hideTouch();
    // The map tile under a screen point.
    int p2mx(int px) const;
    int p2my(int py) const;
    void startKeiro(int mx, int my);
    void completeKeiro();
    void cancelKeiro();
    void ngKeiro();
    void hideKeiro();
    TaskTouch* getTaskKeiro() { return taskKeiro.get(); }
    LayerImg* getSprTouch() { return sprTouch.get(); }
    // Over the tiles on screen (loop maps); the target is a screen point.
    Keiro getKeiro(int mxFrom, int myFrom, int pxTo, int pyTo, bool isShip, bool isBird, bool okChr,
                   std::span<const int> shipTips = KEIRO_SHIP_TIPS);
    // Over the whole map (other maps); the target is a tile.
    Keiro getKeiroNew(int mxFrom, int myFrom, int mxTo, int myTo, bool isShip, bool isBird, bool okChr,
                      std::span<const int> shipTips = KEIRO_SHIP_TIPS);
    // The distance grid of the last search, for a trace.
    std::string logKeiro() const;

protected:
    // Refreshes the overlap sprites.
    void update() override;

private:
    friend class MapProbe;

    static int floorDiv(int v, int d) {
        int q = v / d;
        return (v % d != 0 && (v < 0) != (d < 0)) ? q - 1 : q;
    }
    static void limits(int size, int tiles, int& toCenter, int& masNear, int& viewNear, int& masFar,
                       int& viewFar);
    static int wrapMod(int v, int n) {
        if (n <= 0) return 0;
        int r = v % n;
        return r < 0 ? r + n : r;
    }
    int getRoundMapXByLoop(int x) const { return loop ? getRoundMapX(x) : x; }
    int getRoundMapYByLoop(int y) const { return loop ? getRoundMapY(y) : y; }
    int cell(int sou, int x, int y) const { return mass[sou][static_cast<size_t>(y) * maxMapW + x]; }
    // Terrain class and passability code of a layer's value 0-255.
    int getTip(int sou, int v) const { return (*masinf[sou])[v][0]; }
    int getPass(int sou, int v) const { return (*masinf[sou])[v][1]; }
    bool isTooreruSou(int sou, int x, int y) const;
    bool isCounterSou(int sou, int x, int y) const;
    void checkTables(const TipInf& masinf0, const TipInf& masinf1, const std::string& what) const;
    void initCommon(const plat::Bitmap* img0, const plat::Bitmap* img1, const plat::Bitmap* img2,
                    const TipInf& masinf0, const TipInf& masinf1, bool loop, int w, int h);

    void initPaintAll();
    void paintMas(JGraphics& g, int mx, int my, int x, int y);
    void paintMasSub(JGraphics& g, int mx, int my, int x, int y, int marked);
    int getMasImgSx(int sou, int v) const;
    int getMasImgSy(int sou, int v) const;
    void paintRoad(JGraphics& g, int v, int mx, int my, int x, int y, int sx);
    void paintRoadSub(JGraphics& g, int x, int y, int sx);
    void paintNew(int dir);
    void paintDungMap(int bx, int by);
    void initKasane();
    void clearKasane();
    void addKasane(int mx, int my);

    // Route search.
    int px2mx(int px) const;
    int py2my(int py) const;
    bool isTooreruKeiro(int mx, int my) const;
    void initKeiro(int w, int h, bool isShip, bool isBird, std::span<const int> shipTips);
    // Breadth-first distances from the start cell until the target is reached or the limit.
    void makeKeiro(int sx, int sy, int tx, int ty, bool lazy);
    Keiro backKeiro(int sx, int sy, int tx, int ty) const;
    // Searches, then the route back from the target, or the refusal.
    Keiro findKeiro(int sx, int sy, int tx, int ty, bool lazy);
    int& dist(int x, int y) { return dists[static_cast<size_t>(y) * distW + x]; }
    int dist(int x, int y) const { return dists[static_cast<size_t>(y) * distW + x]; }

    // Model.
    int maxMapW, maxMapH;
    int mapWidth = 0, mapHeight = 0;
    bool loop = false;
    std::array<std::vector<uint8_t>, 2> mass;
    std::array<const TipInf*, 2> masinf{};
    std::array<const plat::Bitmap*, 3> mapImg{};
    // Holds the inflated block while a map is entered.
    std::unique_ptr<plat::ByteArray> scratch;

    // View.
    int maxW, maxH;
    int viewWidth = 0, viewHeight = 0;
    int viewW = 0, viewH = 0, mapW = 0, mapH = 0;
    int viewX = 0, viewY = 0, mapX = 0, mapY = 0;
    int ofsX = 0, ofsY = 0;
    int left2center = 0, top2center = 0;
    int masLeft = 0, viewLeft = 0, masRight = 0, viewRight = 0;
    int masTop = 0, viewTop = 0, masBottom = 0, viewBottom = 0;

    // Buffers and scroll.
    std::array<std::unique_ptr<JGraphics>, 2> grp;
    int noOff = 0, noOffNext = 1;
    int masPx0 = 0, masPy0 = 0, zurePx0 = 0, zurePy0 = 0, masPx1 = 0, masPy1 = 0, drawW = 0, drawH = 0;
    int scrDir = 0, scrSuu = 0, scrX = 0, scrY = 0;
    std::array<int, 4> sumi{};

    // The picture layer before its children, so the children leave its list first.
    std::unique_ptr<LayerImg> layerMap;
    int kasW = 0, kasH = 0;
    std::vector<std::unique_ptr<LayerImg>> sprKasane;

    // Events by layer and number, and the character pool; after the layer, so the characters'
    // pictures leave it first.
    std::array<std::vector<std::unique_ptr<Event>>, 4> eves;
    std::vector<std::unique_ptr<TaskChar>> chrs;
    int suuChr = 0;
    // The event's byte script as an event of its own; true when it waits.
    bool startScriptSouNo(int sou, int no);

    // Route search; the touch marker after the map layer, so it leaves the layer's list first.
    std::unique_ptr<LayerImg> sprTouch;
    std::unique_ptr<TaskTouch> taskKeiro;
    std::vector<int> dists;
    int distW = 0, distH = 0;
    int limitKeiro = LIMIT_KEIRO;
    bool isShipKeiro = false, isBirdKeiro = false;
    std::span<const int> tipsKeiro;
    std::vector<int> queKeiro;
    std::vector<std::array<int, 2>> chrsKeiro;
    ChrTiles chrTiles;
};

}  // namespace orv
