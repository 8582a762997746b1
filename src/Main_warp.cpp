// Warp points and the warp script, the map-view questions, completion counts, gold and ships.
#include <algorithm>

#include "GameError.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

namespace {

// Each flag decides whether startWorp moves that ship along with the party.
constexpr int FLG_SHIP0_WORP = 113, FLG_SHIP3_WORP = 165;

// Appends one command to the script. Room for the arguments is made before they are set by index,
// and the script then owns the command.
void addCmnd(Script* srt, int asrt, std::initializer_list<int> args) {
    auto c = std::make_unique<ScrCmndCommon>(srt, asrt);
    c->make(static_cast<int>(args.size()), 0);
    int i = 0;
    for (int a : args) c->setArg(i++, a);
    srt->addScrCmnd(std::move(c));
}

}  // namespace

// ---- Warps -----------------------------------------------------------------------------------

void Main::initWorp() {
    worps.clear();
}

// A warp is identified by map, x and y. A known place is updated in the same entry, and this is
// tested before the limit, so a full list still takes updates. A new place beyond MAX_WORP is
// logged and dropped.
void Main::addWorp(int map, int x, int y, int nmMap, int shipX, int shipY) {
    for (auto& w : worps) {
        if (w[0] != map || w[1] != x || w[2] != y) continue;
        w[3] = nmMap;
        w[4] = shipX;
        w[5] = shipY;
        log("<Main#addWorp> NG");
        return;
    }
    if (static_cast<int>(worps.size()) >= MAX_WORP) {
        log("<Main#addWorp> FULL map=" + std::to_string(map) + " x=" + std::to_string(x) +
            " y=" + std::to_string(y));
        return;
    }
    worps.push_back({map, x, y, nmMap, shipX, shipY});
}

int Main::getWorpColum(int no, int clm) {
    return at(at(worps, no, "warp"), clm, "warp column");
}

// Queues the warp as a script: change map, place the party, set its direction, then move the
// ships.
void Main::startWorp(int no) {
    const auto& w = at(worps, no, "warp");
    Script* srt = getNextSrt();
    // This return comes before shipOff, so without a free script the party stays aboard.
    if (!srt) return;
    if (fieldLink.ridesShip && fieldLink.ridesShip() && fieldLink.shipOff) fieldLink.shipOff();
    addCmnd(srt, ScrCmnd::ASRT_WORP, {w[0]});
    addCmnd(srt, ScrCmnd::ASRT_SETPOS_P, {w[1], w[2]});
    addCmnd(srt, ScrCmnd::ASRT_MUKI_P_DIR, {2});
    // Ship 0 goes to the warp's own ship position in columns 4 and 5, while ship 3 goes to the
    // very tile where the party lands.
    if (getFlg(FLG_SHIP0_WORP)) addCmnd(srt, ScrCmnd::ASRT_SHIP_SET, {0, w[0], w[4], w[5]});
    if (getFlg(FLG_SHIP3_WORP)) addCmnd(srt, ScrCmnd::ASRT_SHIP_SET, {3, w[0], w[1], w[2]});
    startEventSrt(srt, SceneField::chrControl, nullptr, SceneField::getMap());
}

// The fixed ranges come before the warp list: 17-21 are usable even with no warp known, and 40-49
// are not, even if a warp names them.
bool Main::usableMap() {
    if (nowMap >= 17 && nowMap <= 21) return true;
    if (nowMap >= 40 && nowMap <= 49) return false;
    return std::any_of(worps.begin(), worps.end(),
                       [](const auto& w) { return w[0] == nowMap || w[3] == nowMap; });
}

bool Main::usableWorldMap() {
    return nowMap == NO_FIELD_ALL;
}

bool Main::isVisited(int map) {
    return std::any_of(worps.begin(), worps.end(), [map](const auto& w) { return w[3] == map; });
}

// ---- Completion counts -----------------------------------------------------------------------

int Main::getSuuEneAll(int asrt) {
    // asrt is a bit mask, and one shared bit is enough: an entry of 3 counts for asrt 1 and for
    // asrt 2. A mask of 0 counts nothing.
    int n = 0;
    for (int job : zukan)
        if (job >= 0 && static_cast<size_t>(job) < isEncEne.size() &&
            (isEncEne[static_cast<size_t>(job)] & asrt) != 0)
            ++n;
    return n;
}

// ---- Battle-menu cursors --------------------------------------------------------------------

void Main::initCmnd() {
    for (int i = 0; i < SUU_PAL; ++i) initCmnd1(i);
}

void Main::initCmnd1(int i) {
    at(posCmnd, i, "companion slot").fill(0);
}

// With useKioku off the answer is 0, but the stored position stays and shows again once it is
// turned on.
int Main::getPosCmnd(int party, int kind) {
    const int v = at(at(posCmnd, party, "companion slot"), kind, "menu kind");
    return useKioku && v >= 0 ? v : 0;
}

void Main::setPosCmnd(int party, int kind, int val) {
    int& e = at(at(posCmnd, party, "companion slot"), kind, "menu kind");
    if (val >= 0) e = val;
}

// ---- Gold ------------------------------------------------------------------------------------

void Main::setGold(int val) {
    gold = std::clamp(val, 0, MAX_GOLD);
}

void Main::decGold(int val) {
    // Calculated in 64 bits, so that a large negative val cannot overflow before the clamp.
    gold = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(gold) - val, 0, MAX_GOLD));
}

// Returns what was really added: at MAX_GOLD - 10, adding 50 returns 10.
int Main::addGold(int val) {
    const int old = gold;
    gold = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(gold) + val, 0, MAX_GOLD));
    return gold - old;
}

// ---- Ships -----------------------------------------------------------------------------------

void Main::setShip(int ix, int map, int x, int y) {
    // This lookup through at comes first, because the two lines below index directly with the same
    // ix.
    at(shipMaps, ix, "ship") = map;
    shipXs[static_cast<size_t>(ix)] = x;
    shipYs[static_cast<size_t>(ix)] = y;
}

void Main::delShip(int ix) {
    // A map of -1 means the ship is nowhere. Its old coordinates stay but have no meaning until
    // setShip is called.
    at(shipMaps, ix, "ship") = -1;
}

void Main::initShip() {
    shipMaps.fill(-1);
}

}  // namespace orv
