// The dungeon editor's panes and pickers, the shared-dungeon list and its sort keys, the play-mode
// explanation and the floor-look preview. List rows show what the server sent: a number that does
// not read whole shows "?", and its texts lose their markup first.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "NetReply.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "scene/SceneField.h"
#include "scene/ThreadNet.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

// Fills two tables with painters: painters for whole panes, and menuPainters for list rows, which
// get their MenuItem. The panes take no data as arguments and read shared state that must be set
// before they are drawn: Main::editor, floorPaint, edItemPaint and noItmPaint. Where a needed
// pointer is null, a pane keeps its frame and leaves out the data. The shared-dungeon rows read
// ThreadNet::varDungList instead, by a key made of a field name and the row's code, and pass its
// values through NetReply.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
constexpr int SIZE_MONS = 40;
constexpr int SIZE_TILE = 16;
constexpr int W_NAME = 66;
// Caps the names in paintFloorMons even when the panel is tall enough for more.
constexpr int MAX_NAMES = 16;
constexpr int HOUR_REPLAY = 8;
constexpr size_t MAX_LEN_TEXT = 40;

std::string str(int v) {
    return std::to_string(v);
}

// Lends the pointer without giving up ownership. It is null when there is no editor, so the
// painters check it before use.
const Editor* model() {
    return Main::editor.get();
}

// ---- Editor panes -------------------------------------------------------------------------------

void paintDung(JGraphics* grp, int x, int y, int w, int h) {
    // The frame comes before the check, so without an editor an empty window remains.
    Main::paintWin(grp, x, y, w, h);
    const Editor* ed = model();
    if (!ed) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    grp->drawString(ed->getNm(), tx, ty);
    grp->drawStringRight(Game::getString("ed5", {ed->getSuuFloor()}), tx, ty, tw);
    ty += NY;
    grp->drawString(Game::getString("ed6") + str(ed->getSuuItem()), tx, ty);
    grp->drawStringRight(str(ed->getCostItem()) + " G", tx, ty, tw);
    ty += NY;
    grp->drawString("by " + Main::playerNm, tx, ty);
    ty += NY;
    grp->drawString(Game::getString("meyasu") + ed->getMuzuStr(), tx, ty);
}

// Shows the same count and cost as the second line of paintDung, on two lines.
void paintCost(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Editor* ed = model();
    if (!ed) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    grp->setColor(JGraphics::WHITE);
    grp->drawString(Game::getString("ed6") + str(ed->getSuuItem()), tx, y + IN_Y);
    grp->drawStringRight(str(ed->getCostItem()) + " G", tx, y + IN_Y + NY, tw);
}

void paintFloor(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Floor* f = Main::floorPaint;
    if (!f) return;
    // The column of tiles is placed first, from the right edge; the text then gets what is left,
    // less a gap of 4.
    const int xLook = x + w - IN_X - SIZE_TILE;
    // Four tiles, 64 pixels: centred, they fill the inside of the 72-pixel pane.
    Main::paintEdLook(grp, xLook, y + (h - 4 * SIZE_TILE) / 2, f->getLooks());
    const int tx = x + IN_X, tw = xLook - 4 - tx;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    // Here noItmPaint carries the number shown for the floor and not an item; paintPlayMode uses
    // the same field for its choice.
    grp->drawString(str(Main::noItmPaint) + Game::getString("ed7"), tx, ty);
    grp->drawStringRight(Game::getString("ed8", {f->getViewW(), f->getViewH()}), tx, ty, tw);
    ty += NY;
    // The position is held to half the width because the difficulty shares its line.
    grp->drawStringW(Game::getString("ed9") + f->getPosStr(), tx, ty, tw / 2);
    grp->drawStringRight(Game::getString("ed10") + str(f->getDiffIx()), tx, ty, tw);
    ty += NY;
    grp->drawString(Game::getString("ed11") + str(f->getEncIx()), tx, ty);
}

// Lines a side panel of height h holds below its heading; past them the last one reads "...".
int linesBelowHead(int h) {
    // Line k ends at IN_Y + k * NY + SIZE_DEFO and must stay above the bottom border; solved for k
    // this gives the count. With 50 pixels left and NY 14, three lines fit.
    return (h - IN_Y - Main::H_WAKU - JGraphics::SIZE_DEFO) / NY;
}

void paintFloorMons(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Floor* f = Main::floorPaint;
    const Editor* ed = model();
    const int tx = x + IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Game::getString("ed12"), tx, ty, w - 2 * IN_X);
    // The heading is already drawn here, so a missing floor or editor leaves a titled but empty
    // panel.
    if (!f || !ed) return;
    const int shown = std::min(MAX_NAMES, linesBelowHead(h));
    for (int k = 0; k < f->getSuuEne(); ++k) {
        ty += NY;
        // The last line is given up only when something would be cut. With room for five, five
        // names all show, while eight give four names and the dots.
        if (k == shown - 1 && f->getSuuEne() > shown) {
            grp->drawString("...", tx, ty);
            return;
        }
        const Pal* p = ed->getPal(f->getEne(k));
        // A missing monster leaves its line blank, so the names after it keep their places.
        grp->drawString(Main::getLimitW(grp, p ? p->getName() : std::string(), W_NAME), tx, ty);
    }
}

void paintFloorBoxes(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Floor* f = Main::floorPaint;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Game::getString("ed13"), tx, ty, tw);
    if (!f) return;
    // Unlike the monster list, this one has no fixed cap; the panel's height alone sets the limit.
    const int shown = linesBelowHead(h);
    for (int j = 0; j < f->getSuuItem(); ++j) {
        ty += NY;
        if (j == shown - 1 && f->getSuuItem() > shown) {
            grp->drawString("...", tx, ty);
            return;
        }
        const int no = f->getItem(j).getItem();
        // An item number outside the names gives a blank line and no log entry.
        const bool known = no >= 0 && static_cast<size_t>(no) < Main::NM_ITM.size();
        grp->drawStringW(known ? Main::NM_ITM[static_cast<size_t>(no)] : std::string(), tx, ty, tw);
    }
}

void paintGuards(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const EdItem* box = Main::edItemPaint;
    const Editor* ed = model();
    const int tx = x + IN_X;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Game::getString("ed14"), tx, y + IN_Y, w - 2 * IN_X);
    if (!box || !ed) return;
    // The pictures run along the panel and wrap below when it is narrower than the guards; four in
    // one column just hold the screen's height with their size lines.
    const int step = SIZE_MONS + 8;
    // The last picture in a row needs no gap after it, hence the added 8: two pictures take 88
    // pixels, and (88 + 8) / 48 = 2. At least one column keeps the division and remainder below
    // valid.
    const int cols = std::max(1, (w - 2 * IN_X + 8) / step);
    for (int k = 0; k < box->getSuuEne(); ++k) {
        const Pal* p = ed->getPal(box->getEne(k));
        // The cell of a missing guard stays empty, because k still moves on.
        if (!p) continue;
        // With three columns, guard 5 goes to column 2 of the second row. A row is a picture plus
        // one text line high.
        const int px = tx + (k % cols) * step;
        const int py = y + IN_Y + NY + (k / cols) * (SIZE_MONS + NY);
        Main::paintMons(grp, p->job, px, py, SIZE_MONS, SIZE_MONS, JGraphics::BLACK);
        const int size = p->job >= 0 && static_cast<size_t>(p->job) < Main::INF_JOB.size()
                             ? Main::INF_JOB[static_cast<size_t>(p->job)].numOr0(Main::IJ_SIZE)
                             : 0;
        // A size of 1 is not written, nor is a job outside INF_JOB, which counts as 0.
        if (size > 1) {
            // paintMons leaves its black frame colour set, so white is needed again before the
            // text.
            grp->setColor(JGraphics::WHITE);
            grp->drawString(Game::getString("size") + str(size), px, py + SIZE_MONS + 1);
        }
    }
}

void paintPlayMode(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int choice = Main::noItmPaint;
    // Values other than 0 and 1 leave the window empty; the texts below are chosen between just
    // these two.
    if (choice != 0 && choice != 1) return;
    const int tx = x + IN_X, right = x + w - IN_X;
    const std::string head = Game::getString(choice == 0 ? "ed15" : "ed18");
    int ty = y + IN_Y;
    grp->setColor(JGraphics::YELLOW);
    grp->drawString(head, tx, ty);
    grp->setColor(JGraphics::WHITE);
    const int hx = tx + grp->stringWidth(head) + 4;
    // The body starts beside the heading and wraps back to hx, not to the heading's left edge. The
    // line count that paintTextCR returns moves ty, so the closing text starts below however many
    // lines the body took.
    ty += NY * Main::paintTextCR(grp, hx, ty, right - hx, NY, Game::getString(choice == 0 ? "ed16" : "ed19"));
    const std::string foot = choice == 0 ? Game::getString("ed17", {HOUR_REPLAY}) : Game::getString("ed20");
    Main::paintTextCR(grp, tx, ty, right - tx, NY, foot);
}

// ---- Editor pickers -----------------------------------------------------------------------------

// The picker lays the five looks out in one row: the item's code is its look (the row index is 0
// for all of them).
void paintLookRow(JGraphics* grp, int, int x, int y, int, int h, int, int row, int, MenuItem* itm) {
    // Without an item the row number stands in for the look. The four stacked tiles are centred in
    // the row's height.
    Main::paintEdLook(grp, x + 2, y + (h - 4 * SIZE_TILE) / 2, itm ? itm->getCd() : row);
}

// 10300: the floor's encounter picker; 10510: the box's guard picker.
void paintMonsRow(JGraphics* grp, int cd, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const Editor* ed = model();
    if (!ed || !itm) return;
    const int no = itm->getCd();
    const Pal* p = ed->getPal(no);
    // The item's code is a monster number of the editor; one that finds no monster leaves the row
    // blank.
    if (!p) return;
    int col = JGraphics::BLACK;
    if (cd == 10300) {
        // Green is tested first and wins: a monster already among the floor's encounters stays
        // green even when isMonsItm holds for it.
        if (Main::floorPaint && Main::floorPaint->ariEne(no) >= 0)
            col = JGraphics::GREEN;
        else if (ed->isMonsItm(no))
            col = JGraphics::RED;
    } else {
        // The same order for the box, but isMonsEnc also turns the frame red here, which the
        // floor's picker does not test.
        if (Main::edItemPaint && Main::edItemPaint->ariEne(no) >= 0)
            col = JGraphics::GREEN;
        else if (ed->isMonsItm(no) || ed->isMonsEnc(no))
            col = JGraphics::RED;
    }
    Main::paintMons(grp, p->job, x + 2, y + 2, SIZE_MONS, SIZE_MONS, col);
    const int tx = x + SIZE_MONS + 6;
    const std::string lv = "LV" + str(p->getLv());
    grp->setColor(JGraphics::WHITE);
    // The name gets 66 pixels, or less when the level needs the room: with 84 pixels from tx to
    // the right margin and a level 30 wide, 84 - 30 - 4 = 50 remain.
    const int wName = std::min(W_NAME, x + w - Main::W_MOJI - tx - grp->stringWidth(lv) - 4);
    grp->drawString(Main::getLimitW(grp, p->getName(), wName), tx, y + 2);
    grp->drawStringRight(lv, tx, y + 2, x + w - Main::W_MOJI - tx);
    const bool known = p->job >= 0 && static_cast<size_t>(p->job) < Main::NM_JOB.size();
    Main::paintStringW(grp, known ? Main::NM_JOB[static_cast<size_t>(p->job)] : std::string(), w - 50, tx,
                       y + 2 + NY);
    // The elements start at tx, and move right by the width of the "+n" text and 4 pixels when
    // there is one.
    int zx = tx;
    const int zy = y + 2 + 2 * NY;
    if (p->plus > 0) {
        grp->setColor(JGraphics::WHITE);
        const std::string plus = "+" + str(p->plus);
        grp->drawString(plus, tx, zy);
        zx += grp->stringWidth(plus) + 4;
    }
    Main::paintZokus(grp, zx, zy, *p);
}

// 10400: the floor's item picker with counts; 10500: the boxes of a floor.
void paintItemRow(JGraphics* grp, int cd, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    if (!itm) return;
    const int no = itm->getCd();
    // The number is checked here because it indexes the names below; a bad one leaves the row
    // blank.
    if (no < 0 || static_cast<size_t>(no) >= Main::NM_ITM.size()) return;
    const int tx = x + 2 + SIZE_TILE + 2, right = x + w - Main::W_MOJI;
    Main::paintItmIcon(grp, x + 2, y + 2, no);
    grp->setColor(JGraphics::WHITE);
    Main::paintStringW(grp, Main::NM_ITM[static_cast<size_t>(no)], w - 57, tx, y + 2);
    grp->drawStringRight(str(Main::getBuyPrice(no)) + " G", tx, y + 2, right - tx);
    // The boxes of a floor need just the name and price; the line of counts belongs to the picker.
    if (cd != 10400) return;
    const Editor* ed = model();
    const int ty = y + 2 + NY, third = (right - tx) / 3;
    // Without a floor the count is 0, and the total below does the same without an editor.
    const int here = Main::floorPaint ? Main::floorPaint->getSuuItemKind(no) : 0;
    // Three columns, each text squeezed to its own with a gap before the next.
    grp->drawStringW(Game::getString("setti") + str(here), tx, ty, third - 4);
    grp->drawStringW(Game::getString("zenbu") + str(ed ? ed->getSuuItemKind(no) : 0), tx + third, ty,
                     third - 4);
    grp->drawStringRight(Game::getString("shoji") + str(Main::getItem(no)), tx + 2 * third, ty,
                         right - tx - 2 * third);
}

// ---- Shared-dungeon list ------------------------------------------------------------------------

const std::string& listVar(const std::string& key) {
    static const std::string none;
    auto it = ThreadNet::varDungList.find(key);
    return it == ThreadNet::varDungList.end() ? none : it->second;
}

// Holds no value when the text is not a whole number, which lets callers tell a real 0 from an
// unreadable field; numText turns the missing value into "?".
std::optional<int> listNum(const std::string& key) {
    return NetReply::toInt(listVar(key));
}

std::string numText(std::optional<int> v) {
    return v ? str(*v) : "?";
}

// Left text squeezed into half the row, right text right-aligned and squeezed when wider.
void line(JGraphics* grp, int tx, int ty, int tw, const std::string& left, const std::string& right,
          int colRight) {
    grp->setColor(JGraphics::WHITE);
    if (!left.empty()) Main::paintStringW(grp, left, tw / 2, tx, ty);
    if (right.empty()) return;
    grp->setColor(colRight);
    // With tw 200, a right text 120 wide starts at the middle and shrinks into 100 pixels; one 60
    // wide keeps its size and ends at the right edge. So the two texts do not overlap.
    if (grp->stringWidth(right) > tw / 2)
        Main::paintStringW(grp, right, tw / 2, tx + tw / 2, ty);
    else
        grp->drawStringRight(right, tx, ty, tw);
}

void paintDungRow(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    if (!itm) return;
    // The item's code is the suffix of the row's keys: code 3 reads "dungNm3", "suuFloor3" and so
    // on.
    const std::string i = str(itm->getCd());
    auto text = [&](const char* k) { return NetReply::cleanText(listVar(k + i), MAX_LEN_TEXT); };
    const int tx = x + Main::W_MOJI, tw = w - 2 * Main::W_MOJI;
    const auto suuItem = listNum("suuItem" + i);
    // A negative count is a sign, not an amount: it turns the boxes and both averages into "?". An
    // unreadable count is not hidden, so the averages are still looked up.
    const bool hidden = suuItem && *suuItem < 0;
    const std::string boxes = hidden ? "?" : numText(suuItem);
    int ty = y + 2;
    line(grp, tx, ty, tw, text("dungNm"), Game::getString("ed0", {numText(listNum("suuFloor" + i)), boxes}),
         JGraphics::WHITE);
    ty += NY;
    const std::string ene = hidden ? "?" : numText(listNum("avgEneSts" + i));
    const std::string box = hidden ? "?" : numText(listNum("avgItemSts" + i));
    // The comparison holds only for a count that was read and is 0; with no boxes there is no
    // average to show. A hidden or unreadable count keeps the label.
    line(grp, tx, ty, tw, Game::getString("ed1") + ene, suuItem == 0 ? "" : Game::getString("ed2") + box,
         JGraphics::WHITE);
    ty += NY;
    line(grp, tx, ty, tw, "by " + text("name"), text("date"), JGraphics::WHITE);
    ty += NY;
    const auto muzu = listNum("dungMuzu" + i);
    const std::string& own = listVar("hyouka" + i);
    // Needs a value of one's own and a "kari" field other than "1". The play count then turns from
    // yellow to gray.
    const bool played = !own.empty() && listVar("kari" + i) != "1";
    // The difficulty counts from 0 and is shown from 1, so a 0 from the server reads 1.
    line(grp, tx, ty, tw, Game::getString("meyasu") + (muzu ? str(*muzu + 1) : "?"),
         Game::getString("ed3") + numText(listNum("suuPlay" + i)),
         played ? JGraphics::GRAY : JGraphics::YELLOW);
    const auto suu = listNum("suuHyouka" + i);
    // Without votes the fifth line is left out, and avgHyouka below gets a count above 0.
    if (!suu || *suu <= 0) return;
    ty += NY;
    const auto kei = listNum("keiHyouka" + i);
    const auto mine = NetReply::toInt(own);
    // Stricter than played: one's own value must also read as 0 or more. A value of -1 can gray
    // the play count while the rating line stays yellow.
    const bool rated = mine && *mine >= 0;
    line(grp, tx, ty, tw, "",
         Game::getString("ed4") + (kei ? Main::avgHyouka(*kei, *suu) : "?") + " (" + str(*suu) + ")",
         rated ? JGraphics::GRAY : JGraphics::YELLOW);
}

void paintOrdRow(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    if (!itm) return;
    const int k = itm->getCd();
    // The code becomes an offset into values and flags below, so it is held to the entries of
    // DB_ORD first.
    if (k < 0 || k >= static_cast<int>(ThreadNet::DB_ORD.size())) return;
    const int rank = Main::getVal(128 + k);
    // Each sort key has a flag that picks between two name lists; a name missing from the list
    // gives an empty text.
    const std::string nm = Game::getStrAry(Main::getFlg(680 + k) ? "ednmord2" : "ednmord", k).value_or("");
    // Rank 0, shown as 1, stands out in white from the others in aqua.
    grp->setColor(rank == 0 ? JGraphics::WHITE : JGraphics::AQUA);
    const int tx = x + Main::W_MOJI;
    grp->drawString(str(rank + 1), tx, y + 2);
    grp->drawStringW(nm, tx + 20, y + 2, w - 20 - 2 * Main::W_MOJI);
}

}  // namespace

// Ratings count from 0, so 1 is added to the mean of kei over suu, which is rounded to two
// decimals. A sum of 7 over 3 votes gives 233 + 100 = 333, shown as "3.33". A count of 0 or less
// gives "?" and avoids the division.
std::string Main::avgHyouka(int kei, int suu) {
    if (suu <= 0) return "?";
    const double a = (std::round(static_cast<double>(kei) * 100.0 / suu) + 100.0) / 100.0;
    char buf[32];
    // Writes the shortest form with a point whatever the locale: a sum of 6 over 3 votes gives
    // "3", not "3.00".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, a);
    std::string out(buf, ec == std::errc() ? p : buf);
    // Four characters hold one digit, the point and two decimals; a mean of 12.34 would become
    // "12.3".
    return out.substr(0, 4);
}

// Stacks a ceiling tile, two wall tiles and a floor tile into a sample 64 pixels high. A look
// outside RND_CEIL draws nothing.
void Main::paintEdLook(JGraphics* grp, int x, int y, int pos) {
    if (!grp || pos < 0 || pos >= static_cast<int>(SceneField::RND_CEIL.size())) return;
    const size_t p = static_cast<size_t>(pos);
    // RND_WALL holds three entries for a look, and the middle one is taken: look 2 reads entry 7.
    const int wall = SceneField::RND_WALL[3 * p + 1];
    paintMas0(grp, x, y, 1, SceneField::RND_CEIL[p]);
    // With 16 tiles to a row, subtracting 16 picks the tile directly above on the sheet, so the
    // two wall tiles join as they do there.
    paintMas0(grp, x, y + SIZE_TILE, 0, wall - 16);
    paintMas0(grp, x, y + 2 * SIZE_TILE, 0, wall);
    paintMas0(grp, x, y + 3 * SIZE_TILE, 0, SceneField::RND_FLOOR[p] - 16);
}

// The two tables are separate, so 10300, 10400, 10500 and 10510 each name a pane in one and a row
// painter in the other. paintMonsRow and paintItemRow serve two codes and tell them apart by cd,
// so a further code for either would take its second branch.
void Main::registerEditPanels() {
    painters[10100] = paintDung;
    painters[10110] = paintCost;
    painters[10200] = paintFloor;
    painters[10300] = paintFloorMons;
    painters[10400] = paintFloorBoxes;
    painters[10500] = paintGuards;
    painters[10510] = paintGuards;
    painters[10900] = paintPlayMode;
    menuPainters[10210] = paintLookRow;
    menuPainters[10300] = paintMonsRow;
    menuPainters[10510] = paintMonsRow;
    menuPainters[10400] = paintItemRow;
    menuPainters[10500] = paintItemRow;
    menuPainters[10800] = paintDungRow;
    menuPainters[10850] = paintOrdRow;
}

}  // namespace orv
