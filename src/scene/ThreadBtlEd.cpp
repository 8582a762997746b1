/*
 * Builds a battle whose enemies come from companion records instead of the enemy table. init lets
 * initEnesEd turn the result of candidates into enemy battlers, then runs the remaining set-up
 * steps. The overrides below answer the base thread's questions about experience, shown names,
 * repeats, skipping and defeat, mostly from Main::editor, which may be null and is tested before
 * use. Their effect on a battle also runs through inherited fields such as isRec, which the base
 * code reads when an enemy falls.
 */
#include "scene/ThreadBtlEd.h"

#include <vector>

#include "Battler.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

namespace orv {

namespace {

constexpr int VAL_FLOOR = 151;
constexpr int MODE_RATED = 3, MODE_REPLAY = 4;
constexpr int TEST_KEEP = 1, TEST_SKIP = 2;

void trace(const std::string& text) {
    Main::log("<ThreadBtlEd#initEnes> " + text);
}

// The roster companions a battle of this type draws from, in their order.
std::vector<const Pal*> candidates(int type) {
    std::vector<const Pal*> out;
    if (type < 0) {
        for (const Pal* p : Main::edEnes)
            if (p) out.push_back(p);
        return out;
    }
    // Dereferences the editor without a test: initEnesEd has already returned when there is none.
    const Editor& ed = *Main::editor;
    const int f = Main::getVal(VAL_FLOOR);
    const Floor* floor = f >= 0 && f < ed.getSuuFloor() ? ed.getFloor(f) : nullptr;
    if (!floor || type >= floor->getSuuItem()) {
        trace("no box " + std::to_string(type) + " on floor " + std::to_string(f));
        return out;
    }
    const EdItem& box = floor->getItem(type);
    for (int i = 0; i < box.getSuuEne(); ++i) {
        const int no = box.getEne(i);
        // A bad roster index drops only this guard; the others still join.
        if (no < 0 || no >= ed.getSuuPal()) {
            trace("guard " + std::to_string(i) + ": roster index " + std::to_string(no) + " past the roster");
            continue;
        }
        if (const Pal* p = ed.getPal(no)) out.push_back(p);
    }
    return out;
}

}  // namespace

void ThreadBtlEd::init(int type, int back, bool esc) {
    init0(back, esc);
    initEnesEd(type);
    initGrps();
    Battler::readyTimer();
}

void ThreadBtlEd::initEnesEd(int type) {
    // With isRec off, dieBtl neither looks the enemy up in the enemy table nor records the defeat.
    isRec = false;
    noBgm = type >= 0 ? 4 : 3;
    expKeiEne = 0;
    if (!Main::editor) {
        trace("no dungeon");
        return;
    }
    int size = 0, ix = 0;
    for (const Pal* p : candidates(type)) {
        const int s = at(Main::INF_JOB, p->job, "job")[Main::IJ_SIZE].asInt();
        // Too large for what is left: passed over, a smaller one may still join.
        if (size + s > Main::MAX_SIZE) continue;
        // ix grows only for companions that join, so the filled slots have no gaps. With 1 unit of
        // size left, a companion of size 2 is skipped and a later one of size 1 is still taken.
        size += s;
        Battler& b = Battler::setEneEd(*p, 1, ix);
        // dieBtl adds these two values to the battle's totals when the enemy falls.
        b.exp = p->getStsKei();
        b.gold = 0;
        Main::addLog("ed" + std::to_string(ix) + "_" + std::to_string(p->job));
        if (++ix >= Main::SUU_PARTY) break;
    }
}

bool ThreadBtlEd::isExp() {
    if (!Main::editor) return false;
    const Editor& ed = *Main::editor;
    // The author's ID is compared with the player's two ID parts joined as text, so "ab" and 12
    // match "ab12".
    if (ed.getID() == Main::playerID0 + std::to_string(Main::playerID1)) return false;
    return ed.getMode() != MODE_RATED && ed.getMode() != MODE_REPLAY;
}

std::string ThreadBtlEd::getViewNm(const Battler& ene) {
    std::string s = ene.nm;
    if (!ene.palEd) return s;
    // Level 12 with plus 3 appends " \C[15]LV12\C[14]\C[6](+3)\C[14]" to the name; code 14 is set
    // again after each part so that later text does not inherit the part's code.
    s += " \\C[15]LV" + std::to_string(ene.palEd->lv) + "\\C[14]";
    if (ene.palEd->plus > 0) s += "\\C[6](+" + std::to_string(ene.palEd->plus) + ")\\C[14]";
    return s;
}

int ThreadBtlEd::getRepBySize(const Battler& act) {
    if (!act.infJob) return 0;
    // Size 3 gives 2 and size 1 gives 0; a missing size counts as 0 and is clamped to 0.
    return std::max(0, act.infJob->numOr0(Main::IJ_SIZE) - 1);
}

bool ThreadBtlEd::isSkip() {
    return Main::editor && Main::editor->modeTest == TEST_SKIP;
}

int ThreadBtlEd::gameover(int r) {
    if (r != 1 || Main::getFlg(FLG_NO_GAMEOVER)) return -1;
    if (!Main::editor || Main::editor->modeTest != TEST_KEEP) {
        // Read before changeMap, which can replace the controlled character; the old pointer is
        // only compared afterwards.
        TaskChar* before = SceneField::chrControl;
        Main::nowPosX = SceneField::ED_BACK_X;
        Main::nowPosY = SceneField::ED_BACK_Y;
        Main::mukiControl = 2;
        SceneField::changeMap(SceneField::ED_BACK_NO);
        // The box's event characters stayed behind on the floor.
        TaskChar* after = SceneField::chrControl;
        // An event reference to the controlled character moves to its successor; any other is
        // cleared, because it belonged to the map just left.
        Main::eveChr = before && Main::eveChr == before ? after : nullptr;
        Main::eveAite = before && Main::eveAite == before ? after : nullptr;
    }
    // Refills only the first battling companion in palSort order, so the party does not walk on
    // with everyone down. This also applies when the test mode keeps the party on the floor.
    for (int no : Main::palSort) {
        if (no < 0 || no >= Main::SUU_PAL || !Main::isPal(no) || !Main::getPal(no)->flgBtl) continue;
        Pal& p = *Main::getPal(no);
        p.setHp(p.getSts(Main::STS_MHP));
        break;
    }
    return -1;
}

}  // namespace orv
