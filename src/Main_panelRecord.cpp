// Records panels: the record figures, the play records page and the summon-rank page.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"

namespace orv {

namespace {

// Paints the record figures page and the summon-rank page into a given rectangle, and computes the
// percentages the first one prints. makeWval turns the raw counters into slots 3 to 9 of
// Main::wval, and paintRecords only reads those slots, so the page is as fresh as the last
// makeWval call. Other figures on it come straight from the counters at paint time. The painters
// run through the panel table, where registerRecordPanels enters them under 7500 and 7501 before
// passing on to the monster pages.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
constexpr int W_LABEL = 90;
constexpr int NY_RANK = 18;

// The nearest whole number of num / den, halves up; 0 for no denominator.
int64_t nearest(int64_t num, int64_t den) {
    // Keeps a rate with nothing to count, such as wins before the first battle, at 0 instead of
    // dividing by zero.
    if (den <= 0) return 0;
    return static_cast<int64_t>(std::floor(static_cast<double>(num) / static_cast<double>(den) + 0.5));
}

// A percentage with one decimal: the share is rounded as whole tenths of a percent and then scaled
// back. For 1 of 3 that is 1000 / 3, rounded to 333, giving 33.3. Widening n before the
// multiplication keeps large counts from overflowing int.
double tenths(int n, int64_t total) {
    return static_cast<double>(nearest(int64_t{n} * 1000, total)) / 10;
}

int64_t bestiarySize() {
    return static_cast<int64_t>(Main::zukan.size());
}

// The job name of the enemy row that took the largest damage; none outside the enemy rows.
std::optional<std::string> maxDmgEnemy() {
    // The stored value is a row index into ENE_INF, not a job number, so the job has to be read
    // from that row before a name can be looked up.
    const int row = Main::getVal(150);
    if (row < 0 || static_cast<size_t>(row) >= Main::ENE_INF.size()) {
        Main::log("<Main#paintSprite 7500> no enemy row: no=" + std::to_string(row), true);
        return std::nullopt;
    }
    const int job = Main::ENE_INF[static_cast<size_t>(row)].numOr0(Main::IE_JOB);
    if (job < 0 || static_cast<size_t>(job) >= Main::NM_JOB.size()) return std::nullopt;
    return Main::NM_JOB[static_cast<size_t>(job)];
}

void paintHint(JGraphics* grp, int x, int y, int w, int h) {
    grp->setColor(JGraphics::WHITE);
    grp->drawStringCenter(Game::getString("sayuu"), x + IN_X, y + h - IN_Y - NY, w - 2 * IN_X);
}

// A record line with its percentage at the end of the row.
void paintCompLine(JGraphics* grp, int tx, int ty, int tw, const char* key, int n, int64_t total,
                   double per) {
    // The percentage is passed in, not worked out from n and total, so the caller must hand over
    // the wval slot that belongs to the same count.
    Main::paintReki1(grp, tx, ty, Game::getString(key), n, "/" + std::to_string(total), W_LABEL);
    grp->drawStringRight(Main::strWvalPer(per) + "%", tx, ty, tw);
}

void paintRecords(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    Main::paintChr(grp, Main::playerChr, tx, y + IN_Y);
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Main::playerNm, tx + Main::WCHR + 6, y + IN_Y + 10, tw - Main::WCHR - 6);
    int ty = y + IN_Y + Main::HCHR + 4;
    // Captures ty by reference, so each call draws at the current row. The lambda does not advance
    // it; the caller does.
    auto line = [&](const std::string& sub, int val, const std::string& foot) {
        Main::paintReki1(grp, tx, ty, sub, val, foot, W_LABEL);
    };
    const std::string kai = Game::getString("kai");
    // Only the drawing is conditional. The step down afterwards runs either way, so a hidden line
    // leaves a blank row and the rows below keep their places.
    if (Main::getSuuClr() > 0) line(Game::getString("suuclr"), Main::getSuuClr(), kai);
    ty += NY;
    if (Main::getVal(38) > 0) line(Game::getString("suureborn"), Main::getVal(38), kai);
    ty += NY;
    line(Game::getString("suubtl"), Main::getVal(147), kai);
    ty += NY;
    // The cast drops nothing, because makeWval stores this slot as a whole percentage.
    line(Game::getString("winrate"), static_cast<int>(Main::wval[3]), "%");
    ty += NY;
    line(Game::getString("maxdmg0"), Main::getVal(149), "");
    ty += NY;
    // The enemy is looked up only once a damage above 0 is stored, so a record without one gets
    // neither this line nor the log entry for a bad row.
    if (Main::getVal(149) > 0)
        if (auto nm = maxDmgEnemy())
            grp->drawStringCenter(Game::getString("maxdmg1") + *nm + Game::getString("maxdmg2"), x, ty, w);
    ty += 2 * NY;
    const int64_t l = bestiarySize();
    paintCompLine(grp, tx, ty, tw, "monzkn", static_cast<int>(Main::wval[4]), l, Main::wval[5]);
    ty += NY;
    paintCompLine(grp, tx, ty, tw, "palcmp", static_cast<int>(Main::wval[8]), l, Main::wval[9]);
    ty += NY;
    paintCompLine(grp, tx, ty, tw, "itmcmp", static_cast<int>(Main::wval[6]), Main::suuActiveItem,
                  Main::wval[7]);
    ty += NY + 6;
    const std::string nanido = Game::getString("nanido");
    grp->drawString(nanido, tx, ty);
    // When there is no name for the current easyHard value, only the label is drawn.
    grp->drawString(Game::getStrAry("NM_EASY", Main::easyHard).value_or(""),
                    tx + grp->stringWidth(nanido) + 4, ty);
    ty += NY;
    // The hand-over code is shown to its owner here, and nowhere else in the records.
    if (!Main::pswdLoaded.empty()) {
        const std::string netsv = Game::getString("netsv");
        grp->drawString(netsv, tx, ty);
        grp->drawString(Main::pswdLoaded, tx + grp->stringWidth(netsv) + 4, ty);
    }
    paintHint(grp, x, y, w, h);
}

// Joins the names of a rank's maps with spaces, so rank index 5, with maps 40 and 45, gives two
// names. Maps without a usable name are skipped, which can leave the result empty. The index is
// not checked here; paintRanks limits it to the table's size.
std::string rankPlaces(int i) {
    std::string out;
    for (int m : Main::MAP_SUMMONS[static_cast<size_t>(i)]) {
        if (m < 0 || static_cast<size_t>(m) >= Main::MAP_INF.size()) continue;
        const Row& r = Main::MAP_INF[static_cast<size_t>(m)];
        // The length test must come first, since the second half reads the name cell.
        if (r.size() <= static_cast<size_t>(Main::MI_NAME) || r[Main::MI_NAME].type() != Cell::Type::Text)
            continue;
        if (!out.empty()) out += " ";
        out += r[Main::MI_NAME].str();
    }
    return out;
}

void paintRanks(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    // Until this flag is set the page shows just three centred lines and the key hint, and no rank
    // is drawn.
    if (!Main::getFlg(Main::NO_FLG_COMP_ENE)) {
        for (const char* key : {"summon0", "summon1", "summon2"}) {
            grp->drawStringCenter(Game::getString(key), tx, ty, tw);
            ty += NY;
        }
        paintHint(grp, x, y, w, h);
        return;
    }
    grp->drawStringCenter(Game::getString("summon3"), tx, ty, tw);
    ty += 2 * NY;
    const auto names = Game::getStrAry0("summons");
    // Two columns inside the frame: the rank's name, then where it is summoned.
    const int half = w / 2;
    // A rank without a place in the table is not drawn.
    const size_t n = std::min(names.size(), Main::MAP_SUMMONS.size());
    for (size_t i = 0; i < n; ++i) {
        // Each rank owns two neighbouring flags: index 0 uses 317 and 318, index 8 uses 333 and
        // 334. The upper one decides whether the name or a placeholder is shown, the lower one
        // whether the right column shows the fixed text or the places.
        const int flg = 317 + 2 * static_cast<int>(i);
        if (Main::getFlg(flg + 1)) {
            grp->setColor(JGraphics::GREEN);
            grp->drawStringCenter(names[i], tx, ty, half - IN_X - 2);
        } else {
            grp->setColor(JGraphics::AQUA);
            grp->drawStringCenter(Game::getString("hatena5"), tx, ty, half - IN_X - 2);
        }
        if (Main::getFlg(flg)) {
            grp->setColor(JGraphics::WHITE);
            grp->drawStringCenter(Game::getString("summon4"), x + half, ty, tx + tw - x - half);
        } else {
            grp->setColor(JGraphics::AQUA);
            grp->drawStringCenter(rankPlaces(static_cast<int>(i)), x + half, ty, tx + tw - x - half);
        }
        grp->setColor(JGraphics::GRAY);
        grp->drawLine(x + IN_X, ty + NY + 1, x + w - IN_X - 1, ty + NY + 1);
        ty += NY_RANK;
    }
    paintHint(grp, x, y, w, h);
}

}  // namespace

// Indexed by rank, with indexes into MAP_INF as values. The order must match the "summons" names
// and the flag pairs counted from 317, so an entry inserted in the middle would shift both.
const std::array<std::vector<int>, 9> Main::MAP_SUMMONS{
    {{11}, {9}, {17}, {25}, {33}, {40, 45}, {60}, {65}, {65}}};

// The counts go into slots 4, 6 and 8, and each percentage into the slot right after its count;
// paintRecords relies on that pairing. Slot 3 is a whole percentage: 2 wins in 3 battles give 200
// / 3, rounded to 67.
void Main::makeWval() {
    const int64_t l = bestiarySize();
    wval[3] = static_cast<double>(nearest(int64_t{getVal(148)} * 100, getVal(147)));
    wval[4] = getSuuEneAll(255);
    wval[5] = tenths(getSuuEneAll(255), l);
    wval[6] = getSuuItmAll();
    wval[7] = tenths(getSuuItmAll(), suuActiveItem);
    wval[8] = getSuuEneAll(IS_ENE_PAL);
    wval[9] = tenths(getSuuEneAll(IS_ENE_PAL), l);
}

// Works on whole tenths so that no binary fraction shows up in the text: 33.3 becomes 333 and
// prints "33.3", while 100.0 prints "100". The sign is taken off first and put back by hand,
// because -0.5 has a whole part of 0 and would otherwise lose its minus.
std::string Main::strWvalPer(double v) {
    const int64_t t = static_cast<int64_t>(std::llround(v * 10));
    const int64_t a = t < 0 ? -t : t;
    const std::string whole = (t < 0 ? "-" : "") + std::to_string(a / 10);
    return a % 10 == 0 ? whole : whole + "." + std::to_string(a % 10);
}

void Main::registerRecordPanels() {
    painters[7500] = paintRecords;
    painters[7501] = paintRanks;
    registerZukanPanels();
}

}  // namespace orv
