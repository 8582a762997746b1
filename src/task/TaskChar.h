#pragma once
// A figure on the tile map: a townsperson, the party walker, a ship, a box or an invisible trigger.
// It takes its look from its event's active page and draws itself as a child of the map's layer.
// It steps tile by tile under two step sequencers: its page's own movement and a temporary one for
// the player's keys and touch routes.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "ByteArray.h"
#include "Puppet.h"
#include "Task.h"

namespace orv {

class EvePtn;
class LayerImg;
class Map;
class Script;
class TaskScroll;

class TaskChar : public Task, public PuppetListener {
public:
    ORV_CLASS(TaskChar)
    static constexpr int SUU_SOU = 4;
    // Task priority of every map character.
    static constexpr int PRIO = 8;
    // Child slots of the picture, for the effect animations played on a character.
    static constexpr int SUU_SPR = 16;
    // Per facing four cells (column, row): a sheet holds 3 columns and a row per facing.
    static constexpr std::array<std::array<std::array<int, 2>, 4>, 4> ARY_ANIM_NORMAL{{
        {{{1, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {{{1, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {{{1, 2}, {2, 2}, {1, 2}, {0, 2}}},
        {{{1, 3}, {2, 3}, {1, 3}, {0, 3}}},
    }};
    // Step-script commands.
    static constexpr int CMND_MOVE = 0, CMND_WEIGHT = 2, CMND_PLAYER = 3, CMND_KEIRO = 5, CMND_KEIRO_END = 6;
    // Pause, step in a random direction, again; the player's keys, again.
    static inline const Puppet::Ary SRT_RANDOM =
        Puppet::makeAry({CMND_WEIGHT, CMND_MOVE, 4, Puppet::CMND_LOOP});
    static inline const Puppet::Ary SRT_PLAYER = Puppet::makeAry({CMND_PLAYER, Puppet::CMND_LOOP});
    // Pixels per frame of the first step in a new direction, for speeds 0 and 1, and for speed 2.
    static constexpr std::array<int, 4> SPDS0{3, 3, 2, 1};
    static constexpr std::array<int, 5> SPDS1{3, 3, 2, 2, 2};

    TaskChar();
    ~TaskChar() override;

    // ---- Set-up and state ----------------------------------------------------------------------
    void init(Map* map, int sou, int x, int y, int noEve);
    void initPtn(int no, EvePtn* ptn);
    void initNowPtn();
    void setPtnNo(int no, EvePtn* p) {
        ptnNo = no;
        ptn = p;
    }
    int getPtnNo() const { return ptnNo; }
    EvePtn* getPtn() const { return ptn; }
    // For a ship also its stored place.
    void setPos(int x, int y);
    void setMuki(int dir);
    int getMuki() const { return muki; }
    void startPrio(int prio) override;
    // Ends a step at once, leaves the task list and takes the picture off the map.
    void stop() override;

    int getSou() const { return sou; }
    int getNo() const { return noEve; }
    int getMapX() const { return mapX; }
    int getMapY() const { return mapY; }
    Map* getMap() const { return map; }
    LayerImg* getSpr() const { return spr.get(); }
    const plat::ByteArray* getSrt() const { return srt; }
    Script* getSrt2() const;
    bool isShip() const;
    bool isBird() const;
    bool isPlayer() const;
    bool isMoving() override { return moving; }
    bool isMoving() const { return moving; }
    bool isTooru() const { return tooru; }
    int getImg() const { return animSrcImg; }
    void setScroller(TaskScroll* task) { scroller = task; }
    TaskScroll* getScroller() const { return scroller; }

    // ---- Movement control -------------------------------------------------------------------
    void setAshibumi(bool val);
    bool isAshibumi() const { return ashibumi; }
    void startMoveSrt(Puppet::Ary ary);
    void stopMoveSrt();
    void pauseNormalMove();
    void restartNormalMove();
    void stopMove();
    void goMoveNow();
    Puppet& getPupNormal() { return pupNormal; }
    Puppet& getPupTemp() { return pupTemp; }
    // A character without pass-through is blocked by any running character; one with it only by
    // those of its own layer.
    bool isTooreru(int x, int y) const;

    // ---- Drawing -----------------------------------------------------------------------------
    void updateSprite();
    int getOnMasLeft() const;
    int getOnMasRight() const;
    int getOnMasTop() const;
    int getOnMasBottom() const;
    int getPtnAnim() const { return ptnAnim; }

    // ---- Steps ------------------------------------------------------------------------------------
    // Faces nothing; false when the target tile refuses the step.
    bool startMove(int dir, bool first);
    // True in the frame a step lands.
    bool updateMove();
    // The arrival checks of the controlled character.
    void endMove();
    // A ship's landing test: the tile in front (boat) or its own (flying ship).
    bool checkLanding();
    // The flying ship on this character's tile is boarded.
    bool checkRiding();
    int getOfsX() const { return ofsX; }
    int getOfsY() const { return ofsY; }
    int getScrSuu() const { return scrSuu; }
    int getSvDir() const { return svDir; }
    int getSpdIdou() const { return spdIdou; }
    int getHindo() const { return hindo; }

    // ---- Step sequencer listener ----------------------------------------------------------------
    int puppet(Puppet& pup, const std::vector<int>& srt, int ix) override;
    void delPuppet() override {}

protected:
    void update() override;

private:
    bool noPicture() const;
    void showCell();
    void startAnim();
    void stopAnim();
    void updateAnim();
    // Target test of a step; the controlled character's sets off bumps, counters and landings.
    bool checkMap(int x, int y, int dir);
    bool checkMapPlayer(int x, int y, int dir);
    std::span<const int> shipTips() const;
    int shipRow() const;
    void scrollAlong(int dir);
    void doPlayer(Puppet& pup);
    // Touch of the controlled character: the marker, the target, the route.
    void updateTouch();
    bool changeKeiro();

    Map* map = nullptr;
    int sou = 0, noEve = 0;
    int ptnNo = -1;
    EvePtn* ptn = nullptr;
    int mapX = 0, mapY = 0, mapPx = 0, mapPy = 0;
    int ofsX = 0, ofsY = 0;
    int scrSuu = 0;
    int scrX = 0, scrY = 0;
    int stepDx = 0, stepDy = 0;
    bool moving = false;
    int svDir = -1;
    int spdCnt = -1;
    std::span<const int> spds;
    bool tooru = false;
    int animSrcImg = -1;
    int animSrcX = 0, animSrcY = 0, animSrcW = 0, animSrcH = 0;
    int muki = 2;
    int ptnAnim = 0, spdAnim = 0, cntAnim = -1;
    bool ashibumi = false;
    int ptnIdou = 0, spdIdou = 0, hindo = 0;
    // Movement pattern 1; other patterns have no own movement.
    bool walksAtRandom() const { return ptnIdou == 1; }
    const plat::ByteArray* srt = nullptr;
    std::unique_ptr<LayerImg> spr;
    TaskScroll* scroller = nullptr;
    Puppet pupNormal, pupTemp;
    int svMxTo = -1, svMyTo = -1, svPxTo = 0, svPyTo = 0;
    bool flgChanged = false;
};

}  // namespace orv
