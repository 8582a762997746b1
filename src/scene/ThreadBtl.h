#pragma once
// The battle thread: the participants, rewards fixed in advance, the item drop and the pictures to
// load are set up by init before the hosting scene starts it; its first steps take the screen from
// the field to the battle.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Puppet.h"
#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Battler;
class BtlAnim;
class LayerBox;
class LayerMenu;
class LayerMenuText;
class LayerMonster;
class TaskMenuNormal;
class SceneThread;
class Layer;
class Row;
class TaskPuppet;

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

    // ---- Turn loop and action resolution -------------------------------------------------------
    // Sprite script commands; a script's sequencer id names the sprite: 0-9 the party, 10-19 the
    // enemies, -1 the shaken effect layer.
    static constexpr int CMND_CLEAR = 0, CMND_MOVE = 1, CMND_RAND = 2, CMND_CLEAR_0 = 3, CMND_SICK = 4,
                         CMND_SICK_YURE = 5, CMND_BLINK = 6, CMND_BLINK_OFF = 7;
    static const Puppet::Ary SRT_ACT, SRT_DMG, SRT_DMG_BG, SRT_SICK;
    static constexpr int NO_MGC_MIGAWARI = 48;
    static constexpr int ALPHA_DIM = -160;
    // The layer the screen shake moves, and its sequencer (id -1).
    static inline Layer* sprEffect = nullptr;
    static std::unique_ptr<TaskPuppet> taskPupBg;
    // Kind 0 shakes the field map's picture for 5 frames; it needs no battle.
    static void doEffect(int kind);
    // Carries out one sprite script command for the sequencer's sprite.
    static int doCmnd(Puppet& pup, const std::vector<int>& srt, int ix);
    // The listener that runs doCmnd for the sprite sequencers.
    static PuppetListener* getSprListener();

    Battler* btlAct = nullptr;
    Battler* btlAite = nullptr;
    int ixSick = 0;
    bool flgConfuseEsc = false;
    bool commanded = false;
    int zanRep = 0;
    int ixAll = 0;
    int ixTrue = 0;
    std::string strMsg;
    bool ariMsg = false;
    bool umuAnim = false;
    // How the battle ended: 0 won, 1 lost, 2 escaped; -1 while it runs.
    int btlResult = -1;

    void waitAct();
    virtual int getRepBySize(const Battler& act);
    void beforeAct();
    std::string subBeforeAct();
    void procSick();
    void procSick2();
    void procSick3();
    void readyAct();
    virtual bool isWantEscape();
    void procRecovSick();
    void procRecovSick2();
    void recMaxDmg(Battler* aite, int val);
    void startText(const std::string& str);
    void startTextAuto(const std::string& str, bool autoMode);
    // An automatic message that also offers the interrupt key.
    void startTextAuto2(const std::string& str, bool autoMode = true);
    void checkWarikomi();
    void alphaOn(int group, int noExcept);
    void clearCol(int group);
    void startAnm(int group, int no);
    void stopAnms(int group);

    void action();
    void actResult();
    void hansha();
    bool setNextAite();
    void migawari();
    void dead();
    void notEnoughMp();
    void nothingItm();
    void monoOrAll();
    void monoOrAllNoWait();
    void relifeEnes();
    void initMsg();
    void addMsg(const std::string& str);
    bool termMsg(Battler* aite);
    // The hit shake of a sprite.
    void startSrtDmg(LayerMonster* spr);
    // The white blinks of an actor.
    void startSrtAct(LayerMonster* spr);
    // The transcript line of one message string with its arguments.
    void traceMsg(const std::string& key, const std::vector<std::string>& args);
    // A battle text from its string key, with its transcript line.
    std::string btlStr(const std::string& key, const std::vector<std::string>& args = {});
    // The weapon hit test of an attacker's hit rating against the target's evasion with a roll of
    // random(500); a negative rating is a ranged weapon's.
    static bool hitTest(int rating, int yoke, int roll);
    // The slot of a battler of the pool, -1 when it is none.
    static int slotOf(const Battler& b);

    // ---- Magic and item effects ------------------------------------------------------------------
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

    // ---- Command input ---------------------------------------------------------------------------
    static constexpr int PRIO_MENU_PAL = 790, PRIO_MENU_CMND = 791;
    static constexpr int SUU_CMND = 5;
    static constexpr int CMND_ATK = 0, CMND_MGC = 1, CMND_ITM = 2, CMND_DEF = 3, CMND_ESC = 4;
    static constexpr int CD_MENU_PAL = 1300, CD_MENU_ENE = 1400, CD_MENU_MGC = 5000, CD_MENU_ITM = 4200;
    static constexpr int CD_PANEL_MGC = 5010, CD_PANEL_ITM = 3050;
    // The cursor hooks of the party list (1300) and the enemy list (1400).
    static void changeSelPal(int ix);
    static void changeSelEne(int ix);
    bool sumiConfEscape = false;
    std::vector<int> aryItm;
    void cmndStart();
    void autoPlayer();
    void autoAttack();
    void cmndResult();
    void cmndRestart();
    void cmnd2();
    void cmnd3();
    void cmnd4();
    void cmndMgcRestart();
    void cmndItm();
    void cmndItm4();
    void cmndEnd();
    void stopCmnd();
    bool nextCmnd(int mgc, int cdSpr, void (ThreadBtl::*func)(), const char* name);
    void startMenuPal(bool needMe);
    void stopMenuPal();
    void startMenuEne();
    void stopMenuEne();
    void startMenuMgc();
    void stopMenuMgc();
    bool startMenuItm();
    // A confused companion's random item: false when none is used (it then tries to flee).
    bool setActItmRnd(Battler& btl);
    void sickAnimOn();
    void sickAnimOff();
    // For the tests: the menus of the command input while they are open.
    TaskMenuNormal* getMenuCmnd() const { return menuCmnd.get(); }
    TaskMenuNormal* getMenuMgc() const { return menuMgc.get(); }
    TaskMenuNormal* getMenuPal() const { return menuPal.get(); }
    bool isMenuEne() const { return menuEneOpen; }

    // ---- End of the battle: victory, recruiting, defeat, escape and write-back ------------------
    static constexpr int NO_MGC_REVIBE = 154;
    static constexpr int VAL_WIN_TURN = 144, VAL_BTLS = 147, VAL_WINS = 148;
    static constexpr int FLG_NO_NOTICE_RES = 992, FLG_NO_GAMEOVER = 997, FLG_VERSUS = 410;
    // The field result of battle result r.
    virtual int gameover(int r);
    virtual bool isExp() { return true; }
    void souji();
    void nigeta();
    void lose();
    void lose1();
    void lose2();
    void win();
    void winGet();
    void winLvup();
    void dropItem();
    void toPal();
    void toPal2();
    void toPal3();
    void finish();
    void finish2();
    // The field result this battle wrote, -1 before the end step.
    int fieldResult = -1;

protected:
    void run() override;
    virtual void init0(int noBack, bool escapable);
    virtual void initGrps();
    virtual std::string getViewNm(const Battler& ene);
    virtual bool isSkip() { return false; }
    // Turn-loop helpers: the action of the battle's end steps and the command input.
    virtual bool isOkPal();
    // Defeats aite, whose sprite is at slot no of its group (ixTrue when no is negative).
    void dieBtl(Battler& aite, int no);

private:
    void initEnes(int g);
    void initEnesMonslo(int kind);
    void setEnesMonslo(bool boss, int budget, std::array<int, 4>& slots);
    void setEnesMonslo3(std::array<int, 4>& slots);
    int getEneMonslo(bool boss, int lower, int upper, int maxSize);
    void initEnesSub(const std::array<int, 4>& slots, bool online, int fixLv);
    int getZoubunLv(int lv);
    void checkAriAuto();
    void atkResult();
    void mgcResult();
    void escResult();
    void animMikataMagic(int noMgc, int groupAite, int noAite);
    void startAnimAt(int noAnim, int groupAite, int noAite);
    void relifeEne(int group, int no);
    void traceAite();
    int setSpr(LayerMonster& spr, int group, int x, int y, int limit, int prev, bool mirror, int ofsX);

    // One line of the message buffer from a string key.
    void addMsgKey(const std::string& key, const std::vector<std::string>& args = {});
    void applyMgcEne(int noMgc, const Row& inf, int& dmg, bool& recov);
    void applyMgcPal(int noMgc, const Row& inf);
    // Stat shifts (or the dispel) and element shifts of a magic, down on enemies, up on allies.
    void shiftMgc(int noMgc, const Row& inf, Battler& aite, bool down, bool quiet);
    void shiftZks(const Row& inf, Battler& aite, bool down);

    std::unique_ptr<LayerBox> sprBlack;
    // Command input: the pooled command and magic/item menus, the own party/enemy list.
    void startMenuCmnd();
    void releaseCmnd();
    void startPanel(int cd);
    void stopPanel();
    void cmndEsc();
    void startMenuList(const std::vector<int>& codes, bool itm);
    void dropMenuList();
    void backToCmnd();
    void cmndTarget(int mgc, bool itm);
    MenuLease menuCmnd;
    MenuLease menuMgc;
    std::unique_ptr<TaskMenuNormal> menuPal;
    std::unique_ptr<LayerMenuText> sprCmnd;
    std::unique_ptr<LayerMenu> sprPal;
    std::unique_ptr<LayerMenuText> sprEne;
    std::unique_ptr<LayerMenu> sprMenuMgc;
    std::unique_ptr<TaskPuppet> taskPupSick;
    bool menuEneOpen = false;
    bool menuPalOpen = false;
    bool menuIsItm = false;
    bool softCmnd = false;
    std::unique_ptr<SceneThread> snLvup;
    void fukkatsu();
    void setBtlResult(int r);
    void toPalNotice();
    // Whether the fade before the field's auto-save applies to field result fr.
    bool isQuickFade(int fr) const;
};

}  // namespace orv
