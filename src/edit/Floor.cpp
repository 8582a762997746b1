/*
 * Works out a floor's true size, start cell, difficulty figure and box totals from its stored
 * settings. Box access by index goes through at(), so a bad index raises GameError.
 */
#include "edit/Floor.h"

#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"

namespace orv {

Floor::~Floor() {
    if (Main::floorPaint == this) Main::floorPaint = nullptr;
    for (const EdItem& it : itms)
        if (Main::edItemPaint == &it) Main::edItemPaint = nullptr;
}

int Floor::getTrueH() const {
    return at(HS, getHix(), "floor height index");
}

int Floor::getX0() const {
    // pos numbers a 3 by 3 grid, column pos % 3 and row pos / 3. With the defaults (pos 4, w and h
    // 15) the true size is 11 by 8, so x is (11 + 3) / 2 = 7 and y is 8 / 2 = 4.
    switch (pos % 3) {
        case 0:
            return 2;
        case 1:
            return (getTrueW() + 3) / 2;
        default:
            return getTrueW();
    }
}

int Floor::getY0() const {
    switch (pos / 3) {
        case 0:
            return 1;
        case 1:
            return getTrueH() / 2;
        default:
            return getTrueH() - 2;
    }
}

int Floor::getDiff() const {
    // The defaults give (5 + 1) * (11 + 4 * 8) = 258.
    return num::wrap(int64_t{diff + 1} * (getTrueW() + 4 * int64_t{getTrueH()}));
}

std::string Floor::getPosStr() const {
    return Game::getStrAry("STR_POS", pos).value_or("");
}

void Floor::delItem(int ix) {
    // Called only for its range check, before the iterator is formed.
    at(itms, ix, "box");
    itms.erase(itms.begin() + ix);
}

EdItem& Floor::getItem(int ix) {
    return at(itms, ix, "box");
}

const EdItem& Floor::getItem(int ix) const {
    return at(itms, ix, "box");
}

int Floor::getSuuItemKind(int itm) const {
    return static_cast<int>(
        std::count_if(itms.begin(), itms.end(), [&](const EdItem& e) { return e.getItem() == itm; }));
}

int Floor::getCostItem() const {
    int64_t sum = 0;
    for (const EdItem& e : itms) sum += Main::getBuyPrice(e.getItem());
    return num::wrap(sum);
}

}  // namespace orv
