// The field's services of the registry: ships and the party walker as map events, the decoder of a
// stored map's event data and the end of an event.
#include <string>

#include "ByteArray.h"
#include "Event.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

namespace orv {

namespace {

int shipSou(int i) {
    return Main::INF_SHIP[static_cast<size_t>(i)].type == 0 ? 2 : 3;
}

}  // namespace

// ---- Ships -----------------------------------------------------------------------------------

void Main::setShips(int noMap, Map* map) {
    for (int i = 0; i < static_cast<int>(INF_SHIP.size()); ++i) {
        // The player-made dungeon is -1 like a ship that lies nowhere: only the ship ridden in.
        if (noMap < 0 && i != SceneField::getNoShipChg()) continue;
        setShip1(i, noMap, map);
    }
}

void Main::setShip1(int i, int noMap, Map* map) {
    if (!map || i < 0 || i >= static_cast<int>(INF_SHIP.size())) return;
    if (shipMaps[static_cast<size_t>(i)] != noMap) return;
    const int sou = shipSou(i), no = BASE_NO_SHIP + i;
    if (const Event* e = map->getEvent(sou, no); e && e->isAlive()) delShip1(i, noMap, map);
    map->setEve(sou, no, shipXs[static_cast<size_t>(i)], shipYs[static_cast<size_t>(i)]);
    const ShipInf& inf = INF_SHIP[static_cast<size_t>(i)];
    std::shared_ptr<const plat::ByteArray> srt;
    if (!srtCmns.empty()) srt = std::make_shared<const plat::ByteArray>(srtCmns[0]);
    map->setEvePtn(sou, no, 0, true, inf.img[0], inf.img[1], inf.img[2], inf.img[3], inf.img[4], 2, true, 0,
                   inf.speed, 0, inf.speed, 0, std::move(srt));
}

void Main::delShip1(int i, int noMap, Map* map) {
    if (!map || i < 0 || i >= static_cast<int>(INF_SHIP.size())) return;
    if (shipMaps[static_cast<size_t>(i)] != noMap) return;
    Event* e = map->getEvent(shipSou(i), BASE_NO_SHIP + i);
    if (!e) return;
    e->setAlive(false);
    if (TaskChar* c = e->chr) {
        c->setPtnNo(-1, nullptr);
        c->stop();
    }
}

// ---- The party walker ------------------------------------------------------------------------

void Main::startMainEvent(Map* map, int kind) {
    if (!map) return;
    map->setEve(2, kind, 0, 0);
    setWalkChr(playerChr, map, 2, 0);
    // Another kind with no page of its own walks with the player's picture.
    if (kind != 0) {
        const Event* e = map->getEvent(2, kind);
        if (e && !const_cast<Event*>(e)->getOwnPtn(0)->isAlive()) setWalkChr(playerChr, map, 2, kind);
    }
    map->addEveJouken(2, kind, 0, 4, kind, 1);
}

void Main::setWalkChr(int look, Map* map, int sou, int no) {
    if (!map) return;
    const int k = look < 0 ? 9 : look;
    const size_t group = static_cast<size_t>(k >> 3) % CHR_SELECT.size();
    const int c = k & 7;
    if (!map->getEvent(sou, no)) map->makeEvent(sou, no);
    map->setEvePtn(sou, no, 0, true, CHR_SELECT[group], (c & 3) * 72, c < 4 ? 0 : 128, WCHR, HCHR, 2, true, 0,
                   4, 2, 2, 0, nullptr);
}

// ---- Map event data --------------------------------------------------------------------------

void Main::setEveByData(Map* map, const plat::ByteArray* bin) {
    clearBmpEneWork();
    if (!map || !bin || bin->length() == 0) return;
    plat::ByteArray ba;
    ba.bytes() = bin->bytes();
    try {
        ba.uncompress(MAX_INFLATE);
    } catch (const std::exception& e) {
        throw GameError(std::string("map event data does not inflate: ") + e.what());
    }
    try {
        const int blocks = ba.readShort();
        for (int b = 0; b < blocks; ++b) {
            const int suuEve = ba.readShort();
            for (int k = 0; k < suuEve; ++k) {
                const int sou = ba.readByte(), no = ba.readByte();
                const int x = ba.readShort(), y = ba.readShort();
                const int suuPtn = ba.readByte();
                map->setEve(sou, no, x, y);
                Event* eve = map->getEvent(sou, no);
                if (suuPtn <= 0) {
                    const int cs = ba.readByte(), cn = ba.readByte();
                    eve->setCopy(cs, cn);
                    continue;
                }
                if (suuPtn > 8)
                    throw GameError("event " + std::to_string(sou) + "-" + std::to_string(no) + " has " +
                                    std::to_string(suuPtn) + " pages");
                for (int j = 0; j < suuPtn; ++j) {
                    const int spd = ba.readByte();
                    if (spd == -2 && j > 0) {
                        map->copyEvePtn(sou, no, j, j - 1);
                    } else {
                        const bool tooru = ba.readBoolean();
                        const int muki = ba.readByte(), spdAnim = ba.readByte();
                        const bool ashibumi = ba.readBoolean();
                        const int img = ba.readByte(), srcx = ba.readShort();
                        const int srcy = ba.readUnsignedByte(), srcw = ba.readUnsignedByte(),
                                  srch = ba.readUnsignedByte();
                        const int ptnAnim = ba.readByte(), hindo = ba.readByte(), ptnIdou = ba.readByte();
                        map->setEvePtn(sou, no, j, tooru, img, srcx, srcy, srcw, srch, muki, ashibumi,
                                       ptnAnim, spdAnim, ptnIdou, spd, hindo, nullptr);
                        if (img == -2) addWorkAndToTail(srcx);
                    }
                    const int suuJ = ba.readByte();
                    for (int q = 0; q < suuJ; ++q) {
                        const int kind = ba.readByte(), jn = ba.readShort(), jv = ba.readShort();
                        map->addEveJouken(sou, no, j, kind, jn, jv);
                    }
                    if (sou == 2 && no < SUU_PAL) map->addEveJouken(sou, no, j, 4, no, -1);
                    EvePtn* p = eve->getOwnPtn(j);
                    const int kindSrt = ba.readByte();
                    if (kindSrt == 1) {
                        const int size = ba.readInt();
                        if (size < 0) throw GameError("script size " + std::to_string(size));
                        auto s = std::make_shared<plat::ByteArray>(ba.readBytes(static_cast<size_t>(size)));
                        p->setSrt(std::move(s));
                    } else if (kindSrt == 2) {
                        const int rs = ba.readByte(), rn = ba.readByte(), rp = ba.readByte();
                        p->setCopySrt(rs, rn, rp);
                    }
                }
            }
        }
    } catch (const plat::EofError& e) {
        throw GameError(std::string("map event data ends early: ") + e.what());
    }
}

// ---- Event end -------------------------------------------------------------------------------

void Main::stopEvent() {
    flgEvent = false;
    eveSrt = nullptr;
    if (Map* map = SceneField::getMap()) map->restartAllChr();
    // The player walks again.
    if (TaskChar* c = SceneField::chrControl) c->startMoveSrt(TaskChar::SRT_PLAYER);
}

}  // namespace orv
