#pragma once
// One floor of a player-made dungeon: start position, size, complexity, tile set, boxes, encounter
// steps and the roster indexes of its encounter monsters. Width and height are stored as 5 + 5 x
// index; the floor generator reads the derived true sizes.
#include <array>
#include <string>
#include <vector>

#include "edit/EdItem.h"
#include "edit/EneList.h"

namespace orv {

class Floor {
public:
    Floor() = default;
    Floor(const Floor&) = default;
    Floor& operator=(const Floor&) = default;
    // The panes' floor and box are let go with the floor.
    ~Floor();
    static constexpr int X_AJUST = 3;
    static constexpr int W_ZOUBUN = 3;
    // True height by height index; one entry more than the editor offers.
    static constexpr std::array<int, 11> HS{5, 7, 8, 10, 11, 13, 14, 16, 17, 19, 20};
    static constexpr int MAX_ITEM = 16;
    static constexpr int MAX_ENE = 20;
    static constexpr int SUU_IX = 10;

    int getWix() const { return (w - 5) / 5; }
    int getHix() const { return (h - 5) / 5; }
    void setWix(int ix) { w = 5 + 5 * ix; }
    void setHix(int ix) { h = 5 + 5 * ix; }
    int getTrueW() const { return 5 + W_ZOUBUN * getWix(); }
    // A height index past the table raises GameError.
    int getTrueH() const;
    int getX0() const;
    int getY0() const;
    int getDiff() const;
    int getDiffIx() const { return diff; }
    void setDiffIx(int ix) { diff = ix; }
    int getEnc() const { return enc; }
    void setEnc(int steps) { enc = steps; }
    int getEncIx() const { return enc / 10 - 1; }
    void setEncIx(int ix) { enc = (ix + 1) * 10; }
    int getLooks() const { return looks; }
    void setLooks(int val) { looks = val; }
    int getPos() const { return pos; }
    void setPos(int val) { pos = val; }
    int getW() const { return w; }
    void setW(int val) { w = val; }
    int getH() const { return h; }
    void setH(int val) { h = val; }
    std::string getPosStr() const;
    int getViewW() const { return (getTrueW() + 3) * 2 - 4; }
    // The width formula on the height index, as the editor has always shown it.
    int getViewH() const { return getMenuW(getHix()); }
    static int getMenuW(int ix) { return (5 + W_ZOUBUN * ix + 3) * 2 - 4; }
    static int getMenuH(int ix) { return getMenuW(ix); }

    void addItem(EdItem itm) { itms.push_back(std::move(itm)); }
    void delItem(int ix);
    EdItem& getItem(int ix);
    const EdItem& getItem(int ix) const;
    int getSuuItem() const { return static_cast<int>(itms.size()); }
    int getSuuItemKind(int itm) const;
    int getCostItem() const;

    void addEne(int no) { eneNos.add(no); }
    void delEne(int ix) { eneNos.del(ix); }
    void delEnes() { eneNos.clear(); }
    int getEne(int ix) const { return eneNos.get(ix); }
    int getSuuEne() const { return eneNos.size(); }
    // Position of roster index no in the encounter list, -1 when absent.
    int ariEne(int no) const { return eneNos.find(no); }

private:
    int pos = 4;
    int w = 15;
    int h = 15;
    int diff = 5;
    int looks = 0;
    std::vector<EdItem> itms;
    int enc = 40;
    EneList eneNos;
};

}  // namespace orv
