// The panel painter's code lists, its range dispatch and the small shared panels (gold box and
// companion count box).
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"

namespace orv {

// clang-format off
const std::vector<int> Main::PAINT_CODES{
    1000, 2000, 2900, 2910, 3000, 3005, 3020, 3030, 3040, 3050, 3150, 3152, 3250, 3252, 4000, 4050,
    4100, 4105, 5000, 5005, 5010, 5030, 5040, 5050, 6000, 6002, 6003, 6004, 6010, 6020, 6100, 7000,
    7500, 7501, 7700, 7707, 7770, 7777, 8510, 8600, 8610, 9000, 9100, 9120, 10100, 10110, 10200, 10300,
    10400, 10500, 10510, 10900, 12000, 12010, 12012, 12100, 12300};
// A code can be here and in PAINT_CODES with different meanings: 10300 is a whole panel in
// painters and a list row in menuPainters.
const std::vector<int> Main::MENU_CODES{
    1000, 1005, 1010, 1012, 1013, 1014, 1019, 1020, 1022, 1030, 1050, 1300, 1400, 3000, 3010, 3100,
    3150, 3200, 4000, 4100, 4200, 5000, 5005, 7100, 7500, 8000, 8500, 8510, 8530, 9100, 10110, 10210,
    10300, 10400, 10500, 10510, 10800, 10850, 10900, 12100, 12300};
// Each code here is also in MENU_CODES, and the codes run in rising order.
const std::vector<int> Main::HOOK_CODES{
    1005, 1012, 1013, 1014, 1050, 1300, 1400, 3000, 3010, 3100, 3150, 3200, 4000, 4100, 4200, 5000,
    5005, 7100, 8510, 10110, 10500, 10900};
// clang-format on

namespace {

constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;

// Makes no null check of its own, because paintSprite returns on a null grp before it dispatches.
void paintGold(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    grp->setColor(JGraphics::WHITE);
    grp->drawString(Game::getString("shojig"), x + IN_X, y + IN_Y);
    grp->setColor(JGraphics::YELLOW);
    grp->drawStringRight(std::to_string(Main::getGold()) + " G", x + IN_X, y + IN_Y + Main::NY_LINE,
                         w - 2 * IN_X);
}

void paintPalCount(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    grp->setColor(JGraphics::WHITE);
    grp->drawString(Game::getStrAry("menus", 2).value_or(""), x + IN_X, y + IN_Y);
    const int n = Main::getSuuPal();
    // The count turns red once the party is full, and yellow below that.
    grp->setColor(n >= Main::SUU_PAL ? JGraphics::RED : JGraphics::YELLOW);
    grp->drawStringRight(std::to_string(n) + " / " + std::to_string(Main::SUU_PAL), x + IN_X,
                         y + IN_Y + Main::NY_LINE, w - 2 * IN_X);
}

}  // namespace

// Codes from 1100 to 1299 carry a page number in their last two digits: 1203 asks for status page
// 3 with the last argument true. The ranges are tested before the table, so a painter registered
// under such a code would not run here.
void Main::paintSprite(JGraphics* grp, int x, int y, int w, int h, int cd) {
    if (!grp) return;
    if (cd >= 1100 && cd < 1200) {
        paintStsPage(grp, x, y, w, h, cd - 1100, false);
        return;
    }
    if (cd >= 1200 && cd < 1300) {
        paintStsPage(grp, x, y, w, h, cd - 1200, true);
        return;
    }
    // A lookup with find leaves an unknown code undrawn; operator[] would add an empty function,
    // and calling that throws.
    auto it = painters.find(cd);
    if (it != painters.end()) it->second(grp, x, y, w, h);
}

// Has to run before the table-driven panels can appear. Registration is plain assignment, so a
// later one under the same code replaces the earlier.
void Main::registerPanels() {
    painters[2900] = paintGold;
    painters[2910] = paintPalCount;
    // The magic management's left column keeps what was drawn there.
    painters[5050] = [](JGraphics*, int, int, int, int) {};
    registerPalPanels();
    registerItemPanels();
    registerInputPanels();
    registerRecordPanels();
    registerJobPanels();
    registerMapPanels();
    registerEditPanels();
    registerVsPanels();
}

}  // namespace orv
