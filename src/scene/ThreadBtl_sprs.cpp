// The battle screen's layout: background, the black box under the message window and the monster
// sprites, the party mirrored on the right half.
#include <vector>

#include "Battler.h"
#include "Bitmap.h"
#include "Main.h"
#include "Pal.h"
#include "layer/LayerBox.h"
#include "layer/LayerMonster.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadNet.h"

namespace orv {

// Builds the battle screen from back to front: the background, the black box, then up to four
// sprites a side. Fallen companions still take a place in the layout, while fallen enemies are
// left out and the others close up. setSpr returns the foot line it used and receives it as prev
// for the next sprite of that side, so the foot lines run strictly down the screen.
void ThreadBtl::setSprs() {
    addLog("s0");
    addLogNull("sprImg", Main::sprImg.get());
    if (LayerImg* bg = Main::sprImg.get()) {
        bg->clear();
        bg->init(0, 0, 240, 160);
        bg->setImgSrc(Main::getBitmapData(noBack));
        bg->setPosSrc(0, 0);
        bg->start();
        bg->setRepeat(true);
    }
    addLog("s1");
    sprBlack->initBox(LayerBox::ASRT_FILL, 0, 160, 240, 80, 0x000000);
    sprBlack->start();
    addLog("s2");
    std::vector<Battler*> party;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        addLog("s2_" + std::to_string(i));
        Battler& b = Battler::getMember(0, i);
        if (!b.isActive()) continue;
        addLog("s2ok");
        party.push_back(&b);
    }
    addLog("s3_suuP" + std::to_string(Main::getSuuBtl()));
    // The position tables are indexed by a count of 1 to 4, hence the cap.
    int n = std::min<int>(static_cast<int>(party.size()), 4), prev = 0;
    for (int k = 0; k < n; ++k) {
        Battler& b = *party[static_cast<size_t>(k)];
        LayerMonster& spr = *getSpr(0, k);
        const Pal* pal = Main::getPal(b.noPal);
        const Pos p = POSS[static_cast<size_t>(n - 1)][static_cast<size_t>(k)];
        // The limits are taken from the end of the table: two sprites use entries 2 and 3, four
        // use 0 to 3.
        prev = setSpr(spr, Main::getImgJob(pal ? pal->job : 0), p.x, p.y,
                      LIMIT_UNDER_LINE[static_cast<size_t>(4 - n + k)], prev, true, RANGE_W);
        if (!b.isAlive()) {
            // Kept for a revival to put it back.
            b.sprPrio = spr.getPrio();
            spr.del();
        }
    }
    std::vector<int> enes;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        const Battler& b = Battler::getMember(1, i);
        if (b.isActive() && b.isAlive()) enes.push_back(i);
    }
    n = std::min<int>(static_cast<int>(enes.size()), 4);
    prev = 0;
    for (int k = 0; k < n; ++k) {
        const int i = enes[static_cast<size_t>(k)];
        const Battler& b = Battler::getMember(1, i);
        // With flag 410 set, slots below aiteSuuPt take their picture from the job in aitePts
        // instead of the enemy table.
        const int group = ThreadNet::aiteSuuPt > i && Main::getFlg(410)
                              ? Main::getImgJob(ThreadNet::aitePts[static_cast<size_t>(i)].job)
                              : static_cast<int>(at(Main::ENE_INF, b.noPal, "enemy")[Main::IE_IMG]);
        const Pos p = POSS[static_cast<size_t>(n - 1)][static_cast<size_t>(k)];
        prev = setSpr(*getSpr(1, i), group, p.x, p.y, LIMIT_UNDER_LINE[static_cast<size_t>(4 - n + k)], prev,
                      false, 0);
    }
}

int ThreadBtl::setSpr(LayerMonster& spr, int group, int x, int y, int limit, int prev, bool mirror,
                      int ofsX) {
    const plat::Bitmap* bmp = Main::getMonsBitmapData(group);
    const int w = Main::getMonsBDW(bmp), h = Main::getMonsBDH(bmp);
    // Both are pushed past prev, so the limit cannot pull the sprite back: with prev 120, a limit
    // of 118 and a y of 110 both become 121.
    if (limit <= prev) limit = prev + 1;
    if (y <= prev) y = prev + 1;
    spr.stopAnm();
    spr.clear();
    if (mirror) spr.setZoom(-100, 100);
    const int half = w / 2;
    // Clamped before mirroring, so both sides keep the same margins: at width 60, x 10 becomes 30,
    // then RANGE_W - 30 when mirrored.
    if (x < half) x = half;
    if (x + half > RANGE_W) x = RANGE_W - half;
    if (mirror) x = RANGE_W - x;
    if (y < h) y = h;
    // The limit has the last word, so a sprite taller than it reaches above the top edge.
    if (y > limit) y = limit;
    spr.setImgSrc(bmp);
    spr.setPosSrc(0, 0);
    // x is the centre and y the foot line, while init takes the upper left corner.
    spr.init(ofsX + x - w / 2, y - h, w, h);
    spr.start();
    spr.setRepeat(true);
    // The rest position that the shaking scripts return to; it has to be saved after init has
    // placed the sprite.
    spr.setSvPos(spr.getX(), spr.getY());
    spr.startAnm();
    return y;
}

}  // namespace orv
