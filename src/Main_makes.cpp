// What is built once the game data and pictures are loaded: the effect animations and the world
// minimap; and the fade to black.
#include "Bamen.h"
#include "Bitmap.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "anim/BtlAnim.h"
#include "task/TaskColTran.h"

namespace orv {

std::vector<std::unique_ptr<BtlAnim>> Main::animTasks;

namespace {

// The minimap colour of tile t, as an opaque pixel.
uint32_t colOfTip(int t) {
    int c = 0;
    if (t >= 0 && t < 16)
        c = Main::COL_MAP[static_cast<size_t>(t)];
    else if (t >= 224 && t <= 239)
        c = Main::COL_MAP[static_cast<size_t>(t - 224)];
    else if (t >= 208 && t <= 211)
        c = Main::COL_MAP[static_cast<size_t>(16 + t - 208)];
    return 0xFF000000u | static_cast<uint32_t>(c);
}

}  // namespace

bool Main::makes() {
    if (!makeBtlAnim()) return false;
    makeBdMap();
    return true;
}

bool Main::makeBtlAnim() {
    animTasks.clear();
    if (INF_BTL_ANM.empty()) {
        log("<Main#makes> NG no animation table");
        return false;
    }
    animTasks.resize(INF_BTL_ANM.size());
    for (size_t i = 0; i < INF_BTL_ANM.size(); ++i) {
        const BtlAnm& inf = INF_BTL_ANM[i];
        // The data keeps an absent entry as one with neither files nor frames.
        if (inf.files.empty() && inf.frames.empty()) continue;
        auto anim = std::make_unique<BtlAnim>();
        for (const auto& f : inf.files) anim->addFiles(f[0], f[1], f[2]);
        for (const auto& fr : inf.frames) {
            auto frame = std::make_unique<BtlAnimFrame>(fr.head[0]);
            frame->setSound(fr.head[1]);
            for (const auto& s : fr.sprs) {
                if (s[0] < 0 || s[0] >= anim->getSuuFiles()) {
                    log("<Main#makeBtlAnim> animation " + std::to_string(i) + ": sprite of no file " +
                        std::to_string(s[0]) + " skipped");
                    continue;
                }
                auto spr = std::make_unique<BtlAnimSpr>();
                spr->init(s[0], s[1], s[2], s[3], *anim);
                frame->addSprInf(std::move(spr));
            }
            anim->addFrame(std::move(frame));
        }
        animTasks[i] = std::move(anim);
    }
    return true;
}

void Main::makeBdMap() {
    if (mapdt.empty() || !mapdt[NO_FIELD_ALL]) throw GameError("the world map has no block");
    auto bmp = std::make_shared<plat::Bitmap>(SIZE_BD_MAP, SIZE_BD_MAP, 0xFFFFFFFFu);
    // A copy is unpacked, so the stored block stays compressed as loaded.
    plat::ByteArray block = *mapdt[NO_FIELD_ALL];
    block.uncompress();
    block.setPosition(0);
    const int w = block.readUnsignedByte();
    const int h = block.readUnsignedByte();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int t = block.readUnsignedByte();
            if (x < SIZE_BD_MAP && y < SIZE_BD_MAP) bmp->setPixel(x, y, colOfTip(t));
        }
    bdMap = std::move(bmp);
}

void Main::fadeout(int time, bool modal) {
    if (!game || !taskColTran) return;
    game->clearColTran();
    taskColTran->init(time, 0, 0, 0, 1, 0, 0, 0, 0);
    taskColTran->start();
    if (modal) {
        Bamen::setPause(true);
        taskColTran->startWait();
    }
}

}  // namespace orv
