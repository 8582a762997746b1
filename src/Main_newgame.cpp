// A fresh game, the rebirth that starts the next cycle of a cleared game, and the growth tables.
#include <algorithm>

#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {

namespace {

int64_t wallMs() {
    const plat::Clock* c = plat::env().clock;
    return c ? c->nowMs() : 0;
}

constexpr std::array<int, 20> ITM_REBORN{117, 30,  50,  51,  52,  53,  57,  59,  71,  118,
                                         160, 174, 204, 205, 206, 208, 209, 210, 249, 250};
constexpr std::array<int, 13> VAL_REBORN{10, 11, 12, 39, 66, 67, 68, 69, 80, 151, 152, 153, 158};
constexpr std::array<int, 5> FLG_ROOM{143, 146, 234, 267, 283};

bool keptByReborn(int n) {
    return n == 315 || n == 316 || (n >= 680 && n <= 689) || n == 697 || n == 698 || n == 994 || n == 995;
}

}  // namespace

void Main::makeGrowJob() {
    GROW_JOB.assign(INF_JOB.size(), {});
    for (size_t j = 0; j < GROW_JOB.size() && j < EXP_JOB.size(); ++j) {
        const Cell& c = EXP_JOB[j];
        std::vector<int> ref;
        if (c.type() == Cell::Type::Num) ref = {c.asInt()};
        if (c.type() == Cell::Type::List && c.size() == 1) ref = {c[0]};
        if (!ref.empty()) {
            // Jobs are built in ascending order, so only a lower job's table exists yet.
            if (ref[0] >= 0 && static_cast<size_t>(ref[0]) < j)
                GROW_JOB[j] = GROW_JOB[static_cast<size_t>(ref[0])];
            continue;
        }
        if (c.type() != Cell::Type::List || c.size() < 2) continue;
        const int a = c[0], b = c[1];
        std::vector<int> g(100, 0);
        int sum = 0;
        for (int k = 1; k < 100; ++k) {
            sum = num::add(sum, num::add(a, num::mul(b, (k - 1) * (k - 1))));
            g[static_cast<size_t>(k)] = sum;
        }
        GROW_JOB[j] = std::move(g);
    }
}

int Main::getSuuItmAll() {
    return static_cast<int>(std::count(isGetItm.begin(), isGetItm.end(), true));
}

void Main::initGame() {
    needEnd = false;
    verStart = Game::VER;
    initIDNm();
    initReki();
    initItems();
    initItmSort();
    for (auto& l : aryItmSort) l.clear();
    initPals();
    initVals();
    initFlgs();
    initWorp();
    initCmnd();
    lastTime = wallMs();
    makeGrowJob();
    stepNow = 0;
    setNgPlayBgm(false);
    nowMap = 5;
    nowPosX = 17;
    nowPosY = 11;
    addWorp(0, 29, 28, 4, 27, 29);
    kindControl = 0;
    setFirstJob();
    setItem(0, 9);
    setGold(50);
    initShip();
    playTime = 0;
    mukiControl = -1;
}

void Main::reborn() {
    setFlg(993, false);
    setVal(38, num::add(getVal(38), 1));
    posSave = -1;
    initWorp();
    addWorp(0, 29, 31, 3, 27, 29);
    initShip();
    for (int no : ITM_REBORN) at(itms, no, "item") = 0;
    // Each of the room flags takes one unit of the room the capacity items leave, whether it was on
    // or not; once the room is used up the rest stay as they are.
    int room = 100 - (10 + getItem(NO_ITEM_CAPA));
    for (size_t n = 0; n < flgs.size(); ++n) {
        const int no = static_cast<int>(n);
        if (keptByReborn(no)) continue;
        if (std::find(FLG_ROOM.begin(), FLG_ROOM.end(), no) != FLG_ROOM.end()) {
            if (room <= 0) continue;
            --room;
        }
        flgs[n] = false;
    }
    for (int no : VAL_REBORN) setVal(no, 0);
}

}  // namespace orv
