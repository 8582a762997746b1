// The office's recommended fusions: every pair of what the player has (party, storage, monsters
// waiting at the office) that makes a job never had, grouped by that job, as a list to read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// The list shows six pairs to a page; the menu itself is sized to the whole list in procOss1.
constexpr int ROWS_OSS = 6;
constexpr int SIZE_FONT = 10, NY_OSS = 12;
// A row holds two halves. The left begins at 0 and is 108 wide, the right begins at 112, which
// leaves a gap of 4. Inside a half the text starts at 30 and the name may take 54, so 24 remain
// for the level at the right edge.
constexpr int SIZE_PIC = 24, W_NAME = 54, W_JOB = 80, X_HALF = 112, W_HALF = 108;
// Bits of a job the player has had: joined, made fresh, waiting at the office.
constexpr int BITS_HAD = Main::IS_ENE_PAL | Main::IS_ENE_KS | Main::IS_ENE_RES;

// Goes from job to monster row to level, for monsters waiting at the office, which have no Pal to
// ask.
int lvOfJob(int job) {
    return at(Main::ENE_INF, Main::job2eneinf(job), "enemy")[Main::IE_LV].asInt();
}

// Null for a waiting monster, a number out of range or an empty storage slot, so callers must test
// the result.
const Pal* palOf(const ThreadJob::OssJob& c) {
    if (c.asrt == ThreadJob::ASRT_PARTY)
        return c.no >= 0 && c.no < Main::SUU_PAL ? Main::getPal(c.no) : nullptr;
    if (c.asrt == ThreadJob::ASRT_AZK)
        return c.no >= 0 && c.no < Main::SUU_AZK ? Main::azks[static_cast<size_t>(c.no)].get() : nullptr;
    return nullptr;
}

// The rows of the fusion table as bits, so that a pair is matched by a few word operations.
using Bits = std::vector<uint64_t>;

void setBit(Bits& b, size_t i) {
    // Row 70 lands in word 1, bit 6. The vector must already have enough words, as nothing grows
    // here.
    b[i / 64] |= uint64_t{1} << (i % 64);
}

// The first row set in both, -1 when none.
int firstCommon(const Bits& a, const Bits& b) {
    // Words go upwards and the lowest set bit is taken, so the earliest row of the table wins when
    // several match. Both vectors must have the same number of words.
    for (size_t w = 0; w < a.size(); ++w) {
        const uint64_t both = a[w] & b[w];
        // The count of trailing zeros is undefined for 0, so the test has to come first.
        if (both) return static_cast<int>(w * 64 + static_cast<size_t>(__builtin_ctzll(both)));
    }
    return -1;
}

}  // namespace

// ---- Building the list -------------------------------------------------------------------------

void ThreadJob::readyOss() {
    // All three lists are emptied together because they refer to each other by index: rows to
    // groups and pairs, pairs to candidates.
    ossJobs.clear();
    aryOss.clear();
    ossRows.clear();
    // One candidate is kept per job. The order of the three loops decides which one: party first,
    // then storage, then the waiting monsters.
    std::vector<char> taken(Main::INF_JOB.size(), 0);
    auto add = [&taken](int job, int asrt, int no, int moto, int saki) {
        // This comes before the job is marked as taken, so a party member refused here leaves room
        // for one of the same job in storage.
        if (moto == -1) return;
        char& t = at(taken, job, "job");
        if (t) return;
        t = 1;
        ossJobs.push_back({job, asrt, no, moto, saki});
    };
    for (int no = 0; no < Main::SUU_PAL; ++no) {
        if (!Main::isPal(no)) continue;
        const Pal& p = *Main::getPal(no);
        add(p.job, ASRT_PARTY, no, getErrKsFromPal(p), getErrKsAitePal(p));
    }
    for (int no = 0; no < Main::SUU_AZK; ++no) {
        const Pal* p = Main::azks[static_cast<size_t>(no)].get();
        if (!p || !p->ari()) continue;
        add(p->job, ASRT_AZK, no, getErrKsFromPal(*p), getErrKsAitePal(*p));
    }
    for (int job : Main::zukan) {
        // Negative entries are skipped before they can be used as a job number.
        if (job < 0 || !Main::isEne(job, Main::IS_ENE_RES)) continue;
        const int lv = lvOfJob(job);
        add(job, ASRT_RES, -1, getErrKsFrom0(job, 0, lv), getErrKsAite0(job, 0, lv));
    }

    // Rounded up to whole words: 64 table rows need 1 word, 65 need 2.
    const size_t n = ossJobs.size(), words = (KEI_JOB.size() + 63) / 64;
    std::vector<Bits> asMoto(n, Bits(words, 0)), asAite(n, Bits(words, 0));
    for (size_t c = 0; c < n; ++c) {
        const int job = ossJobs[c].job;
        for (size_t r = 0; r < KEI_JOB.size(); ++r) {
            // A row with a negative result job gets no bits and therefore can never match.
            if (KEI_JOB[r].job < 0) continue;
            // Each candidate is checked against each row once here, so the pair loop below needs
            // no further calls of meets.
            if (meets(KEI_JOB[r].moto, job)) setBit(asMoto[c], r);
            if (meets(KEI_JOB[r].aite, job)) setBit(asAite[c], r);
        }
    }
    const bool debug = Main::isDebug();
    std::vector<int> groupOf(Main::INF_JOB.size(), -1);
    for (size_t a = 0; a < n; ++a) {
        // Both orders of a pair are tried, since the base and the partner are matched against
        // different columns of a row.
        for (size_t b = 0; b < n; ++b) {
            // A partner check of -9 bars the candidate as a partner only; it can still be the
            // base.
            if (a == b || ossJobs[b].saki == -9) continue;
            const int r = firstCommon(asMoto[a], asAite[b]);
            // Without a matching row the result falls back to the base's own job, which the next
            // test throws out. Past that test r is a valid row, and the lookup of the row's other
            // conditions relies on it.
            const int job = r >= 0 ? KEI_JOB[static_cast<size_t>(r)].job : ossJobs[a].job;
            if (job == ossJobs[a].job) continue;
            if (!debug && Main::isEne(job, BITS_HAD)) continue;
            int& g = at(groupOf, job, "job");
            if (g < 0) {
                // The group's index is taken before the push, so groups stand in the order their
                // jobs were first found.
                g = static_cast<int>(aryOss.size());
                aryOss.push_back({job, {}});
            }
            aryOss[static_cast<size_t>(g)].jobs.push_back(
                {static_cast<int>(a), static_cast<int>(b), KEI_JOB[static_cast<size_t>(r)].others});
        }
    }
    // Flattens the groups for the menu. Groups of 2 and 3 pairs give the rows (0,0), (0,1), (1,0),
    // (1,1), (1,2).
    for (size_t g = 0; g < aryOss.size(); ++g)
        for (size_t p = 0; p < aryOss[g].jobs.size(); ++p)
            ossRows.emplace_back(static_cast<int>(g), static_cast<int>(p));
}

// ---- Screens -----------------------------------------------------------------------------------

void ThreadJob::procOss() {
    readyOss();
    if (aryOss.empty()) {
        message(Game::getString("ederr13"), &ThreadJob::endBye);
        return;
    }
    NEXT(procOss0);
}

void ThreadJob::procOss0() {
    Main::clearBmpEneWork();
    for (const OssGroup& g : aryOss)
        for (const OssPair& p : g.jobs)
            for (int c : {p.moto, p.saki})
                Main::addWorkAndToTail(Main::getImgJob(ossJobs[static_cast<size_t>(c)].job));
    // The next step is set before the early return, so the list still opens when there is nothing
    // to load.
    NEXT(procOss1);
    if (Main::bmpEneWork.empty()) return;
    // The loader gets a pointer to the shared work list and empties it when done, so the list must
    // stay untouched until the join ends.
    auto load = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
    load->start();
    join(load);
}

void ThreadJob::procOss1() {
    SceneEvent::stopText();
    Main::spr->del();
    // A menu of its own, as long as the list: one result job alone can gather more pairs than a
    // pool menu holds.
    menuOss = std::make_unique<TaskMenuNormal>(static_cast<int>(ossRows.size()));
    menuOss->init();
    menuOss->setLayer(sprPal.get());
    // The item's code is its index in ossRows, which paintOss gets back as cd.
    for (size_t i = 0; i < ossRows.size(); ++i) menuOss->addItem(static_cast<int>(i));
    menuOss->setPageRow(ROWS_OSS);
    menuOss->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprPal->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuOssOn = true;
    NEXT(procOssStart);
}

void ThreadJob::procOssStart() {
    // Pushed on each round; procOss2 pops it on both of its paths, which keeps the softkey stack
    // level.
    Softkey::push(Game::getString("modoru"), std::nullopt);
    menuOss->startCd(CD_OSS);
    Bamen::setPause(true);
    wait();
    NEXT(procOss2);
}

void ThreadJob::procOss2() {
    // The list is only for reading: picking a row just starts it again, and only the back key or a
    // negative result leaves.
    if (Softkey::getResult() == 0 || menuOss->getResult() < 0) {
        menuOss->stop();
        menuOssOn = false;
        Softkey::pop();
        NEXT(endBye);
        return;
    }
    Softkey::pop();
    NEXT(procOssStart);
}

// ---- Rows --------------------------------------------------------------------------------------

void ThreadJob::paintOss(JGraphics* grp, int cd, int x, int y, int w, int) {
    if (cd < 0 || static_cast<size_t>(cd) >= ossRows.size()) {
        Main::log("<ThreadJob#paintOss> no row: cd=" + std::to_string(cd), true);
        return;
    }
    const auto [g, p] = ossRows[static_cast<size_t>(cd)];
    const OssPair& pair = aryOss[static_cast<size_t>(g)].jobs[static_cast<size_t>(p)];
    const OssJob& moto = ossJobs[static_cast<size_t>(pair.moto)];
    const OssJob& saki = ossJobs[static_cast<size_t>(pair.saki)];
    grp->setFontSize(SIZE_FONT);
    paintOss1(grp, moto, moto.moto, x, y);
    paintOss1(grp, saki, saki.saki, x + X_HALF, y);
    // The row's further conditions, null when it has none. A non-empty answer is drawn in red
    // under the pictures, centred over the whole row.
    const std::string lack = getErrKsOther(pair.opts.empty() ? nullptr : &pair.opts, "jbhdn4r");
    if (!lack.empty()) {
        grp->setColor(JGraphics::RED);
        grp->drawStringCenter(lack, x, y + 2 + SIZE_PIC, w);
    }
    grp->setFontSizeDefo();
}

// The check is the code readyOss stored for this side of the pair; -2 turns the level and its
// label red.
void ThreadJob::paintOss1(JGraphics* grp, const OssJob& c, int check, int x, int y) {
    Main::paintMons(grp, c.job, x + 2, y + 2, SIZE_PIC, SIZE_PIC, JGraphics::BLACK);
    const int tx = x + SIZE_PIC + 6;
    const Pal* pal = palOf(c);
    int lv = 0;
    if (c.asrt == ASRT_PARTY) {
        grp->setColor(JGraphics::WHITE);
        grp->drawString(Main::getLimitW(grp, pal ? pal->getName() : std::string(), W_NAME), tx, y + 2);
    } else {
        grp->setColor(JGraphics::YELLOW);
        grp->drawStringW(Game::getString(c.asrt == ASRT_AZK ? "azkrj" : "kyktkc"), tx, y + 2, W_NAME);
    }
    if (c.asrt == ASRT_RES)
        lv = lvOfJob(c.job);
    else if (pal)
        lv = pal->getLv();
    const bool short_ = check == -2;
    const std::string lvs = std::to_string(lv);
    const int right = x + W_HALF;
    // Placed from the right edge backwards: at x = 0, digits 12 wide start at 96 and the label
    // ends there.
    const int lvx = right - grp->stringWidth(lvs);
    grp->setColor(short_ ? JGraphics::RED : JGraphics::YELLOW);
    grp->drawString(lvs, lvx, y + 2);
    grp->setColor(short_ ? JGraphics::RED : JGraphics::GRAY);
    grp->drawString("LV", lvx - grp->stringWidth("LV"), y + 2);
    std::string line = at(Main::NM_JOB, c.job, "job");
    if (pal && pal->plus > 0) line += "+" + std::to_string(pal->plus);
    grp->setColor(JGraphics::YELLOW);
    grp->drawStringW(line, tx, y + 2 + NY_OSS, W_JOB);
}

}  // namespace orv
