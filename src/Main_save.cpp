// Guarded store writes, the slot index "info", the settings store "config" and the player ids.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "Bamen.h"
#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Random.h"

namespace orv {
namespace {

int64_t nowMs() {
    plat::Clock* c = plat::env().clock;
    return c ? c->nowMs() : 0;
}

std::string rowText(const Main::SaveInf& r) {
    return std::string(r.umu ? "true" : "false") + "," + std::to_string(r.date) + "," +
           std::to_string(static_cast<int64_t>(r.playTime)) + "," + std::to_string(r.suuClr) + "," +
           std::to_string(r.mapNo) + "," + std::to_string(r.cntlChr) + "," + r.cntlChrNm + "," +
           std::to_string(r.easy);
}

// Settings keys and the value each reads when a stored config lacks it.
void readConfig(const plat::LocalStore& so) {
    auto get = [&](const char* key) { return so.get(key); };
    auto b = [&](const char* key, bool dflt) { return so.has(key) ? get(key).toBool() : dflt; };
    auto i = [&](const char* key, int dflt) { return so.has(key) ? get(key).toInt() : dflt; };
    Main::flgSound = b("flgSound", false);
    Main::volBgm = i("volBgm", 2);
    Main::volSe = i("volSe", 2);
    // These two have no default of their own: an absent value reads as 0.
    Main::spdText = i("spdText", 0);
    Main::spdMove = i("spdMove", 0);
    Main::useKioku = b("useKioku", true);
    Main::flgIkkatsu = b("flgIkkatsu", false);
    Main::autoSvs = {false, false};
    if (so.has("autoSvs")) {
        const plat::Bytes a = get("autoSvs").toBytes();
        for (size_t n = 0; n < a.size() && n < Main::autoSvs.size(); ++n) Main::autoSvs[n] = a[n] != 0;
    }
    Main::lang = i("lang", 0);
    Main::ptnHaichi = i("ptnHaichi", 6);
    Main::skipConfPtn = b("skipConfPtn", false);
    Main::yureType = i("yureType", 1);
    Main::needConfEsc = b("needConfEsc", true);
    Main::skipLvup = i("skipLvup", 0);
}

}  // namespace

double Main::verNum(std::string_view text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    (void)p;
    return ec == std::errc() && std::isfinite(v) ? v : 0;
}

bool Main::isVerText(std::string_view text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(v) && v >= 0;
}

void Main::makeSaveState() {
    resSaveConf = 0;
    funcSaveErr = nullptr;
    stackSave.clear();
    toldUnusable = false;
    infSave = {};
    posSave = -1;
    existSave = false;
    verInfSave.clear();
    playerID0.clear();
    playerID1 = 0;
    playerChr = 9;
    existConfig = false;
    verSave.clear();
    verStart.clear();
    pswdLoaded.clear();
    errPos = -1000;
    err.clear();
    saveErrCd = "null";
    svErrCd = "null";
    getControl = nullptr;
    infStackPos = -1;
    infStackSave.reset();
}

// ---- Guarded write -------------------------------------------------------------------------------

bool Main::save(const std::vector<plat::LocalStorePtr>& stores, std::function<void()> check) {
    funcSaveErr = std::move(check);
    resSaveConf = Game::saveObjects(stores, onSaveConf);
    if (funcSaveErr) funcSaveErr();
    return false;
}

void Main::logSaved(const char* who) {
    log(std::string("<Main#") + who + "> " + (isSaveOk() ? "OK" : "failed"));
}

void Main::onSaveConf(int status) {
    log("<Main#onSaveConf> ret:" + std::to_string(status));
    resSaveConf = status;
    if (funcSaveErr) funcSaveErr();
    Bamen::setPause(false);
}

void Main::stackData(const std::map<std::string, plat::StoreValue>& from, plat::LocalStore& to) {
    for (const auto& [k, v] : from) to.set(k, v);
}

// Puts the stores back as the snapshots hold them when the write failed, then lets go of them.
void Main::rollBack() {
    // Exactly as before: a key the failed write added would otherwise be read (the index repair)
    // or written at exit as if it were saved.
    if (!isSaveOk())
        for (auto& [so, keys] : stackSave) {
            so->clear();
            stackData(keys, *so);
        }
    stackSave.clear();
}

plat::LocalStorePtr Main::openSave(const std::string& name, const char* who) {
    try {
        return Game::loadObject(name);
    } catch (const std::exception& e) {
        log(std::string("<Main#") + who + "> " + e.what());
        return nullptr;
    }
}

plat::LocalStorePtr Main::openForWrite(const std::string& name, const char* who) {
    plat::LocalStorePtr so = openSave(name, who);
    if (!so) {
        resSaveConf = 1;
        return nullptr;
    }
    stackSave.emplace_back(so, so->data());
    return so;
}

// ---- Slot index ----------------------------------------------------------------------------------

void Main::errSaveInf() {
    rollBack();
}

void Main::infSave2ba(plat::ByteArray& ba) {
    for (const SaveInf& r : infSave) {
        ba.writeBoolean(r.umu);
        if (!r.umu) continue;
        ba.writeInt(static_cast<int32_t>(r.date / 1000));
        ba.writeDouble(r.playTime);
        ba.writeShort(r.suuClr);
        ba.writeShort(r.mapNo);
        ba.writeByte(r.cntlChr);
        ba.writeUTF(r.cntlChrNm);
        ba.writeByte(r.easy);
    }
}

std::array<Main::SaveInf, Main::SUU_SAVE> Main::ba2infSave(plat::ByteArray& ba, double ver) {
    std::array<SaveInf, SUU_SAVE> rows{};
    const int n = ver < 2.43 ? 3 : SUU_SAVE;
    for (int i = 0; i < n; ++i) {
        SaveInf& r = rows[i];
        r.umu = ba.readBoolean();
        if (!r.umu) continue;
        r.date = static_cast<int64_t>(ba.readInt()) * 1000;
        double t = ver < 1.19 ? static_cast<double>(ba.readInt()) : ba.readDouble();
        if (t < 0) t += 4294967296.0;
        r.playTime = t;
        r.suuClr = ba.readShort();
        r.mapNo = ba.readShort();
        r.cntlChr = ba.readByte();
        r.cntlChrNm = ba.readUTF();
        r.easy = ver < 1.01 ? 1 : ba.readByte();
    }
    return rows;
}

void Main::putInf(plat::LocalStore& so) {
    existSave = true;
    verInfSave = Game::VER;
    so.set("existSave", existSave);
    so.set("verInfSave", verInfSave);
    so.set("posSave", posSave);
    plat::ByteArray ba;
    infSave2ba(ba);
    ba.compress();
    so.set("ba", ba.bytes());
}

bool Main::saveInf() {
    log("<Main#saveInf>");
    stackSave.clear();
    plat::LocalStorePtr so = openForWrite(std::string(KEY_SV_INFO), "saveInf");
    if (so) {
        putInf(*so);
        save({so}, errSaveInf);
    }
    logSaved("saveInf");
    return false;
}

bool Main::delSaveInf(int pos) {
    if (pos < 0 || pos >= SUU_SAVE) throw GameError("delSaveInf: no slot " + std::to_string(pos));
    const SaveInf snap = infSave[pos];
    initSaveInf(pos);
    bool res = saveInf();
    if (!isSaveOk()) {
        infSave[pos] = snap;
        return res;
    }
    // The row is gone; now the blob, and with it the hand-over code and the player ids.
    try {
        plat::LocalStorePtr so = Game::loadObject(std::string(KEY_SV_DATA) + std::to_string(pos));
        const auto before = so->data();
        so->clear();
        if (Game::saveObject(so, nullptr) != 0) {
            stackData(before, *so);
            log("<Main#delSaveInf> the blob of slot " + std::to_string(pos) + " stays");
        }
    } catch (const std::exception& e) {
        log("<Main#delSaveInf> the blob of slot " + std::to_string(pos) + " stays: " + e.what());
    }
    return res;
}

bool Main::loadInf() {
    plat::LocalStorePtr so = openSave(std::string(KEY_SV_INFO), "loadInf");
    if (!so) return false;
    existSave = so->get("existSave").toBool();
    bool ok = true;
    if (existSave) {
        verInfSave = so->get("verInfSave").toText();
        posSave = so->get("posSave").toInt();
        plat::ByteArray ba(so->get("ba").toBytes());
        try {
            ba.uncompress(1u << 20);
        } catch (const std::exception& e) {
            log(std::string("<Main#loadInf>1 ") + e.what());
        }
        try {
            infSave = ba2infSave(ba, getVerInfSave());
        } catch (const std::exception& e) {
            log(std::string("<Main#loadInf>2 ") + e.what());
            existSave = false;
            ok = false;
            initSave();
        }
    } else {
        initSave();
    }
    return ok;
}

bool Main::repairInf() {
    // A kill between a slot's flush and the index flush, or a damaged index, must not orphan a save.
    // The blobs name jobs, items and maps: only once the tables are loaded can they be read.
    bool found = false;
    for (int pos = 0; pos < SUU_SAVE; ++pos) {
        std::optional<SaveInf> row = readSlotSummary(pos);
        if (!row) continue;
        SaveInf& r = infSave[pos];
        if (!r.umu) {
            log("<Main#loadInf> slot " + std::to_string(pos) + " found in its blob");
            r = *row;
            found = true;
            continue;
        }
        // A row from another save than its blob (a damaged index, or a kill between two writes
        // of an older program) takes what the blob holds; the blob has no date or play time, so
        // the row keeps those of its own save.
        if (r.mapNo == row->mapNo && r.cntlChrNm == row->cntlChrNm && r.cntlChr == row->cntlChr &&
            r.easy == row->easy)
            continue;
        log("<Main#loadInf> slot " + std::to_string(pos) + " mended from its blob");
        r.mapNo = row->mapNo;
        r.cntlChrNm = row->cntlChrNm;
        r.cntlChr = row->cntlChr;
        r.easy = row->easy;
    }
    if (found) existSave = true;
    return found;
}

void Main::initSaveInf(int no) {
    infSave[no] = SaveInf{};
    log("<Main#initSaveInf> infSave[" + std::to_string(no) + "]=" + rowText(infSave[no]));
}

void Main::initSave() {
    posSave = -1;
    for (int i = 0; i < SUU_SAVE; ++i) initSaveInf(i);
}

double Main::getVerInfSave() {
    return verNum(verInfSave);
}

// ---- Settings ------------------------------------------------------------------------------------

void Main::endSaveConfig() {
    rollBack();
}

bool Main::saveConfig() {
    log("<Main#saveConfig>");
    stackSave.clear();
    plat::LocalStorePtr so = openForWrite(std::string(KEY_SV_CONFIG), "saveConfig");
    if (!so) {
        logSaved("saveConfig");
        return false;
    }
    existConfig = true;
    so->set("existConfig", existConfig);
    so->set("flgSound", flgSound);
    so->set("volBgm", volBgm);
    so->set("volSe", volSe);
    so->set("spdText", spdText);
    so->set("spdMove", spdMove);
    so->set("useKioku", useKioku);
    so->set("flgIkkatsu", flgIkkatsu);
    so->set("autoSvs", plat::Bytes{static_cast<uint8_t>(autoSvs[0]), static_cast<uint8_t>(autoSvs[1])});
    so->set("lang", lang);
    so->set("ptnHaichi", ptnHaichi);
    so->set("skipConfPtn", skipConfPtn);
    so->set("yureType", yureType);
    so->set("needConfEsc", needConfEsc);
    so->set("skipLvup", skipLvup);
    save({so}, endSaveConfig);
    logSaved("saveConfig");
    return false;
}

bool Main::loadConfig() {
    plat::LocalStorePtr so = openSave(std::string(KEY_SV_CONFIG), "loadConfig");
    if (so && so->get("existConfig").toBool()) {
        existConfig = true;
        readConfig(*so);
        return true;
    }
    initConfig();
    return false;
}

void Main::initConfig() {
    existConfig = false;
    flgSound = false;
    volBgm = 2;
    volSe = 2;
    spdText = 2;
    spdMove = 1;
    useKioku = true;
    flgIkkatsu = true;
    autoSvs = {true, false};
    lang = 0;
    ptnHaichi = 6;
    skipConfPtn = false;
    yureType = 1;
    skipLvup = 0;
}

// ---- Quick-save test -----------------------------------------------------------------------------

bool Main::isSvQuick() {
    // Not inside a player-made dungeon, not aboard a ship, not on a map the game lists.
    if (nowMap < 0) return false;
    if (fieldLink.ridesShip && fieldLink.ridesShip()) return false;
    const auto& ng = Game::NG_SV_MAPS;
    return std::find(ng.begin(), ng.end(), nowMap) == ng.end();
}

// ---- Player ids ----------------------------------------------------------------------------------

void Main::initIDNm() {
    easyHard = -1;
    // The ids name the player to the server: drawn from the operating system, never the game's stream.
    plat::OsRandom os;
    playerID0 = Game::makePswd(8, os);
    playerID1 = static_cast<int>(nowMs() / 1000);
    playerNm.clear();
    playerChr = 9;
}

}  // namespace orv
