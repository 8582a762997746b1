/*
 * Plays a list of frames by letting a Puppet run the sequence SRT. Each update calls doNext, the
 * puppet calls back puppet(), and CMND_FRAME leads to cmndFrame, which fills the sprite layers
 * from the next frame and sets the wait until the one after. Once the frames are used up,
 * cmndFrame ends both the puppet and the task. Pictures must be added before the sprites that use
 * them are set up, because BtlAnimSpr::init reads the cell size and the cells per row from here.
 */
#include "anim/BtlAnim.h"

#include "Bitmap.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"

namespace orv {

const std::vector<int> BtlAnim::SRT{CMND_FRAME, Puppet::CMND_LOOP};

BtlAnim::BtlAnim() {
    static const Puppet::Ary srt = Puppet::makeAry(SRT);
    pup.setAry(srt);
    frames.reserve(SUU_FRAME);
    files.reserve(SUU_FILE);
}

BtlAnim::~BtlAnim() {
    removeSprs();
}

void BtlAnim::init() {
    suuFrame = suuFile = 0;
    frames.clear();
    files.clear();
}

void BtlAnim::addFiles(int noImg, int nx, int ny) {
    File f{noImg, nx, ny, 0};
    const plat::Bitmap* b = Main::getBitmapData(noImg);
    // The bitmap's width is brought to logical pixels first: 320 wide at a zmImg of 2 with cells
    // of 40 gives 320 / 2 / 40 = 4 cells per row.
    if (b && nx > 0) f.suuYoko = b->width() / Game::zmImg / nx;
    files.push_back(f);
    suuFile = static_cast<int>(files.size());
}

void BtlAnim::addFrame(std::unique_ptr<BtlAnimFrame> frame) {
    frames.push_back(std::move(frame));
    suuFrame = static_cast<int>(frames.size());
}

const BtlAnim::File& BtlAnim::file(int ix) const {
    return at(files, ix, "animation file");
}

int BtlAnim::getFile(int ix) const {
    return file(ix).noImg;
}
int BtlAnim::getNx(int ix) const {
    return file(ix).nx;
}
int BtlAnim::getNy(int ix) const {
    return file(ix).ny;
}
int BtlAnim::getSuuYoko(int ix) const {
    return file(ix).suuYoko;
}

const BtlAnimFrame* BtlAnim::getFrame(int ix) const {
    return ix >= 0 && ix < suuFrame ? frames[static_cast<size_t>(ix)].get() : nullptr;
}

void BtlAnim::start() {
    startTask(0);
}

void BtlAnim::startTask(int prio) {
    sprPrio = prio;
    Task::start();
}

void BtlAnim::startSub() {
    ixFrame = 0;
    pup.start(this);
    removeSprs();
    // An animation without frames is not marked; cmndFrame ends it at its first call, as ixFrame 0
    // is not below suuFrame 0.
    badStart = suuFrame > 0 && frames[0]->getTime() <= 0;
    if (badStart) Main::log("<BtlAnim#start> first frame without time, not played");
}

void BtlAnim::stop() {
    Task::stop();
    removeSprs();
    // The target is forgotten at every end, so setTarget is needed again before the next start;
    // without it the sprites are centred on the battle field.
    sprOya = nullptr;
}

void BtlAnim::update() {
    if (badStart) {
        stop();
        return;
    }
    pup.doNext();
}

int BtlAnim::puppet(Puppet&, const std::vector<int>& srt, int ix) {
    if (srt.at(static_cast<size_t>(ix)) == CMND_FRAME) cmndFrame();
    return ix + 1;
}

void BtlAnim::cmndFrame() {
    if (ixFrame >= suuFrame) {
        // stop() leaves the puppet alone, so its sequence has to be ended separately or it would
        // go on to the loop command.
        pup.stop();
        stop();
        return;
    }
    const BtlAnimFrame& fr = *frames[static_cast<size_t>(ixFrame++)];
    if (fr.getSound() >= 0) Main::playSe(fr.getSound());
    const int n = fr.getSuuSpr();
    for (int i = 0; i < SUU_SPR; ++i) {
        LayerImg& s = sprs[static_cast<size_t>(i)];
        if (i >= n) {
            // Layers are filled from 0 without gaps, so the first one not alive ends the work:
            // going from 5 sprites to 2 removes 2 to 4 and breaks at 5.
            if (!s.isAlive()) break;
            s.delChild();
            continue;
        }
        const BtlAnimSpr& e = *fr.getSprInf(i);
        const File& f = file(e.getFile());
        const int w = f.nx, h = f.ny;
        s.setSize(w, h);
        s.setImgSrc(Main::getBitmapData(f.noImg));
        s.setPosSrc(e.getSx(), e.getSy());
        if (sprOya && sprOya->isChild()) {
            // Positions are relative to a parent layer here, while the next branch adds the
            // target's own position. Half the difference in size centres the cell: a target 48
            // wide and a cell 32 wide give 8 before the sprite's offset.
            s.setPos(((sprOya->getWidth() - w) >> 1) + e.getX(), ((sprOya->getHeight() - h) >> 1) + e.getY());
            if (!s.isAlive()) sprOya->addChild(&s, 0);
        } else if (sprOya) {
            s.setPos(sprOya->getX() + ((sprOya->getWidth() - w) >> 1) + e.getX(),
                     sprOya->getY() + ((sprOya->getHeight() - h) >> 1) + e.getY());
            s.startPrio(sprPrio);
        } else {
            s.setPos(Game::SCR_W2 - (w >> 1) + e.getX(), 80 - (h >> 1) + e.getY());
            s.startPrio(sprPrio);
        }
        s.setRepeat(true);
        s.repaint();
    }
    // No time: the first frame follows at once, in this frame.
    if (fr.getTime() <= 0)
        ixFrame = 0;
    else
        pup.startWait(fr.getTime());
}

void BtlAnim::removeSprs() {
    for (LayerImg& s : sprs)
        if (s.isAlive()) s.delChild();
}

}  // namespace orv
