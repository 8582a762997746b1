#pragma once
// Stands in for the map's event table and the opcode-to-class table of the script loader: the events
// a generated floor makes are kept here, one entry each, with their built scripts.
#include <memory>
#include <vector>

#include "Script.h"

namespace orv {

class ScrCmnd;

class FloorEveStandIn {
public:
    // Stairs and room edges: not passable, no picture. Box: the treasure-box picture, shown while its
    // flag is off.
    enum class Page { Stairs, Box };
    struct Eve {
        int sou, no, x, y;
        Page page;
        int flg;  // the box's condition flag; -1 for the stairs page
        std::unique_ptr<Script> srt;
    };
    static inline std::vector<Eve> eves;

    static void clear() { eves.clear(); }
    static void setEve(int sou, int no, int x, int y, Page page, int flg, std::unique_ptr<Script> srt);
    // The event of layer sou and number no, or null.
    static const Eve* find(int sou, int no);
    // The command object of an opcode.
    static std::unique_ptr<ScrCmnd> makeCmnd(Script* srt, int asrt);
};

}  // namespace orv
