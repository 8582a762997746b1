#pragma once
// One fighter of a battle: a stat holder with the weapon and armour values it fights with, its magic
// list, temporary stat and element shifts, the chosen action and target, the turn timer, the
// recruit bait percent and its last AI choices. All battlers live in one pool of 2 groups of 10
// slots, made once and reused by every battle; a slot whose group is -1 is free.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Cell.h"
#include "Chara.h"

namespace orv {

class Pal;

class Battler : public Chara {
public:
    static constexpr int PAR_PRIO_HANI = 50;
    static constexpr int SUU_HIS_MGC = 4;
    static constexpr int SUU_GROUP = 2;
    static constexpr int SUU_MEMBER = 10;
    static constexpr int SUU_MGC = 40;
    // Magic entries the AI weighs, and its score rows (the attack, then one per magic entry).
    static constexpr int SUU_AUTO_MGC = 10;
    static constexpr int SUU_PRIO_ROW = 21;
    static constexpr std::array<int, 7> WEIGHT_UPS{1, 1, 2, 1, 3, 2, 1};
    // Actions: 0 attack, 1 magic, 2 item, 3 defend or stand idle, 4 flee; -1 none chosen yet.
    static constexpr int ACT_ATK = 0, ACT_MGC = 1, ACT_ITM = 2, ACT_DEF = 3, ACT_ESC = 4;

    // The battler the turn timer named last.
    static inline int actGroup = 0;
    static inline int actNo = 0;
    // The timer's maximum: 999 until the first readyTimer, then the top agility of the latest battle.
    static inline int MAX_ZAN_TIME = 999;
    static std::array<std::array<std::unique_ptr<Battler>, SUU_MEMBER>, SUU_GROUP> member;
    static inline std::array<std::array<int, SUU_MEMBER>, SUU_PRIO_ROW> prios{};

    // ---- Fields ---------------------------------------------------------------------------------
    // The job row in the job table; null before the first build.
    const Row* infJob = nullptr;
    std::string nm;
    int anim = 0;
    bool bukiAll = false;
    int bukiRep = 1;
    int bukiCrt = 0;
    std::vector<int> bukiSicks;
    int bukiSickPar = 0;
    std::array<int, 7> ups{};
    int zanTime = 0;
    int group = -1;
    int noPal = 0;
    int action = -1;
    int noMgc = -1;
    int noItm = -1;
    int noAite = -2;
    int noAiteGroup = -1;
    int sprPrio = 0;
    const Pal* palEd = nullptr;
    int exp = 0;
    int gold = 0;
    std::array<int, SUU_MGC> mgcs{};
    std::vector<bool> bouguSicks;
    std::array<bool, 1> specialEquips{};
    std::array<int, 7> upTimes{};
    std::array<int, SUU_ZOKU> zkups{};
    std::array<int, SUU_ZOKU> zkupTimes{};

    Battler();

    // ---- Pool -----------------------------------------------------------------------------------
    static void make();
    // The turn, the priorities and the time cap back to their start-up state; make() calls it.
    static void clearStatics();
    static Battler& getMember(int group, int no);
    static void clear();
    static bool aliveGroup(int group);
    static int getSuuAliveGroup(int group);
    static int getFirstNo(int group);
    static int getRndNo(int group);
    static bool activeGroup(int group);

    // ---- Building -------------------------------------------------------------------------------
    static void setPal(int noPal, int pos);
    static Battler& setEne(int job, int lv, int group, int pos, int noEne, bool skipChousei);
    static Battler& setEneEd(const Pal& pal, int group, int pos);
    static Battler& setNet(const Pal& pal, int group, int pos, int noEne);
    static int chouseiMuzu(int val);
    // Writes party slot pos back into companion slot noPal.
    static void getPal(int noPal, int pos);

    // ---- Turn timer -----------------------------------------------------------------------------
    static void readyTimer();
    static bool updateTimer2();
    void initZanTime() { zanTime = MAX_ZAN_TIME; }

    // ---- State tests ----------------------------------------------------------------------------
    bool isActive() const { return group >= 0; }
    bool isCold() const;
    bool isSilence() const;
    bool isKonran() const { return hasSick(5); }
    bool isBousou() const { return hasSick(8); }
    bool isRefMgc() const { return hasSick(6); }
    bool isAriMgc() const { return mgcs[0] >= 0; }

    // ---- Attack values and recruit bait ---------------------------------------------------------
    int getParAtk() const;
    int getParYoke() const { return parYoke; }
    int getParPal() const { return esa; }
    void addParPal(int val);

    // ---- Effective values -----------------------------------------------------------------------
    int getSts(int ix) const override;
    int getZoku(int ix) const override;

    // ---- Stat and element shifts ----------------------------------------------------------------
    int addUps(int ix, int val, int turn);
    int subUps(int ix, int val, int turn);
    bool checkUpTIme(int ix);
    bool clearUps();
    int addZkups(int ix, int val, int turn);
    int subZkups(int ix, int val, int turn);
    bool checkZkupTIme(int ix);
    bool clearZkups();
    int getTrueUp(int ix, int val) const;
    int getTrueDown(int ix, int val) const;
    int getTrueZkup(int ix, int val) const;
    int getTrueZkdown(int ix, int val) const;
    // How much of a change of val applies when the stat is already shifted by now the same way.
    static int getUpVal(int now, int val);
    static int getDmg(const Battler& btlAct, const Battler& btlAite);

    // ---- AI -------------------------------------------------------------------------------------
    static void autoAction(int group, int no, int eneGroup, int type = 0);
    void clearHisMgc() { hisMgcs.fill(-1); }
    void addHisMgc(int no);
    // val shifted right by the place of no in the history (0 newest); 0 when no is not there.
    int getPrioHisMgc(int no, int val) const;

protected:
    void die() override;

private:
    static void setPal2Btl(const Pal& pal, Battler& btl, int group);
    static void setWeapon(Battler& btl, int weapon);
    void init(int group);
    bool hasSick(int ix) const;
    void addUpTime(int ix, int turn);
    void addZkupTime(int ix, int turn);

    int parAtk = 96;
    int parYoke = 0;
    int esa = 0;
    std::array<int, SUU_HIS_MGC> hisMgcs{-1, -1, -1, -1};
};

}  // namespace orv
