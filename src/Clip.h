#pragma once
// Screen-edge clip bands: windows that span a whole edge spare the layers beneath them the image
// copies that they would cover. Bands are grouped by the priority of their layers into clip nodes.
#include <array>
#include <memory>

#include "List.h"
#include "Node.h"

namespace orv {

class JGraphics;

class Clip : public Node {
public:
    ORV_CLASS(Clip)
    static constexpr int SUU_CLIP = 8;

    // The node of priority prio, taking a free one when there is none; null when all are in use.
    static Clip* getPrioClip(int prio);
    // The node of priority prio, or null; never takes a free one.
    static Clip* findPrioClip(int prio);
    // The first node, in ascending priority, whose priority is at least min and greater than prio.
    static Clip* getOverClip(int min, int prio);
    // The port's clip becomes the intersection of the open rectangles of every node of priority >= prio.
    static void clipOver(JGraphics* grp, int prio);
    // The same intersection in logical pixels: x, y, w, h (the whole screen with no node).
    static std::array<int, 4> openOver(int prio);
    static List* getList() { return list.get(); }
    // Drops every band and node (a fresh registry); bands counted before are forgotten.
    static void reset();
    // Changes on every reset, so a layer can tell that its band belongs to an earlier pool.
    static int getGeneration() { return generation; }

    // Adds the band (dir, size) and returns its slot, or -1 when all 8 are taken.
    int start(int prio, int dir, int size);
    void stopClip(int no);
    void setClip(JGraphics* grp) const;
    void addClip(JGraphics* grp) const;

    int getClipX() const { return clipX; }
    int getClipY() const { return clipY; }
    int getClipW() const { return clipW; }
    int getClipH() const { return clipH; }
    int bandCount() const;

    std::array<int, SUU_CLIP> dirs{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, SUU_CLIP> sizes{};

private:
    static void make();
    void calc();

    int clipX = 0, clipY = 0, clipW = 240, clipH = 240;

    static inline std::array<std::unique_ptr<Clip>, SUU_CLIP> clips;
    static inline std::unique_ptr<List> list;
    static inline int generation = 0;
};

}  // namespace orv
