// The save blob: the play state of one slot as one zlib-compressed record, its slot save and load,
// and the migrations of older versions.
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {
namespace {

// Milliseconds from the platform clock, or 0 when none is installed; saveData then stamps the slot
// with 0.
int64_t nowMs() {
    plat::Clock* c = plat::env().clock;
    return c ? c->nowMs() : 0;
}

// Throws for a position outside 0 to SUU_SAVE - 1, so callers must build the name before they
// index infSave with the same position.
std::string slotName(int pos) {
    if (pos < 0 || pos >= Main::SUU_SAVE) throw GameError("no save slot " + std::to_string(pos));
    return std::string(Main::KEY_SV_DATA) + std::to_string(pos);
}

// Both bounds are inclusive. The throw ends the read, and loadData turns it into its negative
// error code.
void checkRange(int v, int lo, int hi, const char* what) {
    if (v < lo || v > hi)
        throw GameError(std::string("save: ") + what + " out of range: " + std::to_string(v));
}

// The counted reader grows a list target up to limit entries; older versions store no count.
int peekCount(plat::ByteArray& ba) {
    // Reads the count and puts the position back, because the list reader that follows reads the
    // same count itself.
    size_t p = ba.position();
    int n = ba.readShort();
    ba.setPosition(p);
    return n;
}

// Relies on numVerSave, which ba2nowData sets before the first list. The limit is checked before
// the resize, so a damaged count throws instead of allocating. The list only grows: with 500
// entries, a count of 600 adds 100 zeros and a count of 400 leaves the size at 500.
void growTo(std::vector<int>& a, plat::ByteArray& ba, size_t limit) {
    if (Main::numVerSave < 0.24) return;
    int n = peekCount(ba);
    if (n < 0 || static_cast<size_t>(n) > limit)
        throw GameError("save: count out of range: " + std::to_string(n));
    if (a.size() < static_cast<size_t>(n)) a.resize(static_cast<size_t>(n), 0);
}

void growTo(std::vector<bool>& a, plat::ByteArray& ba, size_t limit) {
    if (Main::numVerSave < 0.24) return;
    int n = peekCount(ba);
    if (n < 0 || static_cast<size_t>(n) > limit)
        throw GameError("save: count out of range: " + std::to_string(n));
    if (a.size() < static_cast<size_t>(n)) a.resize(static_cast<size_t>(n), false);
}

// The bounds test comes first because job also comes from loaded companions and may lie outside
// the marks in isEncEne.
bool isJoined(int job) {
    return job >= 0 && static_cast<size_t>(job) < Main::isEncEne.size() && Main::isEne(job, Main::IS_ENE_PAL);
}

// Releases the companions of a job that older versions let join twice.
bool releaseJob(int job) {
    // Does nothing when the job carries neither mark, or when getSuuPal() is 1 or less, so the
    // release cannot take the last companion. Needs the companions and isEncEne to be loaded
    // already. True means the marks were cleared, even if no slot held that job.
    if (!(isJoined(job) || Main::isEne(job, Main::IS_ENE_RES)) || Main::getSuuPal() <= 1) return false;
    Main::offEne(job, Main::IS_ENE_RES);
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        Pal& p = *Main::pals[i];
        if (!p.ari() || p.job != job) continue;
        Main::goodbye(i);
    }
    Main::offEne(job, Main::IS_ENE_PAL);
    return true;
}

// Equipment a companion of job may not wear goes back to stock.
void unequipJob(int job) {
    // Covers the party slots in pals, not the stored companions in azks. A negative item marks an
    // empty position and is skipped.
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        Pal& p = *Main::pals[i];
        if (!p.ari() || p.job != job) continue;
        for (int pos = 0; pos < Pal::SUU_ITEM; ++pos) {
            int item = p.getItem(pos);
            if (item >= 0 && !Main::okJobPal(i, item)) Main::equipOff(p, pos);
        }
    }
}

// isGetItm is a fixed array while the flag list reader and writer work on vector<bool>, so both
// directions go through this copy.
std::vector<bool> toVector(const std::array<bool, Main::SUU_KIND_ITEM>& a) {
    return std::vector<bool>(a.begin(), a.end());
}

}  // namespace

// ---- Progress marks ----------------------------------------------------------------------------

void Main::markSave(int n) {
    // svErrCd is the fixed prefix of the current run and saveErrCd the prefix plus the last step
    // reached. With the prefix "a_", step 13 gives "a_13", so after a failure the code names the
    // step that was under way.
    saveErrCd = svErrCd + std::to_string(n);
}

// errPos becomes the return value of loadData when the read throws: a failure after mark 19 and
// before mark 20 returns -1019. Marks up to 20 also go to saveErrCd; later ones appear only in
// errPos and the log trail.
void Main::markRead(int n) {
    errPos = -1000 - n;
    addLog(svErrCd + std::to_string(n));
    if (n <= 20) saveErrCd = svErrCd + std::to_string(n);
}

// ---- Writer ------------------------------------------------------------------------------------

void Main::nowData2ba(plat::ByteArray& ba) {
    // Fields carry no names in the blob, so the order and width of each write here must match the
    // reads in ba2nowData. A new field needs a version test on the reading side, or older blobs
    // are read out of step from that point on.
    log("<Main#nowData2ba> verSave=" + verSave + " verStart=" + verStart + " errCd=" + svErrCd);
    if (verSave.empty()) verSave = Game::VER;
    markSave(13);
    // The layout written is always this version's, whatever version the state was loaded from.
    ba.writeUTF(Game::VER);
    // Passed on as loaded, unlike the version before it, so a slot keeps its starting version
    // through later saves.
    ba.writeUTF(verStart);
    markSave(14);
    for (const auto& p : pals) p->writeBa(ba);
    markSave(16);
    bytes2ba(palSort, ba);
    markSave(17);
    ints2ba(vals, ba);
    bools2ba(flgs, ba);
    bytes2ba(isEncEne, ba);
    ba.writeShort(kindControl);
    int muki = 2, x = nowPosX, y = nowPosY;
    // getControl may be unset, or may change the values before it reports failure, so all three
    // are set again to the stored position and facing 2.
    if (!(getControl && getControl(muki, x, y))) {
        muki = 2;
        x = nowPosX;
        y = nowPosY;
    }
    ba.writeByte(muki);
    markSave(18);
    ba.writeShort(nowMap);
    ba.writeShort(x);
    ba.writeShort(y);
    markSave(19);
    ba.writeShort(stepNow);
    ba.writeBoolean(ngPlayBgm);
    ba.writeInt(getGold());
    bytes2ba(itms, ba);
    bools2ba(toVector(isGetItm), ba);
    for (const auto& s : itmSorts) bytes2ba(s, ba);
    markSave(20);
    shorts2ba(shipMaps, ba);
    shorts2ba(shipXs, ba);
    shorts2ba(shipYs, ba);
    markSave(21);
    // Checked before the count goes into a single byte; the reader rejects a count above MAX_WORP
    // as well.
    if (worps.size() > static_cast<size_t>(MAX_WORP)) throw GameError("save: too many warps");
    ba.writeByte(static_cast<int>(worps.size()));
    for (const auto& w : worps) shorts2ba(w, ba);
    ba.writeUTF(playerID0);
    ba.writeInt(playerID1);
    ba.writeUTF(playerNm);
    ba.writeInt(playerChr);
    // Companions kept beyond the current capacity are written too: the capacity limits taking
    // companions in, not keeping them.
    int n = std::clamp(getSuuAbleAzk(), 0, SUU_AZK);
    // Searches down from the last slot for an occupied one beyond the capacity. With a capacity of
    // 5 and a companion in azks[7], i stops at 8 and n becomes 8, so slots 0 to 7 are written.
    for (int i = SUU_AZK; i > n; --i)
        if (azks[i - 1]) {
            n = i;
            break;
        }
    ba.writeShort(n);
    for (int i = 0; i < n; ++i) {
        // Each slot starts with a presence flag, so gaps keep their place and a companion returns
        // to the same index.
        ba.writeBoolean(azks[i] != nullptr);
        if (azks[i]) azks[i]->writeBa(ba);
    }
    ba.writeByte(easyHard);
    ba.writeUTF(pswdLoaded);
    // Compresses the whole buffer in place, so every field must have been written before this.
    ba.compress();
}

// ---- Reader ------------------------------------------------------------------------------------

int Main::ba2nowData(plat::ByteArray& ba, const std::optional<std::string>& over) {
    // The buffer holds the hand-over code and the player ids: only its length goes to the trail.
    addLog("ba2nowData <" + std::to_string(ba.length()) + " bytes> " +
           (over ? over->substr(0, over->find("■")) : std::string("null")));
    // Returns 0 when the state was loaded and 2 or more when the blob is newer than this version;
    // damaged data throws. A throw can leave the play state half replaced, which is why
    // readSlotSummary calls this through keepingPlayState.
    std::string sv = ba.readUTF();
    std::string st = ba.readUTF();
    // The version given by the caller wins over the stored one, but both texts are still read to
    // move the position past them. "2.1■abc" gives "2.1"; without the mark the whole text is the
    // version.
    if (over) sv = over->substr(0, over->find("■"));
    log("<Main#ba2nowData> verSave=" + sv + " verStart=" + st + " VER=" + Game::VER);
    // Read as the nearest number, a damaged version text would pick an older layout for the rest
    // and the blob would load as something its next save cannot read back.
    if (!isVerText(sv)) throw GameError("the save version is not a number");
    const double v = verNum(sv);
    // Returns before any play state is changed. The result is the whole part of the version but at
    // least 2, so it cannot be taken for success: 3.1 gives 3 and 1.9 would give 2. The INT_MAX
    // cap keeps the conversion to int defined.
    if (v > verNum(Game::VER)) return std::max(2, static_cast<int>(std::min(std::trunc(v), double{INT_MAX})));
    verStart = st;
    verSave = sv;
    // Must be set before the lists are read, since growTo decides by it whether a count is stored.
    numVerSave = v;

    markRead(13);
    for (auto& p : pals) {
        p->readBa(ba);
        // Blobs below 0.3 get these values rebuilt from the job instead of keeping what was read.
        if (v < 0.3 && p->ari()) {
            p->clearZokus();
            p->setJobZokus();
        }
    }
    markRead(14);
    ba2bytes(palSort, ba);
    // Entries are indexes into the party slots, with -1 allowed as well; anything else would index
    // outside pals later.
    for (int e : palSort) checkRange(e, -1, SUU_PAL - 1, "party order");

    markRead(16);
    growTo(vals, ba, MAX_NO_VAL_FLG);
    ba2ints(vals, ba);
    growTo(flgs, ba, MAX_NO_VAL_FLG);
    ba2bools(flgs, ba);
    if (v <= 0.62) setVal(151, 0);
    // Keeps the limit at 1 or more even when the job table is empty.
    const size_t suuJob = std::max<size_t>(INF_JOB.size(), 1);
    // Below 0.24 the list has no count and holds exactly 13 marks, so the vector must have that
    // size before the read. From 0.24 on the stored count sizes it.
    if (v < 0.24) {
        isEncEne.assign(13, 0);
        ba2bytes(isEncEne, ba);
    } else {
        int n = peekCount(ba);
        if (n < 0 || static_cast<size_t>(n) > suuJob) throw GameError("save: bestiary count out of range");
        std::vector<int> marks(static_cast<size_t>(n), 0);
        ba2bytes(marks, ba);
        // The marks are read into a local list first, so a throw during the read leaves isEncEne
        // as it was.
        isEncEne = std::move(marks);
    }
    // A blob from a version with fewer jobs has a shorter list; the added jobs start with no
    // marks.
    if (isEncEne.size() < INF_JOB.size()) isEncEne.resize(INF_JOB.size(), 0);
    kindControl = ba.readShort();
    mukiControl = ba.readByte();
    checkRange(mukiControl, -1, 3, "facing");

    markRead(17);
    nowMap = ba.readShort();
    nowPosX = ba.readShort();
    nowPosY = ba.readShort();
    // Needs both the flags and the job marks, so it must stay after those two lists.
    if (v < 1.06 && !getFlg(165) && isJoined(31)) setFlg(165, true);

    markRead(18);
    stepNow = ba.readShort();
    ngPlayBgm = ba.readBoolean();
    setGold(ba.readInt());
    ba2bytes(itms, ba);
    {
        std::vector<bool> got = toVector(isGetItm);
        ba2bools(got, ba);
        std::copy(got.begin(), got.end(), isGetItm.begin());
    }
    // Blobs below 1.11 hold three sort lists. Reading more would consume the bytes of the ship
    // data that follows; initItmSort runs after the loop for those versions.
    const int suuSort = v < 1.11 ? 3 : SUU_ITM_SORT;
    for (int k = 0; k < suuSort; ++k) {
        const size_t keys = SORT_FIELD_ITM[k].size();
        // The number of keys is the upper limit, so a longer stored list throws, while a shorter
        // one is read and then reset by the check below.
        growTo(itmSorts[k], ba, keys);
        ba2bytes(itmSorts[k], ba);
        // A key order that is not a permutation of the list's keys falls back to the first order.
        std::vector<int> seen(itmSorts[k]);
        // Sorting a copy of a valid order must give 0, 1, 2 and so on. {2, 0, 1} passes and is
        // kept; {0, 0, 2} fails at index 1 and becomes {0, 1, 2}.
        std::sort(seen.begin(), seen.end());
        bool ok = seen.size() == keys;
        for (size_t i = 0; ok && i < seen.size(); ++i) ok = seen[i] == static_cast<int>(i);
        if (!ok) {
            log("<Main#itmSorts> list " + std::to_string(k) + " reset");
            itmSorts[k].resize(keys);
            for (size_t i = 0; i < keys; ++i) itmSorts[k][i] = static_cast<int>(i);
        }
    }
    if (v < 1.11) initItmSort();

    markRead(19);
    ba2shorts(shipMaps, ba);
    ba2shorts(shipXs, ba);
    ba2shorts(shipYs, ba);

    markRead(20);
    const int suuWorp = ba.readByte();
    checkRange(suuWorp, 0, MAX_WORP, "warp count");
    worps.assign(static_cast<size_t>(suuWorp), {});
    for (auto& w : worps) ba2shorts(w, ba);
    if (nowMap < 0) {
        // Saved inside a player-made dungeon: resume at the recovery warp point.
        int no = getVal(158);
        // Without any warps the allowed range is 0 to -1, so the load fails here instead of
        // indexing an empty list.
        checkRange(no, 0, static_cast<int>(worps.size()) - 1, "recovery warp");
        nowMap = worps[no][0];
        nowPosX = worps[no][1];
        nowPosY = worps[no][2];
    }
    playerID0 = ba.readUTF();
    playerID1 = ba.readInt();
    if (playerID0.empty()) initIDNm();
    // These two fields are not in blobs below 0.33. The empty name and -1 are replaced by defaults
    // when a slot row is filled.
    if (v < 0.33) {
        playerNm.clear();
        playerChr = -1;
    } else {
        playerNm = ba.readUTF();
        playerChr = ba.readInt();
    }

    markRead(30);
    // The releases need the party and the job marks in place, and must run before the loop that
    // drops companions whose job is not marked as joined.
    if (v < 0.9) releaseJob(78);
    markRead(31);
    if (v < 1.37 && releaseJob(121)) markRead(32);
    markRead(32);
    if (getFlg(305) && getItem(208) > 0) {
        setItem(208, 0);
        markRead(33);
    }
    markRead(34);
    for (auto& p : pals) {
        // Depends on the item stock having been read already; equipment returned earlier would be
        // overwritten by the stored counts.
        if (p->ari() && !isJoined(p->job)) {
            // Its equipment goes back to stock rather than vanishing with it.
            equipOffAll(*p);
            p->clear();
        }
        markRead(35);
    }
    markRead(36);
    if (v < 2.1) {
        setFlg(335, true);
        setItem(NO_ITEM_MAP, 1);
        markRead(37);
    }

    markRead(38);
    int suuAzk = -1;
    // Only blobs above 2.37 store the count. For those above 0.9 it is the capacity worked out by
    // the matching function, and the number of presence flags read depends on it. At 0.9 and below
    // there is no storage section, so -1 skips the read.
    if (v > 2.37)
        suuAzk = ba.readShort();
    else if (v > 2.36)
        suuAzk = getSuuAbleAzk();
    else if (v > 0.9)
        suuAzk = getSuuAbleAzk200313();
    if (suuAzk >= 0) {
        checkRange(suuAzk, 0, SUU_AZK, "storage count");
        // Runs over every slot so that those past the stored count are emptied too. The order of
        // the test matters: no flag may be read once i reaches suuAzk, or the difficulty byte
        // would be consumed.
        for (int i = 0; i < SUU_AZK; ++i) {
            azks[i].reset();
            if (i >= suuAzk || !ba.readBoolean()) continue;
            auto p = std::make_unique<Pal>();
            p->readBa(ba);
            // The record has to be read in full even when it turns out to be unused, to keep the
            // position right; the slot then stays empty.
            if (p->ari()) azks[i] = std::move(p);
        }
        markRead(39);
    } else {
        for (auto& a : azks) a.reset();
        markRead(40);
    }
    markRead(41);
    // Blobs below 1.01 have no difficulty byte and get 1.
    easyHard = v < 1.01 ? 1 : ba.readByte();
    checkRange(easyHard, -1, 3, "difficulty");
    if (v < 2.04) {
        pswdLoaded.clear();
    } else {
        pswdLoaded = ba.readUTF();
        markRead(42);
    }
    initCmnd();

    markRead(50);
    if (v < 1.39) {
        markRead(51);
        // Runs after the item stock and party are loaded, since the removed equipment goes back to
        // that stock.
        unequipJob(129);
    }
    markRead(52);
    if (v < 1.48) {
        markRead(53);
        unequipJob(110);
        unequipJob(97);
    }
    markRead(54);
    if (v < 1.74) {
        markRead(55);
        // Values 128 to 137 receive 0 to 9 in order.
        for (int i = 0; i < 10; ++i) setVal(128 + i, i);
    }
    markRead(56);
    if (v < 2.23) {
        // Grants the item only when none is held: value 11 at 6 with no item 249 gives one, while
        // a stock of 3 stays 3.
        if (getVal(11) >= 6 && getItem(249) == 0) setItem(249, 1);
        if (getVal(12) >= 6 && getItem(250) == 0) setItem(250, 1);
    }
    if (v < 2.26 && getVal(37) > 0 && getVal(38) == 0) setFlg(993, true);
    if (v < 2.27 && getFlg(308) && getItem(210) == 0) setFlg(308, false);
    if (v < 2.33 && getFlg(798)) {
        // Moves the mark from flag 798 to flag 800 for blobs below 2.33.
        setFlg(798, false);
        setFlg(800, true);
    }
    // Has no version test, so flags 51 and 666 are never both left set after a load; the same
    // holds for clearing flag 995 below.
    if (getFlg(51) && getFlg(666)) setFlg(666, false);
    setFlg(995, false);
    if (isDebug()) {
        setItem(23, 99);
        setVal(37, 20);
    }
    // Comes after the releases and removals above, so the party order is repaired against the
    // companions that remain.
    recovPalSort();
    log("Main#ba2nowData OK");
    return 0;
}

// ---- Slot save and load ------------------------------------------------------------------------

bool Main::saveData(int pos) {
    // Returns false on every path, so the result cannot be used to tell success from failure. A
    // failure while building the blob or opening the index sets resSaveConf to 1, and the outcome
    // of the write is handled in errSaveData.
    log("<Main#saveData> pos=" + std::to_string(pos));
    // Must precede the first markSave, which builds on this prefix. The code reached earlier stays
    // in front of the new steps.
    svErrCd = saveErrCd + "_";
    markSave(0);
    stackSave.clear();
    plat::LocalStorePtr so = openForWrite(slotName(pos), "saveData");
    if (!so) {
        logSaved("saveData");
        return false;
    }
    markSave(1);
    markSave(2);
    SaveInf& row = infSave[pos];
    markSave(3);
    // row refers to the live index entry and is changed from here on, so this copy is what a
    // failure puts back.
    const SaveInf rowSnap = row;
    markSave(4);
    verSave = Game::VER;
    markSave(5);
    row.umu = true;
    markSave(6);
    // One reading serves the date, the play time and lastTime, so no time falls between them.
    const int64_t now = nowMs();
    row.date = now;
    markSave(7);
    // Adds only the time since the last save or load. With playTime 60000, lastTime 100000 and now
    // 130000, the total becomes 90000 and lastTime moves to 130000, so the same 30000 is not
    // counted again.
    playTime += now - lastTime;
    markSave(8);
    row.playTime = static_cast<double>(playTime);
    lastTime = now;
    markSave(9);
    row.mapNo = nowMap;
    markSave(10);
    row.cntlChrNm = playerNm.empty() ? Game::getString("nmmst") : playerNm;
    row.cntlChr = playerChr < 0 ? 9 : playerChr;
    row.easy = easyHard;
    markSave(11);
    posSave = pos;
    markSave(12);
    plat::ByteArray ba;
    plat::LocalStorePtr info;
    // Both steps that can throw come before the slot store is given its new data, so the old blob
    // stays untouched when either fails.
    try {
        nowData2ba(ba);
        info = openForWrite(std::string(KEY_SV_INFO), "saveData");
        if (!info) throw GameError("the slot index does not open");
    } catch (const std::exception& e) {
        // Nothing was written: the row goes back and the write counts as failed.
        log(std::string("<Main#saveData> ") + e.what());
        row = rowSnap;
        stackSave.clear();
        resSaveConf = 1;
        logSaved("saveData");
        return false;
    }
    so->set("ba", ba.bytes());
    markSave(22);
    // The slot and its index row in one transaction: a kill leaves both from the same save.
    putInf(*info);
    // Set before save() because errSaveData, which is handed to it, takes the position and the old
    // row from here.
    infStackPos = pos;
    infStackSave = rowSnap;
    save({so, info}, errSaveData);
    markSave(23);
    logSaved("saveData");
    return false;
}

void Main::errSaveData() {
    // With nothing on the save stack there is no write to settle, so a repeated call has no
    // effect.
    if (stackSave.empty()) return;
    // A failed write must not leave the index in memory describing a save that was not stored. The
    // snapshot is used before it is dropped below.
    if (!isSaveOk() && infStackSave && infStackPos >= 0 && infStackPos < SUU_SAVE)
        infSave[infStackPos] = *infStackSave;
    rollBack();
    infStackSave.reset();
    infStackPos = -1;
}

int Main::loadData(int pos) {
    // Returns 0 on success, -1 when the slot store does not open, 2 or more for a newer version,
    // and -1000 or lower when the read throws.
    svErrCd = saveErrCd + "_";
    markSave(0);
    const std::string name = slotName(pos);
    posSave = pos;
    // The blob does not hold the play time, so it comes from the index row. slotName has already
    // rejected a bad position by now.
    playTime = num::toInt64(infSave[pos].playTime);
    plat::LocalStorePtr so = openSave(name, "loadData");
    if (!so) return -1;
    plat::ByteArray ba(so->get("ba").toBytes());
    try {
        // Inflating is capped at MAX_INFLATE. On failure the bytes are read from the start as an
        // uncompressed blob, and the version check in ba2nowData rejects them if they are not one.
        ba.uncompress(MAX_INFLATE);
    } catch (const std::exception& e) {
        log(std::string("<Main#loadData> ") + e.what());
        ba.setPosition(0);
    }
    // Base value for a throw before the first mark, such as an unreadable version text.
    errPos = -1000;
    try {
        int r = ba2nowData(ba);
        // Time spent on the title before the load is not play time.
        if (r == 0) lastTime = nowMs();
        return r;
    } catch (const std::exception& e) {
        err = e.what();
        log("<Main#loadData> " + err + " errPos=" + std::to_string(errPos));
        return errPos;
    }
}

// Gives the slot's blob in compressed form whether it was stored compressed or not, and nothing
// when the store or its "ba" entry is absent. The play state is not touched.
std::optional<plat::Bytes> Main::getLoadBa(int pos) {
    plat::LocalStorePtr so = openSave(slotName(pos), "getLoadBa");
    if (!so || !so->has("ba")) return std::nullopt;
    plat::ByteArray ba(so->get("ba").toBytes());
    try {
        ba.uncompress(MAX_INFLATE);
    } catch (const std::exception&) {
        // Fetches the bytes again because a failed uncompress may have changed the buffer.
        ba = plat::ByteArray(so->get("ba").toBytes());
    }
    ba.compress();
    return ba.bytes();
}

// ---- Index repair ------------------------------------------------------------------------------

namespace {

// Everything the reader writes, so that a slot's blob can be read for its summary and the play
// state put back as it was.
struct BlobState {
    // Held by value, so reading another blob into the live companions cannot alter the copy. A
    // field newly assigned by ba2nowData has to be added here, in take() and in put(), or a
    // summary read would leak it into the running game.
    std::vector<Pal> pals;
    std::array<int, Main::SUU_PAL> palSort{};
    std::vector<int> vals, isEncEne;
    std::vector<bool> flgs;
    int kindControl = 0, mukiControl = 0, nowMap = 0, nowPosX = 0, nowPosY = 0, stepNow = 0, gold = 0;
    bool ngPlayBgm = false;
    std::array<int, Main::SUU_KIND_ITEM> itms{};
    std::array<bool, Main::SUU_KIND_ITEM> isGetItm{};
    std::array<std::vector<int>, Main::SUU_ITM_SORT> itmSorts;
    std::array<int, Main::SUU_SHIP> shipMaps{}, shipXs{}, shipYs{};
    std::vector<std::array<int, Main::SUU_WORP_COLUM>> worps;
    std::string playerID0, playerNm, pswdLoaded, verSave, verStart, err, saveErrCd, svErrCd, logs;
    int playerID1 = 0, playerChr = 0, easyHard = 0, errPos = 0;
    // An empty optional stands for a null storage slot.
    std::vector<std::optional<Pal>> azks;
    double numVerSave = 0;
    decltype(Main::posCmnd) posCmnd{};

    static BlobState take() {
        BlobState s;
        for (const auto& p : Main::pals) s.pals.push_back(*p);
        for (const auto& a : Main::azks) s.azks.push_back(a ? std::optional<Pal>(*a) : std::nullopt);
        s.palSort = Main::palSort;
        s.vals = Main::vals;
        s.isEncEne = Main::isEncEne;
        s.flgs = Main::flgs;
        s.kindControl = Main::kindControl;
        s.mukiControl = Main::mukiControl;
        s.nowMap = Main::nowMap;
        s.nowPosX = Main::nowPosX;
        s.nowPosY = Main::nowPosY;
        s.stepNow = Main::stepNow;
        s.gold = Main::getGold();
        s.ngPlayBgm = Main::ngPlayBgm;
        s.itms = Main::itms;
        s.isGetItm = Main::isGetItm;
        s.itmSorts = Main::itmSorts;
        s.shipMaps = Main::shipMaps;
        s.shipXs = Main::shipXs;
        s.shipYs = Main::shipYs;
        s.worps = Main::worps;
        s.playerID0 = Main::playerID0;
        s.playerID1 = Main::playerID1;
        s.playerNm = Main::playerNm;
        s.playerChr = Main::playerChr;
        s.easyHard = Main::easyHard;
        s.pswdLoaded = Main::pswdLoaded;
        s.verSave = Main::verSave;
        s.verStart = Main::verStart;
        s.numVerSave = Main::numVerSave;
        s.errPos = Main::errPos;
        s.err = Main::err;
        s.saveErrCd = Main::saveErrCd;
        s.svErrCd = Main::svErrCd;
        s.logs = Main::logs;
        s.posCmnd = Main::posCmnd;
        return s;
    }

    void put() const {
        // Assigns into the existing party objects, so pointers to them stay valid. Storage slots
        // below get new objects instead, and pointers to their old ones do not survive.
        for (size_t i = 0; i < pals.size(); ++i) *Main::pals[i] = pals[i];
        for (size_t i = 0; i < azks.size(); ++i)
            Main::azks[i] = azks[i] ? std::make_unique<Pal>(*azks[i]) : nullptr;
        Main::palSort = palSort;
        Main::vals = vals;
        Main::isEncEne = isEncEne;
        Main::flgs = flgs;
        Main::kindControl = kindControl;
        Main::mukiControl = mukiControl;
        Main::nowMap = nowMap;
        Main::nowPosX = nowPosX;
        Main::nowPosY = nowPosY;
        Main::stepNow = stepNow;
        Main::setGold(gold);
        Main::ngPlayBgm = ngPlayBgm;
        Main::itms = itms;
        Main::isGetItm = isGetItm;
        Main::itmSorts = itmSorts;
        Main::shipMaps = shipMaps;
        Main::shipXs = shipXs;
        Main::shipYs = shipYs;
        Main::worps = worps;
        Main::playerID0 = playerID0;
        Main::playerID1 = playerID1;
        Main::playerNm = playerNm;
        Main::playerChr = playerChr;
        Main::easyHard = easyHard;
        Main::pswdLoaded = pswdLoaded;
        Main::verSave = verSave;
        Main::verStart = verStart;
        Main::numVerSave = numVerSave;
        Main::errPos = errPos;
        Main::err = err;
        Main::saveErrCd = saveErrCd;
        Main::svErrCd = svErrCd;
        // Takes the log trail back too, so marks added during the held read do not stay in it.
        Main::logs = logs;
        Main::posCmnd = posCmnd;
    }
};

}  // namespace

void Main::keepingPlayState(const std::function<void()>& read) {
    // Taken before read() runs and put back on both ways out. Whatever read() wants to keep must
    // go into variables of its caller, because changes to the covered fields are undone.
    const BlobState held = BlobState::take();
    try {
        read();
    } catch (...) {
        held.put();
        throw;
    }
    held.put();
}

std::optional<Main::SaveInf> Main::readSlotSummary(int pos) {
    plat::LocalStorePtr so = openSave(slotName(pos), "readSlotSummary");
    // An empty result means there is no blob, it cannot be read, or it comes from a newer version.
    if (!so || !so->has("ba")) return std::nullopt;
    std::optional<SaveInf> row;
    try {
        plat::ByteArray ba(so->get("ba").toBytes());
        ba.uncompress(MAX_INFLATE);
        keepingPlayState([&] {
            // A newer version returns non-zero without loading, so the fields below would still
            // describe the running game.
            if (ba2nowData(ba) != 0) return;
            // Filled inside the callback because the loaded values are gone once it returns. Date
            // and play time are left at their defaults, as the blob holds neither.
            SaveInf r;
            r.umu = true;
            r.mapNo = nowMap;
            r.cntlChrNm = playerNm.empty() ? Game::getString("nmmst") : playerNm;
            r.cntlChr = playerChr < 0 ? 9 : playerChr;
            r.easy = easyHard;
            row = r;
        });
    } catch (const std::exception& e) {
        log(std::string("<Main#readSlotSummary> slot ") + std::to_string(pos) + ": " + e.what());
    }
    return row;
}

}  // namespace orv
