// Text-entry panels: the frames, titles and guidance lines around the platform's text box, the
// player box of the new-game setup, and the cells of the character grid.
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/ThreadName.h"
#include "task/MenuItem.h"

namespace orv {

namespace {

// Draws the windows around text entry, the player's name box and the character cells, and enters
// them in Main's painter tables under panel numbers. The entry panels differ only in the strings
// they pass to paintEntry, which lays out frame, title, instruction and guidance. Names, numbers
// and titles are read from shared fields at paint time, so a screen must set them before its panel
// is drawn.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;

// The title and the instruction above the box; the guidance lines below it at a fixed screen height.
void paintEntry(JGraphics* grp, int x, int y, int w, int h, const std::string& title,
                const std::string& keyEnter, const std::vector<std::string>& lines) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(title, tx, y + IN_Y, tw);
    grp->setColor(JGraphics::YELLOW);
    Main::paintStringW(grp, Game::getString(keyEnter), tw, tx, y + IN_Y + NY);
    grp->setColor(JGraphics::WHITE);
    int ly = Main::Y_INPUT_GUIDE;
    for (const std::string& t : lines) {
        grp->drawStringW(t, tx, ly, tw);
        ly += NY;
    }
}

void paintNameEntry(JGraphics* grp, int x, int y, int w, int h) {
    // The title comes from ThreadName::msg on each paint, and noItmPaint is here a number put into
    // the first guidance line, not an item.
    paintEntry(grp, x, y, w, h, ThreadName::msg, "putenter",
               {Game::getString("nmca0", {Main::noItmPaint}), Game::getString("nmca1"),
                Game::getString("nmca2"), Game::getString("nmca3")});
}

void paintCodeEntry(JGraphics* grp, int x, int y, int w, int h) {
    paintEntry(grp, x, y, w, h, Game::getString("putpw"), "putenter",
               {Game::getString("pwca0"), Game::getString("pwca1")});
}

void paintCodeShown(JGraphics* grp, int x, int y, int w, int h) {
    paintEntry(grp, x, y, w, h, Game::getString("pw"), "putenter2",
               {Game::getString("pwca2"), Game::getString("pwca3"), Game::getString("pwca4")});
}

void paintPlayerBox(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    int tx = x + IN_X;
    // A negative playerChr means no picture, and the text then starts at the left inset.
    if (Main::playerChr >= 0) {
        Main::paintChr(grp, Main::playerChr, tx, y + (h - Main::HCHR) / 2);
        tx += Main::WCHR + 4;
    }
    // Measured from the moved tx, so the text loses WCHR + 4 pixels of width beside a picture and
    // still ends at the right inset.
    const int tw = x + w - IN_X - tx;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Game::getString("nmsjk"), tx, y + IN_Y, tw);
    grp->setColor(JGraphics::YELLOW);
    grp->drawStringW(Main::playerNm, tx, y + IN_Y + NY, tw);
}

void paintHero(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    // A cell without an item stays blank; otherwise getCd gives the character number to draw.
    if (!itm) return;
    Main::paintChr(grp, itm->getCd(), x + (w - Main::WCHR) / 2, y + (h - Main::HCHR) / 2);
}

}  // namespace

void Main::registerInputPanels() {
    painters[12000] = paintNameEntry;
    painters[12010] = paintCodeEntry;
    painters[12012] = paintCodeShown;
    painters[12100] = paintPlayerBox;
    menuPainters[12100] = paintHero;
}

}  // namespace orv
