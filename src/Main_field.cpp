// The field's services of the registry: ships and the party walker as map events, the decoder of a
// stored map's event data and the end of an event.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "Event.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

namespace orv {

namespace {

// Both placing and removing a ship take the layer from here, so that they address the same event.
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
    // A ship is placed on the map that shipMaps records for it; for another map the call does
    // nothing.
    if (shipMaps[static_cast<size_t>(i)] != noMap) return;
    const int sou = shipSou(i), no = BASE_NO_SHIP + i;
    // A ship that is still alive from an earlier placement is taken down first, which clears its
    // character's picture and stops it before the event is set again.
    if (const Event* e = map->getEvent(sou, no); e && e->isAlive()) delShip1(i, noMap, map);
    map->setEve(sou, no, shipXs[static_cast<size_t>(i)], shipYs[static_cast<size_t>(i)]);
    const ShipInf& inf = INF_SHIP[static_cast<size_t>(i)];
    std::shared_ptr<const plat::ByteArray> srt;
    // The ship's page gets a copy of common script 0, the one checkRiding starts. Without common
    // scripts the page has no script.
    if (!srtCmns.empty()) srt = std::make_shared<const plat::ByteArray>(srtCmns[0]);
    map->setEvePtn(sou, no, 0, true, inf.img[0], inf.img[1], inf.img[2], inf.img[3], inf.img[4], 2, true, 0,
                   inf.speed, 0, inf.speed, 0, std::move(srt));
}

// The event stays in the map and is marked not alive. Call this while shipMaps still holds noMap:
// once the ship is recorded elsewhere, the map test returns early and the event stays.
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
    // Event 0 of layer 2 gets the player's picture whatever the kind; setWalkChr creates the event
    // if the map lacks it.
    setWalkChr(playerChr, map, 2, 0);
    // Another kind with no page of its own walks with the player's picture.
    if (kind != 0) {
        const Event* e = map->getEvent(2, kind);
        if (e && !const_cast<Event*>(e)->getOwnPtn(0)->isAlive()) setWalkChr(playerChr, map, 2, kind);
    }
    // The value 1 here is the counterpart of the -1 that setEveByData puts on pages of layer 2
    // events numbered below SUU_PAL.
    map->addEveJouken(2, kind, 0, 4, kind, 1);
}

// Splits look into a sheet (look / 8) and one of eight cells on it, four to a row, 72 wide and 128
// high. Look 13 gives group 1 and cell 5, so the source corner is (72, 128). A negative look
// counts as 9, and the group wraps round at the size of CHR_SELECT.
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

namespace {

// One page as stored. When copyPrev is set, the picture and movement fields were not in the data
// and keep their defaults; setEveByData copies them from the page before.
struct PageRec {
    bool copyPrev = false;
    bool tooru = false, ashibumi = false;
    int spd = 0, muki = 0, spdAnim = 0, img = -1, srcx = 0, srcy = 0, srcw = 0, srch = 0;
    int ptnAnim = 0, hindo = 0, ptnIdou = 0;
    std::vector<std::array<int, 3>> conds;
    int kindSrt = 0;
    std::shared_ptr<plat::ByteArray> srt;
    int rs = -1, rn = -1, rp = -1;
};

// One event as stored; at is its byte offset in the inflated data, kept for error messages.
struct EveRec {
    size_t at = 0;
    int sou = 0, no = 0, x = 0, y = 0;
    int cs = -1, cn = -1;  // a copy event when it has no pages
    std::vector<PageRec> pages;
};

[[noreturn]] void bad(size_t at, const std::string& what) {
    throw GameError("map " + std::to_string(Main::nowMap) + " event data at byte " + std::to_string(at) +
                    ": " + what);
}

std::string eveName(int sou, int no) {
    return "event " + std::to_string(sou) + "-" + std::to_string(no);
}

PageRec readPage(plat::ByteArray& ba, int j) {
    PageRec p;
    const size_t at = ba.position();
    p.spd = ba.readByte();
    // A speed of -2 is a marker: the picture and movement fields are absent, but the conditions
    // and the script part still follow. Page 0 has nothing before it to copy.
    if (p.spd == -2) {
        if (j == 0) bad(at, "page 0 copies a previous page");
        p.copyPrev = true;
    } else {
        p.tooru = ba.readBoolean();
        p.muki = ba.readByte();
        p.spdAnim = ba.readByte();
        p.ashibumi = ba.readBoolean();
        p.img = ba.readByte();
        p.srcx = ba.readShort();
        p.srcy = ba.readUnsignedByte();
        p.srcw = ba.readUnsignedByte();
        p.srch = ba.readUnsignedByte();
        p.ptnAnim = ba.readByte();
        p.hindo = ba.readByte();
        p.ptnIdou = ba.readByte();
    }
    const int suuJ = ba.readByte();
    for (int q = 0; q < suuJ; ++q) {
        const int kind = ba.readByte(), jn = ba.readShort(), jv = ba.readShort();
        p.conds.push_back({kind, jn, jv});
    }
    p.kindSrt = ba.readByte();
    if (p.kindSrt == 1) {
        const size_t atSize = ba.position();
        const int size = ba.readInt();
        // Tested before the read, so that a damaged size is reported with its own offset.
        if (size < 0 || static_cast<size_t>(size) > ba.bytesAvailable())
            bad(atSize, "script size " + std::to_string(size) + " past the end");
        p.srt = std::make_shared<plat::ByteArray>(ba.readBytes(static_cast<size_t>(size)));
    } else if (p.kindSrt == 2) {
        // A reference to another page's script: layer, event number, page.
        p.rs = ba.readByte();
        p.rn = ba.readByte();
        p.rp = ba.readByte();
    }
    return p;
}

// Reads blocks of events into records without touching the map. Every field must be consumed in
// stored order, since nothing marks where an event or page begins.
std::vector<EveRec> readEvents(plat::ByteArray& ba) {
    std::vector<EveRec> out;
    try {
        const int blocks = ba.readShort();
        for (int b = 0; b < blocks; ++b) {
            const int suuEve = ba.readShort();
            for (int k = 0; k < suuEve; ++k) {
                EveRec r;
                r.at = ba.position();
                r.sou = ba.readByte();
                r.no = ba.readByte();
                r.x = ba.readShort();
                r.y = ba.readShort();
                if (r.sou < 0 || r.sou >= TaskChar::SUU_SOU || r.no < 0)
                    bad(r.at, eveName(r.sou, r.no) + " outside the layers and numbers");
                const int suuPtn = ba.readByte();
                if (suuPtn > Event::SUU_PTN)
                    bad(r.at, eveName(r.sou, r.no) + " has " + std::to_string(suuPtn) + " pages");
                // An event without pages names another event by layer and number, whose pages it
                // uses.
                if (suuPtn <= 0) {
                    r.cs = ba.readByte();
                    r.cn = ba.readByte();
                }
                for (int j = 0; j < suuPtn; ++j) r.pages.push_back(readPage(ba, j));
                out.push_back(std::move(r));
            }
        }
    } catch (const plat::EofError&) {
        bad(ba.position(), "the data ends early");
    }
    return out;
}

// Copy references and script references must end at data of their own: a chain that comes back
// would hang every page choice.
void checkChains(const std::vector<EveRec>& recs) {
    std::map<std::pair<int, int>, const EveRec*> byKey;
    size_t suuPages = 0;
    for (const EveRec& r : recs) {
        // If a layer and number occur twice, the later record takes the key.
        byKey[{r.sou, r.no}] = &r;
        suuPages += r.pages.size();
    }
    // The event whose pages r uses; null when the chain leaves the data.
    auto owner = [&](const EveRec* r) -> const EveRec* {
        for (size_t n = 0; r && r->pages.empty(); ++n) {
            if (r->cs < 0) return nullptr;
            // A chain that does not repeat has no more hops than there are records, so a larger
            // count proves a loop. Two events that copy each other throw at n = 3.
            if (n > recs.size()) bad(r->at, eveName(r->sou, r->no) + ": the copies go round");
            auto it = byKey.find({r->cs, r->cn});
            r = it == byKey.end() ? nullptr : it->second;
        }
        return r;
    };
    // The script reference page j of r follows: its own, or the one a -2 page took over.
    auto refOf = [](const EveRec& r, int j) -> const PageRec* {
        // Walks back while pages copy their predecessor and have no script entry of their own. If
        // page 2 is such a page and page 1 has a reference, page 2 follows it; a script of its own
        // on page 1 would end the search.
        for (; j >= 0; --j) {
            const PageRec& p = r.pages[static_cast<size_t>(j)];
            if (p.kindSrt == 2) return &p;
            if (p.kindSrt == 1 || !p.copyPrev) return nullptr;
        }
        return nullptr;
    };
    for (const EveRec& r : recs) {
        // Called for its check alone: a loop of copies throws here, also for events without pages.
        owner(&r);
        for (size_t j = 0; j < r.pages.size(); ++j) {
            const PageRec* ref = refOf(r, static_cast<int>(j));
            for (size_t n = 0; ref; ++n) {
                // The same bound as for copies, counted in pages, because each hop lands on a
                // page.
                if (n > suuPages) bad(r.at, eveName(r.sou, r.no) + ": the script references go round");
                auto it = byKey.find({ref->rs, ref->rn});
                const EveRec* to = it == byKey.end() ? nullptr : owner(it->second);
                // A reference to an event or page that is not in the data ends the chain without
                // an error.
                if (!to || ref->rp < 0 || static_cast<size_t>(ref->rp) >= to->pages.size()) break;
                ref = refOf(*to, ref->rp);
            }
        }
    }
}

}  // namespace

void Main::setEveByData(Map* map, const plat::ByteArray* bin) {
    // Runs before the early return, so that a map without event data also starts with an empty
    // work list.
    clearBmpEneWork();
    if (!map || !bin || bin->length() == 0) return;
    plat::ByteArray ba;
    // Inflates a copy, so the caller's block stays compressed and can be loaded again.
    ba.bytes() = bin->bytes();
    try {
        ba.uncompress(MAX_INFLATE);
    } catch (const std::exception& e) {
        throw GameError("map " + std::to_string(nowMap) + " event data does not inflate: " + e.what());
    }
    // Everything is read and checked before the first event is placed.
    const std::vector<EveRec> recs = readEvents(ba);
    checkChains(recs);
    for (const EveRec& r : recs) {
        Event* eve = map->setEve(r.sou, r.no, r.x, r.y);
        if (r.pages.empty()) {
            eve->setCopy(r.cs, r.cn);
            continue;
        }
        for (size_t j = 0; j < r.pages.size(); ++j) {
            const PageRec& p = r.pages[j];
            const int ptn = static_cast<int>(j);
            if (p.copyPrev) {
                // Pages are placed in rising order, so the previous one is already filled. The
                // copy comes before this page's own conditions and script, which are then added on
                // top.
                map->copyEvePtn(r.sou, r.no, ptn, ptn - 1);
            } else {
                map->setEvePtn(r.sou, r.no, ptn, p.tooru, p.img, p.srcx, p.srcy, p.srcw, p.srch, p.muki,
                               p.ashibumi, p.ptnAnim, p.spdAnim, p.ptnIdou, p.spd, p.hindo, nullptr);
                // For image -2 the source x is not a picture position but the value handed to the
                // work list cleared at the start.
                if (p.img == -2) addWorkAndToTail(p.srcx);
            }
            for (const auto& c : p.conds) map->addEveJouken(r.sou, r.no, ptn, c[0], c[1], c[2]);
            if (r.sou == 2 && r.no < SUU_PAL) map->addEveJouken(r.sou, r.no, ptn, 4, r.no, -1);
            // With script kind 0 neither setter runs, so a copied page keeps the script or
            // reference it took over.
            EvePtn* own = eve->getOwnPtn(ptn);
            if (p.kindSrt == 1)
                own->setSrt(p.srt);
            else if (p.kindSrt == 2)
                own->setCopySrt(p.rs, p.rn, p.rp);
        }
    }
}

// ---- Event end -------------------------------------------------------------------------------

void Main::stopEvent() {
    // The event's own map comes first; the field's current map stands in when eveMap is null.
    if (Map* map = eveMap ? eveMap : SceneField::getMap()) map->restartAllChr();
    // The player walks again.
    if (TaskChar* c = SceneField::chrControl) c->startMoveSrt(TaskChar::SRT_PLAYER);
    flgEvent = false;
    eveSrt = nullptr;
    // A script's soft keys that no menu took go with the event.
    SceneEvent::dropSoftkey();
    // The event's own walker moves on next frame instead of finishing its pause.
    if (eveChr) eveChr->goMoveNow();
}

}  // namespace orv
