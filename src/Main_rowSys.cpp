// Menu rows of the bestiary list, the save slots, the settings with their auto-save and language
// lists, and the versus classes. Settings rows read the settings statics each time they are drawn,
// so a repaint after a change shows the new value.
#include <ctime>

#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/SceneMainMenu.h"
#include "task/MenuItem.h"

namespace orv {

namespace {

constexpr int NY = Main::NY_LINE;
// Set: no question about a monster already waiting at the office.
constexpr int NO_FLG_NO_CONF_RES = 992;

int textY(int y, int h) {
    return y + (h - JGraphics::SIZE_DEFO) / 2;
}

std::string ary(const char* key, int ix) {
    return Game::getStrAry(key, ix).value_or("");
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

std::string ariNashi(bool nashi) {
    return Game::getString(nashi ? "nashi" : "ari");
}

// The saved time as the player's calendar reads it: the clock's own local offset applied to it.
plat::LocalDate localDateOf(int64_t ms) {
    int64_t offset = 0;
    if (const plat::Clock* c = plat::env().clock) {
        plat::LocalDate now = c->localDate();
        std::tm tm{};
        tm.tm_year = now.year - 1900;
        tm.tm_mon = now.month - 1;
        tm.tm_mday = now.day;
        tm.tm_hour = now.hour;
        tm.tm_min = now.minute;
        tm.tm_sec = now.second;
        offset = static_cast<int64_t>(timegm(&tm)) - c->nowMs() / 1000;
    }
    const std::time_t t = static_cast<std::time_t>(ms / 1000 + offset);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string mapName(int no) {
    if (no < 0 || static_cast<size_t>(no) >= Main::MAP_INF.size()) return {};
    const Row& row = Main::MAP_INF[static_cast<size_t>(no)];
    if (row.size() <= static_cast<size_t>(Main::MI_NAME) || row[Main::MI_NAME].type() != Cell::Type::Text)
        return {};
    return row[Main::MI_NAME].str();
}

void paintZukan(JGraphics* grp, int, int x, int y, int w, int h, int, int, int pos, MenuItem* itm) {
    Main::paintZukanNm(grp, pos, itm ? itm->getCd() : -1, x + Main::W_MOJI, textY(y, h),
                       w - 2 * Main::W_MOJI);
}

void paintSave(JGraphics* grp, int, int x, int y, int w, int, int, int, int pos, MenuItem*) {
    if (pos < 0 || pos >= Main::SUU_SAVE) return;
    const SaveInf& inf = Main::infSave[static_cast<size_t>(pos)];
    const int y0 = y + 2, x0 = x + 4;
    if (!inf.umu) {
        grp->setColor(JGraphics::GRAY);
        grp->drawString(Game::getString("errnodt"), x0, y0);
        return;
    }
    // The kind comes from a save: only the six sheets of eight have a picture.
    const int chr = inf.cntlChr;
    if (chr >= 0) {
        if (chr < Main::SUU_CHR_KIND) Main::paintChr(grp, chr, x0, y0 + NY);
        grp->setColor(JGraphics::YELLOW);
        grp->drawStringW(inf.cntlChrNm, x0, y0, 60);
    }
    if (inf.mapNo >= 0) {
        grp->setColor(JGraphics::GREEN);
        grp->drawStringRight(mapName(inf.mapNo), x0 + 64, y0, w - 72);
    }
    grp->setColor(JGraphics::WHITE);
    const int tx = x + 32, vx = tx + 70;
    grp->drawStringW(Game::getString("nichiji"), tx, y0 + NY, 30);
    grp->drawString(Game::getFmtDate(localDateOf(inf.date)), tx + 34, y0 + NY);
    grp->drawStringW(Game::getString("playtm"), tx, y0 + 2 * NY, 66);
    grp->drawString(Game::getFmtTime(inf.playTime), vx, y0 + 2 * NY);
    grp->drawString(Game::getString("nanido"), tx, y0 + 3 * NY);
    grp->drawString(ary("NM_EASY", inf.easy), vx, y0 + 3 * NY);
}

struct Setting {
    std::string label;
    std::string value;
    int col = JGraphics::WHITE;
    int wLabel = 0;  // squeezed into this width; 0 drawn as it is
};

Setting setting(int row) {
    switch (row) {
        case 0:
            return {Game::getString(Main::isSoundOn() ? "soundoff" : "soundon"), ""};
        case 1:
            return {Game::getString("volbgm"), ary("STR_VOLS", Main::volBgm)};
        case 2:
            return {Game::getString("volse"), ary("STR_VOLS", Main::volSe)};
        case 3:
            return {Game::getString("spdmsg"), ary("SPD_MSGS", Main::spdText)};
        case 4:
            return {Game::getString("spdmv"), ary("SPD_MOVE", Main::spdMove)};
        case 5:
            return {Game::getString("idoukansei"), ariNashi(Main::getFlg(Main::NO_FLG_OLD_HOKOU))};
        case 6:
            return {Game::getString("cmndpos"), onOff(Main::useKioku)};
        case 7:
            return {Game::getString("yureType"), onOff(Main::yureType == 1)};
        case 8:
            return {Game::getString("showLvup"), onOff(Main::skipLvup == 0)};
        case 9:
            return {Game::getString("jikaikara"), onOff(Main::flgIkkatsu)};
        case 10:
            return {Game::getString("sortmgc"), ""};
        case 11:
            return {Game::getString("autosv"), ""};
        case 12:
            return {Game::getString("cnfg200525"), ariNashi(Main::getFlg(NO_FLG_NO_CONF_RES)),
                    JGraphics::WHITE, 160};
        case 13:
            return {Game::getString("needConfEsc"), onOff(Main::needConfEsc)};
        case 14:
            return {Game::getString("langHead"), ary("langs", Main::lang)};
        case 15: {
            const int p = Main::ptnHaichi;
            if (p < 0 || p >= static_cast<int>(SceneMainMenu::PTN_HAICHI.size())) return {};
            const int r = SceneMainMenu::PTN_HAICHI[static_cast<size_t>(p)];
            return {ary("strsPtn", r), "", SceneMainMenu::colsPtn[static_cast<size_t>(r)]};
        }
    }
    return {};
}

void paintSetting(JGraphics* grp, const Setting& s, int x, int y, int w, int h) {
    const int ty = textY(y, h);
    grp->setColor(s.col);
    if (s.wLabel > 0)
        grp->drawStringW(s.label, x + Main::W_MOJI, ty, s.wLabel);
    else
        grp->drawString(s.label, x + Main::W_MOJI, ty);
    if (!s.value.empty()) grp->drawStringRight(s.value, x, ty, w - Main::W_MOJI);
}

void paintConfig(JGraphics* grp, int, int x, int y, int w, int h, int, int, int pos, MenuItem*) {
    paintSetting(grp, setting(pos), x, y, w, h);
}

void paintAutoSv(JGraphics* grp, int, int x, int y, int w, int h, int, int, int pos, MenuItem*) {
    if (pos < 0 || pos >= static_cast<int>(Main::autoSvs.size())) return;
    paintSetting(grp, {ary("autosvs", pos), onOff(Main::autoSvs[static_cast<size_t>(pos)])}, x, y, w, h);
}

void paintLang(JGraphics* grp, int, int x, int y, int w, int h, int, int, int pos, MenuItem*) {
    paintSetting(grp, {ary("langs", pos), ""}, x, y, w, h);
}

void paintCls(JGraphics* grp, int, int x, int y, int, int h, int, int, int pos, MenuItem*) {
    const int k = static_cast<int>(Main::RANKS.size()) - 1 - pos;
    if (!Main::clss || k < 0 || k >= static_cast<int>(Main::RANKS.size()) ||
        static_cast<size_t>(k) >= Main::clss->size())
        return;
    const auto& rec = (*Main::clss)[static_cast<size_t>(k)];
    const int ty = textY(y, h), tx = x + Main::W_MOJI;
    if (rec[4] > 0) {
        grp->setColor(JGraphics::YELLOW);
        grp->drawString(Game::getString("marksumi"), tx, ty);
    }
    grp->setColor(JGraphics::WHITE);
    grp->drawString(Main::getClsNm(k), tx + 16, ty);
}

}  // namespace

void Main::registerSysRows() {
    menuPainters[7500] = paintZukan;
    menuPainters[8000] = paintSave;
    menuPainters[8500] = paintConfig;
    menuPainters[8510] = paintAutoSv;
    menuPainters[8530] = paintLang;
    menuPainters[9100] = paintCls;
}

}  // namespace orv
