/*
 * Puts the registry in Main into a known starting state and builds companions and ailment rows for
 * it. loadPlayState() comes before joinPal(), because it resets the play state that joinPal()
 * changes.
 */
#include "support/PlayState.h"

#include <stdexcept>

#include "Main.h"
#include "Pal.h"
#include "support/SampleData.h"

namespace orv::test {

void loadPlayState(const std::string& lang) {
    if (!loadSampleData(lang)) throw std::runtime_error("the sample data has not been built");
    // Sized from INF_JOB, so the tables must be loaded by now; with no jobs there would be no
    // growth lists.
    Main::GROW_JOB.assign(Main::INF_JOB.size(), {});
    for (auto& g : Main::GROW_JOB)
        for (int k = 0; k < 100; ++k) g.push_back(10 * k * k);
    Main::makePlayState();
    Main::initReki();
    Main::easyHard = 0;
    Main::vals.assign(160, 0);
    Main::numVerSave = 2.45;
}

Pal& joinPal(int slot, int job, int lv, int plus) {
    Pal& p = *Main::getPal(slot);
    p.init(job, "P" + std::to_string(slot), true);
    p.setLv(lv);
    p.plus = plus;
    Main::setPal(slot, true, true);
    return p;
}

Row sickRow(int time, int prio, int field, std::vector<int> dmgs) {
    return Row{
        Cell::num(field), Cell::num(0), Cell::num(0), Cell::num(time),
        Cell::num(0),     Cell::num(0), Cell::num(0), dmgs.empty() ? Cell() : Cell::list(std::move(dmgs)),
        Cell::num(prio),  Cell::num(0)};
}

}  // namespace orv::test
