// Small pictures for rows and panels: the player character, a monster cut to a box, the bestiary
// line, a job's areas and magic, and single map tiles.
#include <vector>

#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"

namespace orv {

namespace {

// Cuts small pictures and short texts out of shared tables and draws them at a given spot. Callers
// pass a character kind, job number or tile index, and the code turns it into a source rectangle
// on a sheet or a row in a table. Numbers outside their table are refused, in places with a log
// entry, so a bad number costs a missing picture and not a bad read. Nothing is stored between
// calls, but the colour set on the graphics object stays set after a painter returns.
constexpr int W_BLOCK_CHR = 72;
constexpr int H_BLOCK_CHR = 128;
constexpr int SIZE_MAS = 16;

// Logs the refused number with the caller's name from who, so a missing picture can be traced to
// its painter.
bool okJobNo(int job, const char* who) {
    if (job >= 0 && static_cast<size_t>(job) < Main::INF_JOB.size()) return true;
    Main::log(std::string("<Main#") + who + "> no job: job=" + std::to_string(job), true);
    return false;
}

// The image offsets of an enemy row: two entries, or three of which the last two count.
bool imgOfs(const Row& row, int& ox, int& oy) {
    if (row.size() <= static_cast<size_t>(Main::IE_IMG_OFS)) return false;
    const Cell& c = row[Main::IE_IMG_OFS];
    if (c.type() != Cell::Type::List || c.size() < 2) return false;
    // Three entries {a, b, c} give b and c; two entries {a, b} give both.
    const size_t a = c.size() >= 3 ? 1 : 0;
    ox = c[a];
    oy = c[a + 1];
    return true;
}

}  // namespace

void Main::paintChr(JGraphics* grp, int kind, int x, int y) {
    if (!grp) return;
    if (kind < 0 || kind >= SUU_CHR_KIND) {
        log("<Main#paintChr> no character: kind=" + std::to_string(kind), true);
        return;
    }
    // A sheet holds eight characters, four across and two down. Kind 13 is on sheet 1 as character
    // 5: column 1 of the lower row, so its block starts at (72, 128).
    const int i = kind % 8;
    const int bx = (i % 4) * W_BLOCK_CHR, by = i < 4 ? 0 : H_BLOCK_CHR;
    // The standing frame (column 1) facing down (row 2).
    grp->drawImageRange(getBitmapData(CHR_SELECT[static_cast<size_t>(kind / 8)]), x, y, bx + WCHR,
                        by + 2 * HCHR, WCHR, HCHR);
}

// Shows the middle of the picture through a w by h box. A colWaku of -1 leaves out the frame; with
// an empty ENE_INF the frame is drawn without a picture.
void Main::paintMons(JGraphics* grp, int kind, int x, int y, int w, int h, int colWaku) {
    if (!grp || !okJobNo(kind, "paintMons")) return;
    if (!ENE_INF.empty()) {
        const Row& row = ENE_INF[static_cast<size_t>(job2eneinf(kind))];
        const plat::Bitmap* pic = getMonsBitmapData(row[IE_IMG]);
        // Arithmetic shifts: negative when the picture is smaller than the box.
        int ox = (getMonsBDW(pic) - w) >> 1, oy = (getMonsBDH(pic) - h) >> 1;
        int dx = 0, dy = 0;
        if (imgOfs(row, dx, dy)) {
            // The row's shift applies per axis, and only where the picture is larger than the box.
            // A 64-pixel picture in a 48-pixel box starts at 8 plus dx; a 32-pixel one starts at
            // -8 and stays centred.
            if (ox > 0) ox += dx;
            if (oy > 0) oy += dy;
        }
        grp->drawImageRange(pic, x, y, ox, oy, w, h);
    }
    if (colWaku != -1) {
        grp->setColor(colWaku);
        grp->drawRect(x, y, w - 1, h - 1);
    }
}

// The number no counts from 0 and is shown from 1, while ene is the index for the name and the
// flags.
void Main::paintZukanNm(JGraphics* grp, int no, int ene, int x, int y, int w, bool isStarLeft, bool isNmOk) {
    if (!grp) return;
    const bool hasJob = ene >= 0 && static_cast<size_t>(ene) < NM_JOB.size();
    const int bits =
        hasJob && static_cast<size_t>(ene) < isEncEne.size() ? isEncEne[static_cast<size_t>(ene)] : 0;
    const bool met = bits != 0;
    constexpr int W_NO = 24;
    grp->setColor(met ? JGraphics::GREEN : JGraphics::AQUA);
    grp->drawStringRight(std::to_string(no + 1) + ":", x, y, W_NO);
    const int col = met ? JGraphics::WHITE : JGraphics::AQUA;
    grp->setColor(col);
    const bool joined = (bits & IS_ENE_PAL) != 0;
    const std::string mark = joined ? Game::getString("marksumi") : "";
    // A mark at the right end takes its width and a gap from the name. With w 150 and a mark 12
    // wide, the name gets 150 - 24 - 2 - 14 = 110 pixels.
    const int wMark = joined && !isStarLeft ? grp->stringWidth(mark) + 2 : 0;
    const std::string nm =
        hasJob && (met || isNmOk) ? NM_JOB[static_cast<size_t>(ene)] : Game::getString("hatena5");
    grp->drawStringW(nm, x + W_NO + 2, y, w - W_NO - 2 - wMark);
    if (!joined) return;
    if (isStarLeft)
        grp->drawStringRight(mark, x, y + NY_LINE, W_NO);
    else
        grp->drawStringRight(mark, x, y, w);
}

// Gives an empty text when the job is out of range or has no list of areas.
std::string Main::getStrMonsArea(int job) {
    if (job < 0 || static_cast<size_t>(job) >= CHG_JOB.size()) return "";
    const Row& row = CHG_JOB[static_cast<size_t>(job)];
    if (row.size() <= static_cast<size_t>(CJ_AREAS) || row[CJ_AREAS].type() != Cell::Type::List) return "";
    std::string out;
    for (int m : row[CJ_AREAS].ints()) {
        if (!out.empty()) out += ", ";
        if (m == 0)
            out += Game::getString("field");
        else if (m > 0 && static_cast<size_t>(m) < MAP_INF.size()) {
            const Row& map = MAP_INF[static_cast<size_t>(m)];
            if (map.size() > static_cast<size_t>(MI_NAME) && map[MI_NAME].type() == Cell::Type::Text)
                out += map[MI_NAME].str();
        }
    }
    return out;
}

// Returns the y below the last text line, so the caller can go on from there; three lines from y
// give y + 3 * NY_LINE.
int Main::paintMonsMagic(JGraphics* grp, int job, int x, int y, int w) {
    if (!grp) return y;
    const std::string label = Game::getString("magic");
    grp->drawString(label, x, y);
    const int tx = x + grp->stringWidth(label);
    const int lines = paintTextCR(grp, tx, y, w - tx, NY_LINE, getMgcNmsByJob(job, 0, 6));
    return y + NY_LINE * lines;
}

// Tiles lie 16 to a row: index 37 is column 5 of row 2, cut from (80, 32). A negative index draws
// nothing, which paintEdLook can reach when it subtracts a row.
void Main::paintMas0(JGraphics* grp, int x, int y, int ixBmp, int ix) {
    if (!grp || ix < 0) return;
    grp->drawImageRange(getBitmapData(ixBmp), x, y, (ix % 16) * SIZE_MAS, (ix / 16) * SIZE_MAS, SIZE_MAS,
                        SIZE_MAS);
}

}  // namespace orv
