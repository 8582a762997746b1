#include "anim/BtlAnim.h"

#include "Bitmap.h"
#include "GameError.h"
#include "Main.h"

namespace orv {

BtlAnim::BtlAnim() = default;
BtlAnim::~BtlAnim() = default;

void BtlAnim::addFiles(int noImg, int nx, int ny) {
    if (static_cast<int>(files.size()) >= MAX_FILES) throw GameError("animation has more than 8 files");
    File f{noImg, nx, ny, 0};
    // Registry pictures are stored at twice their logical size.
    const plat::Bitmap* b = Main::getBitmapData(noImg);
    if (b && nx > 0) f.cellsPerRow = b->width() / 2 / nx;
    files.push_back(f);
}

void BtlAnim::addFrame(std::unique_ptr<BtlAnimFrame> frame) {
    if (static_cast<int>(frames.size()) >= MAX_FRAMES) throw GameError("animation has more than 16 frames");
    frames.push_back(std::move(frame));
}

const BtlAnim::File& BtlAnim::getFile(int ix) const {
    return at(files, ix, "animation file");
}

const BtlAnimFrame* BtlAnim::getFrame(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < frames.size() ? frames[static_cast<size_t>(ix)].get()
                                                              : nullptr;
}

}  // namespace orv
