#pragma once
// The battle thread: the participants, rewards fixed in advance, the item drop and the pictures to
// load are set up by init before the hosting scene starts it; its first steps take the screen from
// the field to the battle.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scene/ThreadCommon.h"

namespace orv {

class Battler;
class BtlAnim;
class LayerBox;
class LayerMonster;
class SceneThread;
class Row;

class ThreadBtl : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadBtl)
    static constexpr int RANGE_W = 120;
    static constexpr std::array<int, 4> LIMIT_UNDER_LINE{120, 130, 143, 159};
    struct Pos {
        int x, y;
    };
    // Sprite places (x, foot line) in one half, for 1 to 4 sprites of a group.
    static constexpr std::array<std::array<Pos, 4>, 4> POSS{{{{{60, 110}}},
                                                             {{{30, 60}, {60, 140}}},
                                                             {{{30, 60}, {80, 100}, {40, 150}}},
                                                             {{{30, 60}, {100, 90}, {50, 120}, {80, 155}}}}};
    static constexpr int PAR_DROP = 30;
    static constexpr int NOITM_REVIBE = 255;
    static constexpr int NO_ANIM_SEL = 8;
    static constexpr int PRIO_ANIM = 750;
    static constexpr int NO_GROUP_FRIEND = 255;

    // ---- One battle at a time ------------------------------------------------------------------
    // True from the start of a random encounter's battle script to the end of that battle.
    static inline bool isEncount = false;
    static inline ThreadBtl* btl = nullptr;
    static inline BtlAnim* animSelEne = nullptr;
    static inline int prioAnim = 0;
    static inline int sickY = 0;
    // [0][i] party member i, [1][i] enemy i.
    static std::array<std::array<std::unique_ptr<LayerMonster>, 10>, 2> sprEnes;
    // Shown in the message window during the start transition, then cleared.
    static inline std::string preMsg;
    // Drops the sprites (the registry's teardown).
    static void clearStatics();

    ThreadBtl();
    ~ThreadBtl() override;

    virtual void init(int noEneGroup, int noBack, bool escapable);
    // Background, black box and monster sprites.
    void setSprs();
    void setViewSprs(bool val);
    LayerMonster* getSpr(int group, int no);

    // Steps after run.
    void startBtl();
    void viewEne();

    // ---- Per battle ------------------------------------------------------------------------------
    int noBack = 0;
    bool escapable = false;
    int noBgm = 3;
    int eneExp = 0;
    int eneGold = 0;
    int eneItem = -1;
    int expKeiEne = 0;
    bool flgTaoshita = false;
    int noLast = -1;
    Battler* btlLast = nullptr;
    bool isRec = true;
    int winTurn = 0;
    int parNgEsc = 50;
    int cntRep = 0;
    int skipPos = -1;
    bool ariAuto = false;
    bool warikomi = false;
    bool needRemake = false;
    int noPal = 0;
    // The drop candidates of the last set-up, in roll order (for the record and the tests).
    std::vector<int> dropCands;

    // ---- Magic and item effects ------------------------------------------------------------------
    static constexpr int NO_MGC_COVER = 48;
    static constexpr int NO_MGC_NOHP = 99;
    static constexpr int NO_ITEM_NOHP = 244;
    static constexpr int TURN_ZKUP_MGC = 2;
    static constexpr int SE_MGC_ENE = 8, SE_MGC_PAL = 12;
    // How the action goes on after one magic on one target: defeat or go on at once, or as the next
    // step (the defeat, the recovery roll or the next target).
    enum class MgcNext { DeadNow, NoWaitNow, Dead, RecovSick, MonoOrAll };
    // Applies magic noMgc to btlAite and goes on as applyMgc answers.
    void resultMgc(int noMgc);
    MgcNext applyMgc(int noMgc);
    void deMagic(Battler* btlAite);
    void subSick(std::span<const int> ary, Battler* btlAite);
    void subSick1(int no, Battler* btlAite);
    void subSickToPal(std::span<const int> ary, Battler* btlAite);
    void offSick(int mgc, const Row& inf, Battler* btlAite);

    // ---- Stand-in declarations of the action resolution (ThreadBtl_mgcActStandIn.cpp) ----------
    Battler* btlAct = nullptr;
    Battler* btlAite = nullptr;
    int ixTrue = 0;
    bool umuAnim = false;
    std::string strMsg;
    bool ariMsg = false;
    void initMsg();
    void addMsg(const std::string& str);
    bool termMsg(Battler* aite);
    void recMaxDmg(Battler* aite, int val);
    void relifeEnes();
    void dead();
    void procRecovSick();
    void monoOrAll();
    void monoOrAllNoWait();
    // The hit shake of a sprite.
    void startSrtDmg(LayerMonster* spr);
    // The transcript line of one message string with its arguments.
    void traceMsg(const std::string& key, const std::vector<std::string>& args);
    // A battle text from its string key, with its transcript line.
    std::string btlStr(const std::string& key, const std::vector<std::string>& args = {});

protected:
    void run() override;
    virtual void init0(int noBack, bool escapable);
    virtual void initGrps();
    virtual std::string getViewNm(const Battler& ene);
    virtual bool isSkip() { return false; }
    // The turn loop's place until it lands: the battle ends here.
    void waitActStandIn();
    // An automatic message that advances by itself.
    void startTextAuto2(const std::string& str);

private:
    void initEnes(int g);
    void initEnesMonslo(int kind);
    void setEnesMonslo(bool boss, int budget, std::array<int, 4>& slots);
    void setEnesMonslo3(std::array<int, 4>& slots);
    int getEneMonslo(bool boss, int lower, int upper, int maxSize);
    void initEnesSub(const std::array<int, 4>& slots, bool online, int fixLv);
    int getZoubunLv(int lv);
    void checkAriAuto();
    int setSpr(LayerMonster& spr, int group, int x, int y, int limit, int prev, bool mirror, int ofsX);

    // One line of the message buffer from a string key.
    void addMsgKey(const std::string& key, const std::vector<std::string>& args = {});
    void applyMgcEne(int noMgc, const Row& inf, int& dmg, bool& recov);
    void applyMgcPal(int noMgc, const Row& inf);
    // Stat shifts (or the dispel) and element shifts of a magic, down on enemies, up on allies.
    void shiftMgc(int noMgc, const Row& inf, Battler& aite, bool down, bool quiet);
    void shiftZks(const Row& inf, Battler& aite, bool down);

    std::unique_ptr<LayerBox> sprBlack;
    std::unique_ptr<SceneThread> snLvup;
};

}  // namespace orv
