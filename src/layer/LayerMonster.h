#pragma once
// The picture of one battler on the battle screen, with its ailment icon, its bouncing damage
// digits, its idle sway and its fade-out.
#include <array>
#include <memory>

#include "Puppet.h"
#include "layer/LayerImg.h"
#include "task/TaskPuppet.h"

namespace plat::co {
class Tween;
}

namespace orv {

class ThreadEne;

class LayerMonster : public LayerImg, public PuppetListener {
public:
    ORV_CLASS(LayerMonster)
    static constexpr int CMND_CLEAR = 0;
    static constexpr int CMND_MOVE = 1;
    static constexpr int SUU_NUM = 9;
    static constexpr int MAX_NUM = 999999999;
    // Each digit: up 7 pixels, bounces of 3 and 1, gone 15 frames after the start.
    static const std::vector<int> SRT_NUM;

    // id: the tag of the sprite's own sequencer (party 0-9, opposing side 10-19).
    explicit LayerMonster(int id);
    ~LayerMonster() override;

    void setSvPos(int ax, int ay) {
        svPosX = ax;
        svPosY = ay;
    }
    int getSvPosX() const { return svPosX; }
    int getSvPosY() const { return svPosY; }
    int getId() { return taskPup.getPup().getID(); }

    // ---- Ailment icon ------------------------------------------------------------------------
    void sickAnimOn();
    void sickAnimOff();
    // The next active ailment of battler (group, no) after the one shown, in cyclic order.
    void updateSick(int group, int no);
    void updateSickPos(int ofsY);
    int getCntSick() const { return cntSick; }
    const LayerImg& getSprSick() const { return sprSick; }

    // ---- Damage digits -----------------------------------------------------------------------
    // val is clamped to 0..999,999,999.
    void startNumAnim(int val, bool isDmg);
    void stopNumAnim();
    const LayerImg& getSprNum(int ix) const { return sprNums.at(static_cast<size_t>(ix)); }

    // Runs srt on the sprite's own sequencer, tagged with its id, for lis.
    void doAnim(PuppetListener* lis, Puppet::Ary srt) { taskPup.startTask(lis, std::move(srt)); }

    // ---- Sway and removal --------------------------------------------------------------------
    // Nothing when the sway setting is off or a sway already runs.
    void startAnm();
    // Back to the zoom and y the sway began with.
    void stopAnm();
    bool isAnm() const { return threAnm != nullptr; }
    // Fades out over at most half a second, then removes the sprite.
    void startDel();
    void del() override;

    bool isMoving() override { return false; }
    int puppet(Puppet& pup, const std::vector<int>& srt, int ix) override;

protected:
    // Drawn as a picture layer; its icon and digits are its children.
    bool mixLook(uint64_t& h) const override {
        if (cd != 0) return false;
        mixImg(h);
        return true;
    }

private:
    static int figY(int y) { return y + 5 < 0 ? -y : 5; }

    int svPosX = 0, svPosY = 0;
    TaskPuppet taskPup;
    LayerImg sprSick;
    int cntSick = 0;
    std::array<LayerImg, SUU_NUM> sprNums;
    std::array<TaskPuppet, SUU_NUM> pupNums;
    std::shared_ptr<ThreadEne> threAnm;
    std::shared_ptr<plat::co::Tween> twDel;
};

}  // namespace orv
