// The versus class head and class record panels, and the friend list's rows and detail page.
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "NetReply.h"
#include "scene/ThreadFriend.h"
#include "task/MenuItem.h"

namespace orv {

namespace {

// Paints the versus class panels from Main's own figures, and the friend list's rows and detail
// page from text rows held by ThreadFriend. Friend cells are addressed by fixed positions and pass
// through small helpers, so a missing text cell comes out empty and an unreadable count as "?".
// registerVsPanels enters the panels in one table and the row painter in another; the number 12300
// is used in both, for the detail page and for the list row.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
constexpr int W_LVPT = 120;
// The length limit given to NetReply::cleanText for each friend cell drawn as text.
constexpr size_t MAX_LEN_ROW_TEXT = 40;

void paintClsHead(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    const std::string team = Game::getString("nmteam");
    grp->drawString(team, tx, ty);
    grp->drawStringW(Main::playerNm, tx + grp->stringWidth(team), ty, tw - grp->stringWidth(team));
    ty += NY;
    const int pls = Main::getMaxPls();
    // The returned width is where the class text starts, so a short label leaves more room for it.
    // The label itself gets at most W_LVPT.
    const int wl = grp->drawStringW(Game::getString("lvptnow"), tx, ty, W_LVPT);
    const std::string cls = std::to_string(pls) + ":" + Main::getClsNm(Main::getCls(pls));
    grp->drawStringW(cls, tx + wl, ty, tw - wl);
    ty += NY;
    grp->drawStringW(Game::getString("rectry"), tx, ty, tw);
}

// A class without a record row (a short records reply) shows five lines of 0 and no rank.
void paintClsRec(JGraphics* grp, int x, int y, int w, int h) {
    // The frame is painted before the index is checked, so a class number outside RANKS still
    // shows an empty window.
    Main::paintWin(grp, x, y, w, h);
    const int k = Main::noItmPaint;
    if (k < 0 || k >= static_cast<int>(Main::RANKS.size())) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringCenter(Main::getClsNm(k), x, ty, w);
    // Holds five counts followed by the five matching rank values, so entry i + 5 belongs to count
    // i. SUU_CLS_REC must therefore be at least 10.
    std::array<int, Main::SUU_CLS_REC> rec{};
    if (Main::clss && static_cast<size_t>(k) < Main::clss->size())
        rec = (*Main::clss)[static_cast<size_t>(k)];
    // English gets a wider label column. The same width also sets where the rank text starts.
    const int wLeft = Game::getLang() == "en" ? 84 : 60;
    const char* keys[] = {"sansen", "win1", "win2", "win3", "win4"};
    const std::string kai = Game::getString("kai");
    for (size_t i = 0; i < 5; ++i) {
        ty += NY;
        Main::paintReki1(grp, tx, ty, Game::getString(keys[i]), rec[i], kai, wLeft);
        // The rank ends the line, squeezed into what the count and "kai" leave.
        const int rx = tx + 54 + wLeft + 2 + grp->stringWidth(kai) + 4;
        // The stored rank counts from 0, so 0 is shown as rank 1. With a count of 0 there is no
        // rank to show. The value is widened before 1 is added, which rules out int overflow.
        if (rec[i] > 0)
            grp->drawStringRight(Game::getString("rank", {int64_t{rec[i + 5]} + 1}), rx, ty, tx + tw - rx);
    }
}

// A position beyond the end of the row gives an empty string, so short rows need no check by the
// callers.
std::string rowText(const std::vector<std::string>& row, size_t pos) {
    return pos < row.size() ? NetReply::cleanText(row[pos], MAX_LEN_ROW_TEXT) : std::string();
}

// A count, or a sum of counts, as shown: "?" when one of them does not read.
std::string sumText(const std::vector<std::string>& row,
                    std::initializer_list<std::pair<size_t, int>> terms) {
    int64_t sum = 0;
    for (auto [pos, sign] : terms) {
        // One unreadable term turns the whole result into "?", so a partial sum is never shown as
        // if it were complete.
        auto n = ThreadFriend::rowNum(row, pos);
        if (!n) return "?";
        sum += int64_t{sign} * *n;
    }
    return std::to_string(sum);
}

std::string pairText(const std::string& a, const std::string& b) {
    return Game::getString("friendMain0", {a}) + " " + Game::getString("friendMain1", {b});
}

// Gives -1 as the character number when cell 7 does not read as a number.
int chrOf(const std::vector<std::string>& row) {
    return ThreadFriend::rowNum(row, 7).value_or(-1);
}

void paintFriendRow(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    if (!itm) return;
    // The row is fetched by the item's code at each paint. With no item or no row, the entry stays
    // blank.
    const auto row = ThreadFriend::getRow(itm->getCd());
    if (row.empty()) return;
    Main::paintChr(grp, chrOf(row), x + 2, y + (h - Main::HCHR) / 2);
    const int tx = x + Main::WCHR + 8, tw = w - Main::WCHR - 8 - Main::W_MOJI;
    const int ty = y + (h - 2 * NY) / 2;
    grp->setColor(JGraphics::WHITE);
    const std::string right = rowText(row, 4);
    const int wr = grp->stringWidth(right);
    // The name gets what the right-hand text leaves, less a gap of 4, so the two cannot overlap.
    grp->drawStringW(rowText(row, 6), tx, ty, tw - wr - 4);
    grp->drawStringRight(right, tx, ty, tw);
    // Both figures are totals of the two pairs that the detail page shows separately. With cells
    // 8, 9, 11 and 12 holding 3, 2, 5 and 1, this line shows 3 + 5 = 8 and 2 + 5 - 1 = 6, while
    // the detail page shows 3 and 2, then 5 and 4.
    grp->drawStringRight(pairText(sumText(row, {{8, 1}, {11, 1}}), sumText(row, {{9, 1}, {11, 1}, {12, -1}})),
                         tx, ty + NY, tw);
}

void paintFriendDetail(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const auto row = ThreadFriend::getRowSv();
    if (row.empty()) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    Main::paintChr(grp, chrOf(row), tx, ty);
    grp->setColor(JGraphics::WHITE);
    const int nx = tx + Main::WCHR + 6;
    grp->drawStringW(rowText(row, 6), nx, ty + 2, tw - (nx - tx));
    std::string date = rowText(row, 5);
    // Keeps the part before the first space. Without a space, find returns npos and the whole text
    // stays.
    date = date.substr(0, date.find(' '));
    const std::string m2 = Game::getString("friendMain2");
    grp->drawString(m2, nx, ty + 2 + NY);
    grp->drawStringRight(date, nx, ty + 2 + NY, tw - (nx - tx));
    ty += Main::HCHR + 8;
    grp->drawString(Game::getString("friendMain3"), tx, ty);
    ty += NY;
    grp->drawString(Game::getString("friendMain4"), tx, ty);
    ty += NY + 4;
    grp->drawString(Game::getString("friendMain5"), tx + 12, ty);
    ty += NY;
    grp->drawStringRight(pairText(sumText(row, {{8, 1}}), sumText(row, {{9, 1}})), tx, ty, tw);
    ty += NY + 4;
    grp->drawString(Game::getString("friendMain6"), tx + 12, ty);
    ty += NY;
    // The second figure is derived, cell 11 less cell 12, so it needs both cells to be readable.
    grp->drawStringRight(pairText(sumText(row, {{11, 1}}), sumText(row, {{11, 1}, {12, -1}})), tx, ty, tw);
    // The paging hint appears only when there is more than one detail to page through.
    if (ThreadFriend::suuDetail > 1)
        grp->drawStringCenter(Game::getString("sayuu"), tx, y + h - IN_Y - NY, tw);
}

}  // namespace

void Main::registerVsPanels() {
    painters[9100] = paintClsHead;
    painters[9120] = paintClsRec;
    painters[12300] = paintFriendDetail;
    menuPainters[12300] = paintFriendRow;
}

}  // namespace orv
