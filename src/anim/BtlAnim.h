#pragma once
// One effect animation: picture files cut into cells and a list of frames of sprites. This is the
// data the battle plays; it is built once from the animation table.
#include <memory>
#include <vector>

#include "Task.h"
#include "anim/BtlAnimFrame.h"

namespace orv {

class BtlAnim : public Task {
public:
    ORV_CLASS(BtlAnim)
    static constexpr int MAX_FILES = 8;
    static constexpr int MAX_FRAMES = 16;

    struct File {
        int noImg = 0;
        int nx = 0, ny = 0;
        // Cells in one row of the picture; 0 when not one whole cell fits.
        int cellsPerRow = 0;
    };

    BtlAnim();
    ~BtlAnim() override;

    // Picture noImg of the registry in cells of nx x ny logical pixels; more than MAX_FILES raises
    // GameError.
    void addFiles(int noImg, int nx, int ny);
    // More than MAX_FRAMES raises GameError.
    void addFrame(std::unique_ptr<BtlAnimFrame> frame);
    int getSuuFiles() const { return static_cast<int>(files.size()); }
    // File ix; GameError outside the list.
    const File& getFile(int ix) const;
    int getSuuFrames() const { return static_cast<int>(frames.size()); }
    const BtlAnimFrame* getFrame(int ix) const;

private:
    std::vector<File> files;
    std::vector<std::unique_ptr<BtlAnimFrame>> frames;
};

}  // namespace orv
