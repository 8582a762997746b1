#pragma once
// The common base of every creature with hit points: HP and MP, the seven pure stats, one flag and
// one timer per ailment row, eight element levels and a queued HP/MP increase. Whoever makes a
// holder calls clearSicks and clearZokus before using it.
#include <array>
#include <vector>

namespace orv {

class Chara {
public:
    static constexpr int MAX_TIME = 8;
    static constexpr int MAX_PAR = 25;
    static constexpr int SUU_ZOKU = 8;

    Chara() = default;
    virtual ~Chara() = default;
    Chara(const Chara&) = default;
    Chara& operator=(const Chara&) = default;

    std::array<int, 7> sts{};
    std::vector<bool> sicks;
    std::vector<int> sickTimes;
    std::array<int, SUU_ZOKU> zokus{};

    // ---- Elements ------------------------------------------------------------------------------
    static int getSuuZoku() { return SUU_ZOKU; }
    virtual int getZoku(int ix) const;
    void setZoku(int ix, int val);
    void addZoku(int ix, int val);
    void clearZokus();

    // ---- Ailments -----------------------------------------------------------------------------
    // Row ix stays after battle and hurts on the field (its damage list has a step interval).
    static bool isSickDoku(int ix);
    void clearSicks();
    // 0 refused (timer at 8 or more), 2 newly given, 1 already on, 3 already on and lasting.
    int setSick(int ix);
    int ifSetSick(int ix) const;
    void offSick(int ix);
    // One turn of countdown; true when the ailment has just worn off.
    bool checkSickTime(int ix);
    void setSickStep(int ix);
    bool isAlive() const;
    // The ailment to show first, -1 when none.
    int getTopPrioSick() const;

    // ---- Stats --------------------------------------------------------------------------------
    virtual int getSts(int ix) const;
    void addSts(int ix, int val);
    virtual int getAddSts(int ix, int val) const;

    // ---- HP and MP ----------------------------------------------------------------------------
    void setHpMp(int ix, int val);
    int getHpMp(int ix) const;
    int getHp() const { return hpmp[0]; }
    int getMp() const { return hpmp[1]; }
    void setHp(int val);
    int addHp(int val);
    void setMp(int val) { setHpMp(1, val); }
    int addMp(int val);
    int subMp(int val);
    void setZouHpMp(int hp, int mp);
    void zouHpMp();
    void copyFrom(const Chara& from);

protected:
    void setHpMp0(int ix, int val);
    void initSicks();
    virtual void die() {}

private:
    std::array<int, 2> hpmp{};
    int hpZou = 0;
    int mpZou = 0;
};

}  // namespace orv
