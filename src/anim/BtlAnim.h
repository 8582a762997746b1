#pragma once
// One effect animation: picture files cut into cells and a list of frames of sprites, played as a
// per-frame task around a target layer. Built once from the animation table and reused; playing
// allocates nothing.
#include <array>
#include <memory>
#include <vector>

#include "Puppet.h"
#include "Task.h"
#include "anim/BtlAnimFrame.h"
#include "layer/LayerImg.h"

namespace orv {

class Layer;

class BtlAnim : public Task, public PuppetListener {
public:
    ORV_CLASS(BtlAnim)
    static constexpr int SUU_FRAME = 16;
    static constexpr int SUU_FILE = 8;
    // Sprites shown per frame, a hard limit.
    static constexpr int SUU_SPR = 16;
    static constexpr int CMND_FRAME = 0;
    // The sequence it plays: one frame, then again.
    static const std::vector<int> SRT;

    BtlAnim();
    ~BtlAnim() override;

    // Frame and picture counts 0.
    void init();
    // Picture noImg of the registry in cells of nx x ny logical pixels; the picture must be loaded,
    // its width gives the cells per row (0 when it is missing or not one whole cell fits).
    void addFiles(int noImg, int nx, int ny);
    void addFrame(std::unique_ptr<BtlAnimFrame> frame);
    int getSuuFiles() const { return suuFile; }
    // Picture values; GameError outside the list.
    int getFile(int ix) const;
    int getNx(int ix) const;
    int getNy(int ix) const;
    int getSuuYoko(int ix) const;
    int getSuuFrames() const { return suuFrame; }
    const BtlAnimFrame* getFrame(int ix) const;

    // The layer to draw on, or null: a child layer gets the sprites as children, a top-level layer
    // has them placed around it, none centres them on the battle field.
    void setTarget(Layer* spr) { sprOya = spr; }
    Layer* getTarget() const { return sprOya; }
    // Plays from the first frame, with sprite priority 0 (scripts) or prio (the battle); a running
    // animation starts over on the target set now.
    void start() override;
    void startTask(int prio);
    void stop() override;
    bool isPlaying() const { return getList() && isAlive(); }
    // The sprite layers, for tests and the paint pass.
    const LayerImg& getSpr(int ix) const { return sprs.at(static_cast<size_t>(ix)); }

    bool isMoving() override { return false; }
    int puppet(Puppet& pup, const std::vector<int>& srt, int ix) override;

protected:
    void startSub() override;
    void update() override;

private:
    struct File {
        int noImg = 0;
        int nx = 0, ny = 0;
        int suuYoko = 0;
    };
    const File& file(int ix) const;
    void cmndFrame();
    void removeSprs();

    int suuFrame = 0;
    int suuFile = 0;
    Layer* sprOya = nullptr;
    int ixFrame = 0;
    int sprPrio = 0;
    Puppet pup;
    // The first frame has no time: the animation would restart without end within one frame.
    bool badStart = false;
    std::vector<std::unique_ptr<BtlAnimFrame>> frames;
    std::vector<File> files;
    std::array<LayerImg, SUU_SPR> sprs;
};

}  // namespace orv
