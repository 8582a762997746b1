// The pickers' rules: what a box may hold, where, and which monster may fight where. Each choice is
// tested in a fixed order and the first failed test names the message the player sees.
#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "scene/ThreadEdit.h"

namespace orv {
namespace {

// Items the field reserves for itself never go in a box.
constexpr int NO_ITM_KEEP0 = 241, NO_ITM_KEEP1 = 244;
// Boxes of one kind are limited to one in a dungeon, except these.
constexpr int KIND_MANY = 3;
constexpr int SUU_LIST_OFFER = 6;

int sizeOf(const Pal& p) {
    return at(Main::INF_JOB, p.job, "job")[Main::IJ_SIZE].asInt();
}

}  // namespace

std::string ThreadEdit::Refusal::text() const {
    return arg >= 0 ? Game::getString(key, {arg}) : Game::getString(key);
}

std::vector<int> ThreadEdit::getOfferItems() {
    std::vector<int> out;
    for (int k = 0; k < SUU_LIST_OFFER; ++k)
        for (const Main::ItmSort& r : Main::aryItmSort[static_cast<size_t>(k)]) {
            const int no = r.no;
            if (no >= NO_ITM_KEEP0 && no <= NO_ITM_KEEP1) continue;
            if (Main::getItmCol(no, Main::II_PRICE) <= 0 || !Main::ariItem(no) || Main::getItem(no) < 1)
                continue;
            out.push_back(no);
        }
    return out;
}

int ThreadEdit::getNeedFloor(int no) {
    return std::min(SUU_MAX_FLOOR, 1 + Main::getBuyPrice(no) / NEED_FLR_PRICE);
}

ThreadEdit::Refusal ThreadEdit::pickEnc(Editor& ed, Floor& f, int no) {
    if (const int k = f.ariEne(no); k >= 0) {
        f.delEne(k);
        return {};
    }
    const Pal* p = ed.getPal(no);
    if (!p) return {};
    if (p->isBugSekaiju()) return {"ederr0"};
    if (ed.isMonsItm(no)) return {"ederr1"};
    if (f.getSuuEne() >= SUU_MAX_ENE_ENC) return {"ederr2"};
    f.addEne(no);
    return {};
}

ThreadEdit::Refusal ThreadEdit::pickBox(Editor& ed, int ixF, int no) {
    Floor* f = ed.getFloor(ixF);
    if (!f) throw GameError("no floor " + std::to_string(ixF));
    if (ed.getSuuItem() >= SUU_MAX_ITM_ALL) return {"ederr4", SUU_MAX_ITM_ALL};
    if (f->getSuuItem() >= SUU_MAX_ITM_FLR) return {"ederr5"};
    if (ed.getSuuItemKind(no) >= Main::getItem(no)) return {"ederr6"};
    const int kind = Main::getItmCol(no, Main::II_KIND);
    if (kind != KIND_MANY && ed.isKindItm(kind)) return {"ederr7"};
    if (const int n = getNeedFloor(no); ixF + 1 < n) return {"ederr8", n};
    f->addItem(EdItem(no));
    return {};
}

ThreadEdit::Refusal ThreadEdit::pickGuard(Editor& ed, EdItem& box, int no) {
    if (const int k = box.ariEne(no); k >= 0) {
        box.delEne(k);
        return {};
    }
    const Pal* p = ed.getPal(no);
    if (!p) return {};
    if (p->isBugSekaiju()) return {"ederr0"};
    if (ed.isMonsEnc(no) || ed.isMonsItm(no)) return {"ederr10"};
    if (ed.getSizeEnes(box) + sizeOf(*p) > Main::MAX_SIZE) return {"ederr11"};
    if (box.getSuuEne() >= Main::SUU_PARTY) return {"ederr11"};
    box.addEne(no);
    return {};
}

}  // namespace orv
