#pragma once
// A monster companion: a stat holder with a job, a name, level and experience, a fusion count
// (plus), a battle-party flag, an auto-battle mode, five equipment slots and forty magic slots.
#include <array>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "Chara.h"

namespace orv {

class Pal : public Chara {
public:
    static constexpr int MAX_LV = 99;
    static constexpr int MAX_EXP = 9999999;
    static constexpr int MAX_STS = 999;
    static constexpr int MAX_PLUS = 99;
    static constexpr int MIN_TANE = 10;
    static constexpr int MAX_TANE = 50;
    static constexpr int MAX_ZKUP = 8;
    static constexpr int SUU_ITEM = 5;
    static constexpr int SUU_MGC = 40;

    // Empty equipment and magic slots, so that a slot read from a short record never names item or
    // magic 0.
    Pal() {
        clear();
        mgcs.fill(-1);
        items.fill(-1);
    }

    std::string nm;
    int job = 0;
    int lv = 1;
    int exp = 0;
    int plus = 0;
    bool flgBtl = false;
    // Auto-battle mode: 0 the player commands, 1 acts by itself, 2 attacks by itself.
    int auto_ = 0;
    std::array<int, SUU_MGC> mgcs{};
    std::array<int, SUU_MGC> mgcLvs{};

    // ---- Life of a slot ------------------------------------------------------------------------
    void clear();
    bool ari() const { return kind >= 0; }
    void goodbye() { kind = -1; }
    void init(int job, const std::string& nm, bool isTest);
    void copyFromPal(const Pal& from, bool withItems = true);

    // ---- Level, experience and stats -----------------------------------------------------------
    int getLv() const { return lv; }
    void setLv(int val);
    void changeLv(int val);
    void setLvBonus();
    void addExp(int val);
    int getExpOfLv(int lv) const;
    int getLvOfExp() const;
    int getSts(int ix) const override;
    int getPureSts(int ix) const { return Chara::getSts(ix); }
    int getUp(int ix) const;
    int getStsKei() const;
    int getZanTane(int ix) const;
    int getMaxSts(int ix) const;
    int getAddSts(int ix, int val) const override;

    // ---- Job and equipment ---------------------------------------------------------------------
    void setJob(int val, bool isTest);
    std::string getJobName() const;
    std::string getJobNmPlus() const;
    void setJobZokus();
    void checkEquip(int job, bool isTest);
    int getItem(int ix) const;
    void setItem(int ix, int no);
    std::string getName() const { return nm; }

    // ---- Magic ---------------------------------------------------------------------------------
    int getMgc(int ix) const { return getMgcAtLv(ix, lv); }
    int getMgcAtLv(int ix, int lv) const;
    void setMgc(int ix, int val, int lv);
    int getSuuMgcAtLv(int lv) const;
    int getSuuMgc() const { return getSuuMgcAtLv(lv); }
    bool inMgc(int mgc) const;
    void forgetMgc(int ix);
    void changeMgc(int ix0, int ix1);
    bool isBugSekaiju() const;
    void initMgcDbg();

    // ---- Fusion --------------------------------------------------------------------------------
    // This companion absorbs aite and becomes job newJob.
    void kyuushuu(const Pal& aite, int newJob);

    // ---- Record --------------------------------------------------------------------------------
    void writeBa(plat::ByteArray& ba) const;
    // Reads one record of save version Main::numVerSave. A bad job, item, magic or count raises
    // GameError and a short record the byte reader's error; either way this companion is unchanged.
    void readBa(plat::ByteArray& ba);

    // ---- Debug ---------------------------------------------------------------------------------
    std::vector<std::string> getArray() const;
    void log() const;

private:
    static constexpr std::array<int, 7> MAX_STS_PURE{900, 900, 750, 750, 750, 750, 750};

    void initMgc();
    void clearMgc();
    void mergeMgc(const Pal& aite);
    void mergeOne(int mgc, int lv);
    int curve(int ix, int lv) const;

    int kind = -1;
    std::array<int, SUU_ITEM> items{};
};

}  // namespace orv
