// Contact sheets for a person to look over: every monster with its code, and every other sheet.
#include <algorithm>
#include <string>

#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

const Color BACK = rgb(52, 56, 64), LABEL = rgb(230, 230, 230);

// Fills the pen's area with 8-pixel squares in two greys, so see-through parts of the art stand
// out.
void checker(Pen p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.set(x, y, ((x / 8 + y / 8) % 2) ? rgb(92, 96, 104) : rgb(80, 84, 92));
}

// Both contact sheets rely on this one test, so a picture lands on exactly one of them.
bool isMonster(const std::string& path) {
    return path.find("/ene/") != std::string::npos;
}

}  // namespace

plat::Bitmap contactMonsters(const Pictures& all) {
    const int cols = 16, cw = 96, ch = 100;
    std::vector<const Picture*> mons;
    for (const auto& p : all)
        if (isMonster(p.path)) mons.push_back(&p);
    // Rounds up: 17 monsters give (17 + 15) / 16 = 2 rows. With none, the height below still
    // covers one row.
    const int rows = int((mons.size() + cols - 1) / cols);
    plat::Bitmap sheet(cols * cw, std::max(1, rows) * ch, BACK);
    for (size_t i = 0; i < mons.size(); ++i) {
        int x = int(i % cols) * cw, y = int(i / cols) * ch;
        const plat::Bitmap& m = mons[i]->bmp;
        Pen cell(sheet, x + 2, y + 2, cw - 4, ch - 14);
        checker(cell);
        // Centres the art across the cell and stands it on the cell's floor: a 48 by 48 picture
        // goes to x + 24, y + 40 and ends at y + 88, just above the label.
        int mx = x + 2 + (cw - 4 - m.width()) / 2, my = y + 2 + (ch - 14 - m.height());
        blitOver(sheet, mx, my, m, 0, 0, m.width(), m.height());
        // Label: picture group and code.
        std::string code = mons[i]->path.substr(mons[i]->path.rfind("mon_") + 4);
        // Drops a four-character file ending. The path must contain "mon_" and end that way for
        // the code to come out right.
        code = code.substr(0, code.size() - 4);
        std::string label = std::to_string(i) + " " + code;
        Pen(sheet).text(x + 4, y + ch - 10, label, LABEL);
    }
    return sheet;
}

plat::Bitmap contactSheets(const Pictures& all) {
    // Shelf packing in a fixed width, in list order, so the layout never changes between runs.
    const int width = 1280, gap = 6, labelH = 10;
    // Positions are collected first because the sheet's height is known only once the last shelf
    // is filled. The pointers refer into the caller's list.
    struct Place {
        const Picture* p;
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, shelf = 0;
    for (const auto& p : all) {
        if (isMonster(p.path)) continue;
        // A narrow picture still reserves room for its label, so neighbouring names don't overlap.
        int w = std::max(p.bmp.width(), Pen::textWidth(p.path.substr(DIR_IMG.size())) + 2),
            h = p.bmp.height() + labelH;
        // All three assignments belong to the if: return to the left edge, step below the tallest
        // item of the finished shelf, and start measuring anew.
        if (x + w + gap > width) x = gap, y += shelf + gap, shelf = 0;
        places.push_back({&p, x, y});
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    plat::Bitmap sheet(width, y + shelf + gap, BACK);
    for (const auto& pl : places) {
        Pen(sheet).text(pl.x, pl.y, pl.p->path.substr(DIR_IMG.size()), LABEL);
        checker(Pen(sheet, pl.x, pl.y + labelH, pl.p->bmp.width(), pl.p->bmp.height()));
        blitOver(sheet, pl.x, pl.y + labelH, pl.p->bmp, 0, 0, pl.p->bmp.width(), pl.p->bmp.height());
    }
    return sheet;
}

}  // namespace orv::mkart
