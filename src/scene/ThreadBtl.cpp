// The battle's set-up: party, enemies, levels, rewards fixed in advance, the drop and the pictures
// to load; all of it before the hosting scene starts the thread.
#include "scene/ThreadBtl.h"

#include <algorithm>
#include <cmath>

#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"
#include "anim/BtlAnim.h"
#include "layer/LayerBox.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskPuppet.h"

namespace orv {

// Static, so the sprites are not tied to one battle thread; the constructor replaces all twenty
// and clearStatics empties them.
std::array<std::array<std::unique_ptr<LayerMonster>, 10>, 2> ThreadBtl::sprEnes;

namespace {

// VAL_FIX_PARTY is the first of four values in a row, 68 to 71, one per party seat.
constexpr int VAL_ONLINE_KIND = 52, VAL_ONLINE_SEED = 53, VAL_FIX_PARTY = 68, VAL_REC_DMG = 145,
              VAL_BTL_CNT = 147, VAL_FLOOR = 151;
constexpr int FLG_VERSUS = 410, FLG_FIX_PARTY = 996;
constexpr int BIT_MET = 1;

bool versus() {
    return Main::getFlg(FLG_VERSUS);
}

// A size of 0 or less counts as 1, so each enemy picked uses up some of the room left.
int jobSize(int job) {
    const int s = at(Main::INF_JOB, job, "job")[Main::IJ_SIZE];
    return s > 0 ? s : 1;
}

// Enemy rows that no online event picks.
bool notOnline(int row) {
    return row == 121 || (row >= 158 && row <= 176) || row == 179 || (row >= 183 && row <= 214);
}

}  // namespace

// After this getSpr gives null for valid places until another ThreadBtl is built.
void ThreadBtl::clearStatics() {
    for (auto& side : sprEnes)
        for (auto& s : side) s.reset();
    btl = nullptr;
    animSelEne = nullptr;
    preMsg.clear();
    prioAnim = 0;
    taskPupBg.reset();
    sprEffect = nullptr;
}

// A sprite's number joins side and place: side 1, place 3 is sprite 13.
ThreadBtl::ThreadBtl() {
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 10; ++i)
            sprEnes[static_cast<size_t>(g)][static_cast<size_t>(i)] =
                std::make_unique<LayerMonster>(g * 10 + i);
    sprBlack = std::make_unique<LayerBox>();
    snLvup = std::make_unique<SceneThread>();
}

ThreadBtl::~ThreadBtl() {
    releaseCmnd();
    // btl may already point to a newer battle, so it is cleared only if it is still this one.
    if (btl == this) btl = nullptr;
    if (sprBlack) sprBlack->del();
}

// A side or place out of range throws instead of reading past the array.
LayerMonster* ThreadBtl::getSpr(int group, int no) {
    if (group < 0 || group > 1 || no < 0 || no >= 10)
        throw GameError("no battle sprite " + std::to_string(no));
    return sprEnes[static_cast<size_t>(group)][static_cast<size_t>(no)].get();
}

// ---- init ------------------------------------------------------------------------------------

void ThreadBtl::init(int noEneGroup, int back, bool esc) {
    // An expired bonus is cleared before any drop is rolled.
    Main::getDropUpZan();
    // The order counts: init0 clears Battler and seats the party, the enemy step fills side 1, and
    // initGrps then walks both sides for their pictures.
    init0(back, esc);
    // A negative group asks for an online encounter, whose kind is read from a value.
    if (noEneGroup < 0)
        initEnesMonslo(Main::getVal(VAL_ONLINE_KIND));
    else
        initEnes(noEneGroup);
    initGrps();
    Battler::readyTimer();
}

void ThreadBtl::init0(int back, bool esc) {
    SceneEvent::stopText();
    parNgEsc = 50;
    skipPos = -1;
    cntRep = 0;
    // Both calls come before the seating below, which works with the party they leave behind.
    if (Main::getSuuBtl() > Main::SUU_PARTY) Main::recovParty();
    if (Main::getSuuAliveParty() == 0) Main::reliveParty();
    winTurn = 0;
    // This value holds the number of another value: 20 here sets value 20 to 0. Zero or less
    // clears nothing, and a number past the table is just logged.
    if (const int no = Main::getVal(VAL_REC_DMG); no >= Main::SUU_VAL)
        Main::log("<ThreadBtl#init> value " + std::to_string(no) + " is out of range");
    else if (no > 0)
        Main::setVal(no, 0);
    btl = this;
    animSelEne = static_cast<size_t>(NO_ANIM_SEL) < Main::animTasks.size()
                     ? Main::animTasks[static_cast<size_t>(NO_ANIM_SEL)].get()
                     : nullptr;
    noBack = back;
    escapable = esc;
    eneExp = eneGold = 0;
    eneItem = -1;
    noLast = -1;
    btlLast = nullptr;
    flgTaoshita = false;
    expKeiEne = 0;
    dropCands.clear();
    Battler::clear();
    // A versus battle leaves no record: neither the enemies met nor the battle count change.
    isRec = !versus();
    int pos = 0;
    if (Main::getFlg(FLG_FIX_PARTY)) {
        for (int i = 0; i < 4; ++i) {
            const int s = Main::getVal(VAL_FIX_PARTY + i);
            // pos moves on only when a companion is seated, so no gap arises: values 5, -1, 7, -1
            // put 5 in seat 0 and 7 in seat 1, if both exist.
            if (s >= 0 && s < Main::SUU_PAL && Main::isPal(s)) Battler::setPal(s, pos++);
        }
    } else {
        for (int e : Main::palSort) {
            if (e < 0 || e >= Main::SUU_PAL || !Main::isPal(e) || !Main::getPal(e)->flgBtl) continue;
            Main::addLog("m" + std::to_string(pos) + "_" + std::to_string(e));
            Battler::setPal(e, pos++);
        }
        // With nobody marked for battle, the first companion in sort order is marked and seated
        // alone; the mark stays on after the battle is set up.
        if (pos == 0)
            for (int e : Main::palSort)
                if (e >= 0 && e < Main::SUU_PAL && Main::isPal(e)) {
                    Main::getPal(e)->flgBtl = true;
                    Battler::setPal(e, 0);
                    break;
                }
    }
    checkAriAuto();
}

// Worked out afresh from the seated members, so it has to be called after they are placed; one
// active member with a mode above 0 is enough.
void ThreadBtl::checkAriAuto() {
    ariAuto = false;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        const Battler& b = Battler::getMember(0, i);
        if (b.isActive() && Main::isPal(b.noPal) && Main::getPal(b.noPal)->auto_ > 0) ariAuto = true;
    }
}

// ---- Enemies ---------------------------------------------------------------------------------

void ThreadBtl::initEnes(int g) {
    // Set before the group is checked, so that an unknown group still leaves a valid choice here;
    // a negative entry in the row gives 3 too.
    noBgm = 3;
    if (g < 0 || static_cast<size_t>(g) >= Main::GROUP_INF.size()) {
        // A group number naming no row is an empty battle, never a crash.
        Main::log("<ThreadBtl#initEnes> no group " + std::to_string(g));
        return;
    }
    const Row& row = Main::GROUP_INF[static_cast<size_t>(g)];
    const int bgm = row[Main::GI_BGM];
    noBgm = bgm < 0 ? 3 : bgm;
    std::array<int, 4> slots{};
    std::string s = "enes[";
    for (int k = 0; k < 4; ++k) {
        slots[static_cast<size_t>(k)] = row[static_cast<size_t>(Main::GI_ENE + k)];
        s += (k ? "," : "") + std::to_string(slots[static_cast<size_t>(k)]);
    }
    Main::addLog(s + "]");
    initEnesSub(slots, false, 0);
}

void ThreadBtl::initEnesMonslo(int kind) {
    // Widened to 64 bits before the product, so a large kind cannot overflow, then cut to 32 bits.
    // Kind 2 with value 345 gives 2000345.
    const int64_t seed = static_cast<int64_t>(kind) * 1000000 + Main::getVal(VAL_ONLINE_SEED);
    Game::MersenneTwisterInitialize(static_cast<double>(static_cast<uint32_t>(seed)));
    noBgm = 3;
    std::array<int, 4> slots{-1, -1, -1, -1};
    switch (kind) {
        case 1:
            setEnesMonslo(false, 160, slots);
            break;
        case 2:
            setEnesMonslo(true, 100, slots);
            break;
        case 3:
            setEnesMonslo3(slots);
            break;
        default:
            Main::log("<ThreadBtl#initEnesMonslo> no enemies for kind " + std::to_string(kind));
            return;
    }
    // Kind 3 picks without regard to strength and brings everyone to level 99 here; 0 means no
    // fixed level.
    initEnesSub(slots, true, kind == 3 ? 99 : 0);
}

// Fills up to four slots by spending a level budget and 4 units of room. Budget 100 with w 20
// looks for levels 5 to 120; a level 40 enemy of size 2 leaves budget 60 and room 2, so the next
// search is 30 to 60. If nobody fits, w grows by one and the search repeats.
void ThreadBtl::setEnesMonslo(bool boss, int budget, std::array<int, 4>& slots) {
    int minLv = 0, maxLv = 0;
    for (size_t i = 0; i < Main::ENE_INF.size(); ++i) {
        const int lv = Main::ENE_INF[i][Main::IE_LV];
        if (i == 0 || lv < minLv) minLv = lv;
        if (i == 0 || lv > maxLv) maxLv = lv;
    }
    int sizeLeft = 4, w = 20, count = 0;
    while (budget > 0 && sizeLeft > 0 && count < 4) {
        const int lower = static_cast<int>(std::trunc(static_cast<double>(budget) / sizeLeft - w));
        const int upper = budget + w;
        // One enemy may take 3 units at most, even while all 4 are free.
        const int c = getEneMonslo(boss, lower, upper, std::min(sizeLeft, 3));
        if (c < 0) {
            // The window already covers every level in the table, so widening it cannot help;
            // without this exit the loop would keep searching. The slots left over stay -1.
            if (lower <= minLv && upper >= maxLv) break;
            ++w;
            continue;
        }
        // The wide window is for the first pick; later ones start exact and widen only as needed.
        w = 0;
        slots[static_cast<size_t>(count++)] = c;
        const Row& r = Main::ENE_INF[static_cast<size_t>(c)];
        budget -= r[Main::IE_LV];
        sizeLeft -= jobSize(r[Main::IE_JOB]);
    }
}

void ThreadBtl::setEnesMonslo3(std::array<int, 4>& slots) {
    int sizeLeft = 4, count = 0;
    while (sizeLeft > 0 && count < 4) {
        const int c = getEneMonslo(false, 1, 99, std::min(sizeLeft, 3));
        // There is no window to widen here, so the first empty search ends the filling.
        if (c < 0) break;
        slots[static_cast<size_t>(count++)] = c;
        sizeLeft -= jobSize(Main::ENE_INF[static_cast<size_t>(c)][Main::IE_JOB]);
    }
}

// Gathers the rows that fit and draws one of them. An empty boss cell marks an ordinary enemy, so
// comparing isNull() with boss drops the rows of the wrong sort.
int ThreadBtl::getEneMonslo(bool boss, int lower, int upper, int maxSize) {
    std::vector<int> cands;
    for (size_t i = 0; i < Main::ENE_INF.size(); ++i) {
        const Row& r = Main::ENE_INF[i];
        if (notOnline(static_cast<int>(i)) || r.listOrNone(Main::IE_BOSS).isNull() == boss) continue;
        const int lv = r[Main::IE_LV];
        if (lv < lower || lv > upper || jobSize(r[Main::IE_JOB]) > maxSize) continue;
        cands.push_back(static_cast<int>(i));
    }
    // Leaves before the draw, so element 0 is never taken from an empty list.
    if (cands.empty()) return -1;
    return Game::shuffle(cands)[0];
}

// Gives the levels to add so that an enemy reaches the level set for the present floor: with 30 in
// the data and lv 22 it is 8. The result is negative for a stronger enemy, which initEnesSub
// ignores. Each missing link on the way from map to floor to data gives 0.
int ThreadBtl::getZoubunLv(int lv) {
    if (Main::nowMap < 0 || static_cast<size_t>(Main::nowMap) >= Main::MAP_INF.size()) return 0;
    const Cell& rnd = Main::MAP_INF[static_cast<size_t>(Main::nowMap)].listOrNone(Main::MI_RND);
    const int floor = Main::getVal(VAL_FLOOR);
    if (floor < 0 || static_cast<size_t>(floor) >= rnd.size()) return 0;
    const int no = rnd[static_cast<size_t>(floor)];
    if (no < 0 || static_cast<size_t>(no) >= Main::INF_RND.size()) return 0;
    const Cell& data = Main::INF_RND[static_cast<size_t>(no)].listOrNone(Main::IR_DATA);
    if (data.size() <= 10) return 0;
    return data[10] - lv;
}

void ThreadBtl::initEnesSub(const std::array<int, 4>& slots, bool online, int fixLv) {
    const int bonus = Main::getDropUpPer();
    for (int i = 0; i < 4; ++i) {
        const int no = slots[static_cast<size_t>(i)];
        if (no < 0) continue;
        if (versus()) {
            // The opponent's party may be smaller than the slots filled, and aitePts is read just
            // for the members it has.
            if (i >= ThreadNet::aiteSuuPt) break;
            Battler::setNet(ThreadNet::aitePts[static_cast<size_t>(i)], 1, i, no);
            continue;
        }
        const Row& row = at(Main::ENE_INF, no, "enemy");
        int lv = row[Main::IE_LV];
        int exp = row[Main::IE_EXP];
        int r = getZoubunLv(lv);
        // A fixed level replaces the floor's difference, and like it can only raise an enemy.
        if (fixLv > 0) r = fixLv - lv;
        if (r > 0) {
            // Each added level is worth 100 experience: level 12 with 80 raised by 3 becomes level
            // 15 with 380.
            lv += r;
            exp = num::add(exp, num::mul(r, 100));
        }
        // Comes after the experience is worked out, so halving the level leaves that alone. Level
        // 15 becomes 7, and level 1 stays 1 instead of falling to 0.
        if (!online && Main::easyHard == 0) lv = std::max(1, lv >> 1);
        const int job = row[Main::IE_JOB];
        Battler& b = Battler::setEne(job, lv, 1, i, no, online);
        const int gold = row[Main::IE_GOLD];
        b.exp = online ? exp : Main::getValOfGameLv(exp);
        b.gold = online ? gold : Main::getValOfGameLv(gold);
        // Sums the adjusted experience of each enemy, not the table's figure.
        expKeiEne = num::add(expKeiEne, b.exp);
        for (int itm : row.listOrNone(Main::IE_EQUIP).ints()) {
            if (itm < 0) continue;
            if (static_cast<size_t>(itm) >= Main::INF_ITM.size()) {
                Main::log("<ThreadBtl#initEnesSub> enemy " + std::to_string(no) + " wears no item " +
                          std::to_string(itm));
                continue;
            }
            // Each worn item has its own roll, so one enemy can add several candidates.
            if (Game::getRandomPlus(100) < PAR_DROP + bonus) dropCands.push_back(itm);
        }
        const Cell& hoka = row.listOrNone(Main::IE_HOKA);
        // The third entry is the chance and the second the item, where a negative number stands
        // for one above 127: -56 is item 200.
        if (hoka.size() > 2 && Game::getRandomPlus(100) < hoka[2] + bonus)
            dropCands.push_back(hoka[1] < 0 ? hoka[1] + 256 : hoka[1]);
        if (isRec) Main::onEne(job, BIT_MET);
    }
    if (!dropCands.empty()) {
        // However many candidates passed their rolls, one is dropped; with none, eneItem keeps the
        // -1 from init0.
        const int it = Game::shuffle(dropCands)[0];
        eneItem = it < 0 ? it + 256 : it;
    }
}

// ---- Pictures and the battle count -----------------------------------------------------------

void ThreadBtl::initGrps() {
    // Starts from an empty queue, then adds the fighters, the companions not marked for battle and
    // the living enemies, in that order.
    Main::clearBmpEneWork();
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        const Battler& b = Battler::getMember(0, i);
        if (b.isActive() && Main::isPal(b.noPal))
            Main::addWorkAndToTail(Main::getImgJob(Main::getPal(b.noPal)->job));
    }
    for (int e : Main::palSort)
        if (e >= 0 && e < Main::SUU_PAL && Main::isPal(e) && !Main::getPal(e)->flgBtl)
            Main::addWorkAndToTail(Main::getImgJob(Main::getPal(e)->job));
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        const Battler& b = Battler::getMember(1, i);
        if (!b.isActive() || !b.isAlive()) continue;
        if (versus())
            Main::addWorkAndToTail(Main::getImgJob(ThreadNet::aitePts.at(static_cast<size_t>(i)).job));
        else
            Main::addWorkAndToTail(at(Main::ENE_INF, b.noPal, "enemy")[Main::IE_IMG]);
    }
    // Stops at the largest int instead of overflowing.
    if (isRec && Main::getVal(VAL_BTL_CNT) < Game::MAX_INT)
        Main::setVal(VAL_BTL_CNT, Main::getVal(VAL_BTL_CNT) + 1);
}

// Passes val to the repeat setting of living sprites on both sides; the null check covers the time
// after clearStatics.
void ThreadBtl::setViewSprs(bool val) {
    for (auto& side : sprEnes)
        for (auto& s : side)
            if (s && s->isAlive()) s->setRepeat(val);
}

}  // namespace orv
