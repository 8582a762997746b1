// The hand-over and error-report body: a header text, the settings and rating state, and the save
// blob, compressed together.
#include <exception>
#include <optional>
#include <tuple>
#include <utility>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "NetReply.h"
#include "Num.h"
#include "U16.h"
#include "scene/ThreadNet.h"

namespace orv {
namespace {

int ranged(int v, int lo, int hi, const char* what) {
    if (v < lo || v > hi)
        throw GameError(std::string("hand-over: ") + what + " out of range: " + std::to_string(v));
    return v;
}

// A reply too short to be a body. A form is read as every flow reads one: its msg, or the failure
// text when it has none; other structured bytes are data that cannot be read; a plain text is the
// server's message.
std::string shortReply(const plat::Bytes& reply) {
    const std::string text(reply.begin(), reply.end());
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return Game::getString("hktggeterr2");
    if (text.find('=') != std::string::npos) {
        plat::HttpReply r;
        r.status = 200;
        r.body = reply;
        NetReply n = NetReply::read(r);
        return n.msg.empty() ? Game::getString(NetReply::KEY_FAIL) : n.msg;
    }
    if (text[first] == '{' || text[first] == '[' || text[first] == '<') return Game::getString("hktggeterr2");
    return text;
}

}  // namespace

plat::Bytes Main::getSendData(const std::string& text) {
    plat::ByteArray ba;
    ba.writeUTF(text);
    ba.writeFloat(static_cast<float>(playTime));
    ba.writeShort(nowMap);
    ba.writeBoolean(flgSound);
    ba.writeByte(spdText);
    ba.writeByte(spdMove);
    ba.writeBoolean(useKioku);
    ba.writeBoolean(flgIkkatsu);
    ba.writeByte(volBgm);
    ba.writeByte(volSe);
    ba.writeBoolean(autoSvs[0]);
    ba.writeBoolean(autoSvs[1]);
    ba.writeByte(lang);
    ba.writeByte(ptnHaichi);
    ba.writeBoolean(skipConfPtn);
    ba.writeByte(Game::getHyouka());
    ba.writeByte(Game::getHyoukaSts());
    ba.writeByte(yureType);
    ba.writeBoolean(needConfEsc);
    ba.writeByte(skipLvup);
    nowData2ba(ba);
    return ba.bytes();
}

std::optional<std::string> Main::setSendData(const plat::Bytes& reply) {
    if (u16::length(std::string(reply.begin(), reply.end())) < 50) return shortReply(reply);
    try {
        plat::ByteArray ba(reply);
        // A body from the server is never inflated beyond the cap.
        ba.uncompress(MAX_INFLATE);
        return setSendDataSub(ba);
    } catch (const std::exception& e) {
        log("<Main#setSendData>2 " + saveErrCd + " " + e.what());
        return Game::getString("hktggeterr2");
    }
}

namespace {

// The header's fields as the sender's version gates them, read before anything is replaced.
struct SendHead {
    std::optional<std::string> over;
    double ver = 0;
    double playTime = 0;
    int nowMap = 0;
    struct Config {
        bool sound, kioku, ikkatsu;
        int spdText, spdMove;
    };
    std::optional<Config> config;
    std::optional<std::pair<int, int>> vols, rating;
    std::optional<std::pair<bool, bool>> autoSvs;
    std::optional<int> lang, yure, skipLvup;
    std::optional<std::pair<int, bool>> haichi;
    std::optional<bool> confEsc;

    void read(plat::ByteArray& ba) {
        playTime = ba.readFloat();
        nowMap = ba.readShort();
        if (ver > 1.75) {
            Config c{};
            c.sound = ba.readBoolean();
            c.spdText = ranged(ba.readByte(), 0, 4, "message speed");
            c.spdMove = ranged(ba.readByte(), 0, 3, "walking speed");
            c.kioku = ba.readBoolean();
            c.ikkatsu = ba.readBoolean();
            config = c;
        }
        if (ver >= 2.12) {
            const int bgm = ranged(ba.readByte(), 0, 4, "music volume");
            vols = {bgm, ranged(ba.readByte(), 0, 4, "effect volume")};
        }
        if (ver >= 2.13) {
            const bool first = ba.readBoolean();
            autoSvs = {first, ba.readBoolean()};
        }
        if (ver >= 2.24) lang = ranged(ba.readByte(), 0, 6, "language");
        if (ver >= 2.25) {
            const int p = ranged(ba.readByte(), 0, 9, "layout");
            haichi = {p == 7 ? 6 : p, ba.readBoolean()};
        }
        if (ver >= 2.34) {
            const int val = ba.readByte();
            rating = {val, ba.readByte()};
        }
        if (ver >= 2.35) yure = ranged(ba.readByte(), 0, 1, "screen shake");
        if (ver >= 2.39) confEsc = ba.readBoolean();
        if (ver >= 2.45) skipLvup = ranged(ba.readByte(), 0, 1, "level-up skip");
    }
};

}  // namespace

std::optional<std::string> Main::setSendDataSub(plat::ByteArray& ba) {
    try {
        std::string msg = ba.readUTF();
        log("<Main#setSendData> msg=" + msg.substr(0, msg.find("■")));
        if (isDebug() && msg.size() > 3 && msg.compare(0, 3, "ver") == 0) msg = "hktg" + msg.substr(3);
        SendHead h;
        if (msg.size() < 4 || msg.compare(0, 4, "hktg") != 0) {
            log("err hktg msg:" + msg);
            if (!isDebug()) return msg;
        } else {
            h.over = msg.substr(4);
            h.ver = ThreadNet::getNumVerSend(verNum(h.over->substr(0, h.over->find("■"))), msg);
        }
        log(" ver=" + std::to_string(h.ver));
        if (h.ver > verNum(Game::VER)) return getHktgVerErrMsg();
        h.read(ba);
        // The blob is read once on trial with the play state put back, so a body that cannot be
        // taken over leaves the game as it was; only then does a fresh game take it.
        const size_t blobAt = ba.position();
        int tried = 0;
        keepingPlayState([&] { tried = ba2nowData(ba, h.over); });
        if (tried != 0) return getHktgVerErrMsg();
        initGame();
        playTime = num::toInt64(h.playTime);
        nowMap = h.nowMap;
        if (const auto& c = h.config) {
            flgSound = c->sound;
            spdText = c->spdText;
            spdMove = c->spdMove;
            useKioku = c->kioku;
            flgIkkatsu = c->ikkatsu;
            existConfig = true;
        }
        if (h.vols) std::tie(volBgm, volSe) = *h.vols;
        if (h.autoSvs) std::tie(autoSvs[0], autoSvs[1]) = *h.autoSvs;
        if (h.lang) lang = *h.lang;
        if (h.haichi) std::tie(ptnHaichi, skipConfPtn) = *h.haichi;
        if (h.yure) yureType = *h.yure;
        if (h.confEsc) needConfEsc = *h.confEsc;
        if (h.skipLvup) skipLvup = *h.skipLvup;
        ba.setPosition(blobAt);
        if (ba2nowData(ba, h.over) != 0) return getHktgVerErrMsg();
        if (h.rating) {
            Game::setHyouka(h.rating->first);
            Game::setHyoukaSts(h.rating->second);
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        log("<Main#setSendData>2 " + saveErrCd + " " + e.what());
        return Game::getString("hktggeterr2");
    }
}

std::string Main::getHktgVerErrMsg() {
    return Game::getString("hktggeterr0") + Game::getString("hktggeterr1");
}

}  // namespace orv
