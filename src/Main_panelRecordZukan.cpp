// Monster pages: the bestiary page, the office's lineage and contract job pages, and the whole
// monster picture the office fades in and out.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"

namespace orv {

namespace {

constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
constexpr int H_BAND = 100;
constexpr int W_REKI = 100;

struct Page {
    int no = -1;   // the number shown, from 0
    int job = -1;  // -1 none
    bool known = false;
    bool nmOk = false;
    bool drops = false;
    bool hint = false;
};

bool okJob(int job) {
    return job >= 0 && static_cast<size_t>(job) < Main::INF_JOB.size() &&
           static_cast<size_t>(job) < Main::NM_JOB.size();
}

// The bestiary position in noItmPaint, or none (with a trace line) outside the bestiary.
std::optional<int> zukanShown(const char* who) {
    const int pos = Main::noItmPaint;
    if (pos >= 0 && static_cast<size_t>(pos) < Main::zukan.size()) return pos;
    Main::log(std::string("<Main#") + who + "> no bestiary position: no=" + std::to_string(pos), true);
    return std::nullopt;
}

// The picture centred on cx; returns its right edge (cx for none).
int paintWhole(JGraphics* grp, int job, int cx, int y, int h) {
    if (Main::ENE_INF.empty()) return cx;
    const Row& row = Main::ENE_INF[static_cast<size_t>(Main::job2eneinf(job))];
    const plat::Bitmap* pic = Main::getMonsBitmapData(row.numOr0(Main::IE_IMG));
    const int pw = Main::getMonsBDW(pic), ph = Main::getMonsBDH(pic);
    grp->drawImage(pic, cx - pw / 2, y + (h - ph) / 2);
    return cx - pw / 2 + pw;
}

// A text right-aligned at the panel's end; squeezed into the width when it is wider.
void drawRight(JGraphics* grp, const std::string& s, int tx, int ty, int tw) {
    if (grp->stringWidth(s) > tw)
        grp->drawStringW(s, tx, ty, tw);
    else
        grp->drawStringRight(s, tx, ty, tw);
}

// The drop list after its label: what does not fit continues on the next row. Returns the rows used.
int paintDrops(JGraphics* grp, int tx, int ty, int tw, bool defeated, int job) {
    const std::string label = Game::getString("drpitm");
    grp->setColor(JGraphics::WHITE);
    grp->drawString(label, tx, ty);
    const int lx = tx + grp->stringWidth(label) + 2;
    std::string list;
    if (!defeated) {
        list = "---";
    } else {
        std::vector<std::string> names;
        const Row& row = Main::ENE_INF[static_cast<size_t>(Main::job2eneinf(job))];
        for (int it : Main::getDrops(row))
            if (it >= 0 && static_cast<size_t>(it) < Main::NM_ITM.size())
                names.push_back(Main::NM_ITM[static_cast<size_t>(it)]);
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
        if (list.empty()) list = Game::getString("nashi");
    }
    const std::string first = Main::getLimitW(grp, list, tx + tw - lx);
    grp->drawString(first, lx, ty);
    std::string rest = list.substr(first.size());
    const size_t from = rest.find_first_not_of(' ');
    rest = from == std::string::npos ? "" : rest.substr(from);
    if (rest.empty()) return 1;
    grp->drawStringW(rest, tx, ty + NY, tw);
    return 2;
}

// The lineage label with the names wrapped after it. Returns the rows used.
int paintKeitou(JGraphics* grp, int tx, int ty, int tw, int job) {
    const std::string label = Game::getString("keitou");
    grp->setColor(JGraphics::WHITE);
    grp->drawString(label, tx, ty);
    const int lx = tx + grp->stringWidth(label) + 2;
    return Main::paintTextCR(grp, lx, ty, tx + tw - lx, NY, Main::getKeiNmsByJob(job));
}

void paintPage(JGraphics* grp, int x, int y, int w, int h, const Page& pg) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    const int y0 = y + IN_Y;
    Main::paintZukanNm(grp, pg.no, pg.job, tx, y0, tw, true, pg.nmOk);
    if (pg.known && okJob(pg.job)) {
        const int band = y0 + NY;
        // The size and the habitats keep to the column right of the picture.
        const int cx = std::min(paintWhole(grp, pg.job, x + w / 2, band, H_BAND) + 4, tx + tw - 48);
        Pal scratch;
        scratch.init(pg.job, "", true);
        Main::paintZokusRight(grp, tx + tw, band, scratch);
        grp->setColor(JGraphics::WHITE);
        const int size = Main::INF_JOB[static_cast<size_t>(pg.job)].numOr0(Main::IJ_SIZE);
        drawRight(grp, "Size:" + std::to_string(size), cx, band + NY, tx + tw - cx);
        // Several habitats wrap in that column, down to the foot of the band.
        Main::paintTextCR(grp, cx, band + 2 * NY, tx + tw - cx, NY, Main::getStrMonsArea(pg.job),
                          (H_BAND - 2 * NY) / NY);
        int ty = band + H_BAND;
        if (pg.drops) {
            const bool defeated = Main::isEne(pg.job, Main::IS_ENE_WIN) || Main::isDebug();
            const Row& row = Main::ENE_INF[static_cast<size_t>(Main::job2eneinf(pg.job))];
            const int exp = defeated ? Main::getValOfGameLv(row.numOr0(Main::IE_EXP)) : -1;
            const int gold = defeated ? Main::getValOfGameLv(row.numOr0(Main::IE_GOLD)) : -1;
            grp->setColor(JGraphics::WHITE);
            Main::paintReki2(grp, tx - 40, ty, exp, "EXP", W_REKI);
            Main::paintReki2(grp, tx + 56, ty, gold, "G", W_REKI);
            ty += NY;
            ty += NY * paintDrops(grp, tx, ty, tw, defeated, pg.job);
        }
        ty += NY * paintKeitou(grp, tx, ty, tw, pg.job);
        grp->setColor(JGraphics::WHITE);
        Main::paintMonsMagic(grp, pg.job, tx, ty, tx + tw);
    }
    if (pg.hint) {
        grp->setColor(JGraphics::WHITE);
        grp->drawStringCenter(Game::getString("sayuu"), tx, y + h - IN_Y - NY, tw);
    }
}

// A bestiary position: the bestiary page, or the office's lineage page, which shows every job.
void paintAtPos(JGraphics* grp, int x, int y, int w, int h, bool office) {
    const auto pos = zukanShown(office ? "paintSprite 7707" : "paintSprite 7700");
    if (!pos) {
        Main::paintWin(grp, x, y, w, h);
        return;
    }
    Page pg;
    pg.no = *pos;
    pg.job = Main::zukan[static_cast<size_t>(*pos)];
    pg.known = office || Main::isAriZukan(*pos);
    pg.nmOk = office;
    pg.drops = !office && !Main::ENE_INF.empty();
    paintPage(grp, x, y, w, h, pg);
}

void paintContractJob(JGraphics* grp, int x, int y, int w, int h) {
    const int job = Main::noItmPaint;
    Page pg;
    pg.no = job;
    pg.job = okJob(job) ? job : -1;
    if (pg.job < 0) Main::log("<Main#paintSprite 7770> no job: no=" + std::to_string(job), true);
    pg.known = true;
    pg.nmOk = true;
    pg.hint = true;
    paintPage(grp, x, y, w, h, pg);
}

void paintMonsWhole(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintMons(grp, Main::noPalPaint, x, y, w, h, -1);
}

}  // namespace

void Main::registerZukanPanels() {
    painters[7700] = [](JGraphics* grp, int x, int y, int w, int h) { paintAtPos(grp, x, y, w, h, false); };
    painters[7707] = [](JGraphics* grp, int x, int y, int w, int h) { paintAtPos(grp, x, y, w, h, true); };
    painters[7770] = paintContractJob;
    painters[7777] = paintMonsWhole;
}

}  // namespace orv
