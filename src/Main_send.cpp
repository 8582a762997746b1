// The hand-over and error-report body: a header text, the settings and rating state, and the save
// blob, compressed together.
#include <exception>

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
        initGame();
        return setSendDataSub(ba);
    } catch (const std::exception& e) {
        log("<Main#setSendData>2 " + saveErrCd + " " + e.what());
        return Game::getString("hktggeterr2");
    }
}

std::optional<std::string> Main::setSendDataSub(plat::ByteArray& ba) {
    try {
        std::string msg = ba.readUTF();
        log("<Main#setSendData> msg=" + msg.substr(0, msg.find("■")));
        if (isDebug() && msg.size() > 3 && msg.compare(0, 3, "ver") == 0) msg = "hktg" + msg.substr(3);
        double ver = 0;
        std::optional<std::string> over;
        if (msg.size() < 4 || msg.compare(0, 4, "hktg") != 0) {
            log("err hktg msg:" + msg);
            if (!isDebug()) return msg;
        } else {
            over = msg.substr(4);
            ver = ThreadNet::getNumVerSend(verNum(over->substr(0, over->find("■"))), msg);
        }
        log(" ver=" + std::to_string(ver));
        if (ver > verNum(Game::VER)) return getHktgVerErrMsg();
        playTime = num::toInt64(ba.readFloat());
        nowMap = ba.readShort();
        if (ver > 1.75) {
            flgSound = ba.readBoolean();
            spdText = ranged(ba.readByte(), 0, 4, "message speed");
            spdMove = ranged(ba.readByte(), 0, 3, "walking speed");
            useKioku = ba.readBoolean();
            flgIkkatsu = ba.readBoolean();
            existConfig = true;
        }
        if (ver >= 2.12) {
            volBgm = ranged(ba.readByte(), 0, 4, "music volume");
            volSe = ranged(ba.readByte(), 0, 4, "effect volume");
        }
        if (ver >= 2.13) {
            autoSvs[0] = ba.readBoolean();
            autoSvs[1] = ba.readBoolean();
        }
        if (ver >= 2.24) lang = ranged(ba.readByte(), 0, 6, "language");
        if (ver >= 2.25) {
            int p = ranged(ba.readByte(), 0, 9, "layout");
            ptnHaichi = p == 7 ? 6 : p;
            skipConfPtn = ba.readBoolean();
        }
        // The rating goes into its store only once the whole body has read.
        std::optional<std::pair<int, int>> rating;
        if (ver >= 2.34) {
            int val = ba.readByte();
            int sts = ba.readByte();
            rating = {val, sts};
        }
        if (ver >= 2.35) yureType = ranged(ba.readByte(), 0, 1, "screen shake");
        if (ver >= 2.39) needConfEsc = ba.readBoolean();
        if (ver >= 2.45) skipLvup = ranged(ba.readByte(), 0, 1, "level-up skip");
        if (ba2nowData(ba, over) != 0) return getHktgVerErrMsg();
        if (rating) {
            Game::setHyouka(rating->first);
            Game::setHyoukaSts(rating->second);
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
