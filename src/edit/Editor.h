#pragma once
// The one player-made dungeon: its floors, their boxes, the roster of monsters that fight on them,
// its name and owner. The editor fills it, a download rebuilds it, the field plays it.
#include <memory>
#include <string>
#include <vector>

#include "edit/EdItem.h"
#include "edit/Floor.h"

namespace orv {

class Pal;

class Editor {
public:
    static constexpr int EDITING = 1;
    static constexpr int COMP = 2;
    static constexpr int MAX_FLOOR = 10;
    static constexpr int MAX_ITEM = 100;
    static constexpr int FIRST_FLG = 700;

    // An empty model: mode 0, no floors, empty roster, no name.
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // A fresh model of the player's own: one default floor, the party as the roster.
    void init();

    void setMode(int val) { mode = val; }
    int getMode() const { return mode; }
    bool isEmpty() const { return mode == 0; }
    void setType(int val) { type = val; }
    int getType() const { return type; }
    const std::string& getNm() const { return nm; }
    void setNm(std::string val) { nm = std::move(val); }
    void setMuzu(int val) { nanido = val; }
    int getMuzu() const { return nanido; }
    std::string getMuzuStr() const;
    const std::string& getID() const { return id; }
    void setID(std::string val) { id = std::move(val); }
    // Whether the owner id is the player's own.
    bool isOwn() const;
    const std::string& getAuthor() const { return author; }
    void setAuthor(std::string val) { author = std::move(val); }

    // Floors; setFloor grows the list with empty entries to reach ix. getFloor is null for an
    // empty entry; an index outside the list raises GameError.
    void addFloor(std::unique_ptr<Floor> f);
    void setFloor(int ix, std::unique_ptr<Floor> f);
    Floor* getFloor(int ix) const;
    int getSuuFloor() const { return static_cast<int>(floors.size()); }
    // Keeps floors 0 .. ix-1.
    void delFloor(int ix);

    // The roster. An entry is a companion slot of the play state, read afresh on every look-up so
    // that nothing dangles when the slots are remade, or a companion a download owns here; an empty
    // entry, or one whose slot holds no companion now, reads as null with a trace line.
    Pal* getPal(int no) const;
    // slot -1 empties the entry.
    void setPal(int ix, int slot);
    void setPal(int ix, std::unique_ptr<Pal> pal);
    int getSuuPal() const { return static_cast<int>(enes.size()); }

    int getSuuItem() const;
    int getSuuItemKind(int itm) const;
    int getCostItem() const;
    bool isAriMons() const;
    // The game flag of box 0 of floor f; box j owns this + j.
    int getFirstFlg(int f) const;
    // Total job size of the box's guards.
    int getSizeEnes(const EdItem& box) const;
    bool isKindItm(int kind) const;
    bool isMonsItm(int no) const;
    bool isMonsEnc(int no) const;
    void readyEncInf();
    void readyItemInf();

    // The first fault of a model taken from outside, naming its floor and box; "" when sound.
    std::string validate() const;

    int modeTest = 0;
    int avgEneLv = 0, maxEneLv = 0, avgEnePlus = 0, maxEnePlus = 0, avgEneSts = 0, maxEneSts = 0;
    int avgItemLv = 0, maxItemLv = 0, avgItemPlus = 0, maxItemPlus = 0, avgItemSts = 0, maxItemSts = 0;

private:
    struct Entry {
        int slot = -1;
        std::unique_ptr<Pal> own;
        bool isSet() const { return slot >= 0 || own; }
    };
    // Whether roster entry no names a companion at all (left or not).
    bool isSet(int no) const;
    // The companion object of a set entry, null when its slot holds none.
    Pal* objectOf(int no) const;
    Entry& entry(int ix);
    std::string checkRoster(int no, const std::string& where) const;

    int mode = 0;
    int type = 0;
    std::vector<std::unique_ptr<Floor>> floors;
    std::string nm;
    std::string id;
    std::string author;
    std::vector<Entry> enes;
    int nanido = 2;
};

}  // namespace orv
