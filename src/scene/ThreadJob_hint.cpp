// Fusion hints: the texts that say which pairs make a job, built from the fusion table.
#include <algorithm>
#include <string>
#include <vector>

#include "Game.h"
#include "Main.h"
#include "scene/ThreadJob.h"

namespace orv {
namespace {

constexpr int COL_SUBJECT = 15, COL_MOTO = 6, COL_AITE = 10, COL_NORMAL = 14;
// The remark after lineage 10 with element 0 names this job.
constexpr int KEI_REMARK = 10, ZOKU_REMARK = 0, JOB_REMARK = 28;
// The lineage view also offers this job as a source of that one.
constexpr int JOB_EXTRA_TO = 123, JOB_EXTRA = 28;

// Builds a colour code of the message text: 15 gives \C[15].
std::string colOn(int col) {
    return "\\C[" + std::to_string(col) + "]";
}

// Colours do not nest: this switches to the normal colour, whatever was set before. The string is
// built once and then shared.
const std::string& colOff() {
    static const std::string s = colOn(COL_NORMAL);
    return s;
}

// Numbers outside the list, negative ones included, give an empty name.
std::string nameOf(const std::vector<std::string>& names, int n) {
    return n >= 0 && static_cast<size_t>(n) < names.size() ? names[static_cast<size_t>(n)] : std::string();
}

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += sep;
        out += parts[i];
    }
    return out;
}

// A row whose source is the one-job list of its own result keeps the job rather than making it.
bool keeps(const ThreadJob::KsRow& r) {
    return r.moto.jobs.size() == 1 && r.moto.jobs.front() == r.job;
}

// The test shared by the hint text, the trace line and the source list, so that they agree on
// which rows count.
bool makes(const ThreadJob::KsRow& r, int job) {
    return r.job == job && !keeps(r);
}

// A negative colour leaves out both colour codes. The number is the bestiary position counted from
// one: with colour 6 and position 11 the text is \C[6]12. then the name, then \C[14]. Without
// "all", a job that isEne() does not report shows the hatena5 text in place of its name.
std::string nmJob(int job, int col, bool all, bool numbers) {
    std::string s;
    if (col >= 0) s += colOn(col);
    if (numbers) s += std::to_string(Main::getNoZkn(job) + 1) + ".";
    s += all || Main::isEne(job, 0xFF) ? nameOf(Main::NM_JOB, job) : Game::getString("hatena5");
    if (col >= 0) s += colOff();
    return s;
}

// Items have no "all names" switch: the name shows only if ariItem() says so, even where job names
// are given in full.
std::string nmItm(int itm, int col) {
    return colOn(col) + (Main::ariItem(itm) ? nameOf(Main::NM_ITM, itm) : Game::getString("hatena5")) +
           colOff();
}

std::string nmJobs(const std::vector<int>& jobs, int col, bool all, bool numbers) {
    std::vector<std::string> parts;
    for (int j : jobs) parts.push_back(nmJob(j, col, all, numbers));
    return join(parts, "、");
}

std::string nmKeis(const std::vector<int>& keis, int col) {
    std::vector<std::string> parts;
    for (int k : keis)
        parts.push_back(colOn(col) + Game::getStrAry("NM_KEITOU", k).value_or("") + Game::getString("jbkei") +
                        colOff());
    return join(parts, "&");
}

std::string nmZokus(const std::vector<int>& zokus) {
    const bool en = Game::getLang() == "en";
    std::vector<std::string> parts;
    for (int z : zokus) {
        // An element without an entry in the colour table is written in the normal colour.
        const int col = z >= 0 && static_cast<size_t>(z) < Main::COLNO_ZOKU.size()
                            ? Main::COLNO_ZOKU[static_cast<size_t>(z)]
                            : COL_NORMAL;
        const std::string nm = Game::getStrAry("NM_ZOKU", z).value_or("");
        // English puts a space before each element and leaves out the zoku0 word that other
        // languages add after it.
        parts.push_back(en ? " " + colOn(col) + nm + colOff()
                           : colOn(col) + nm + Game::getString("zoku0") + colOff());
    }
    return join(parts, "&");
}

// A list of jobs takes precedence: lineages and elements are looked at only when it is empty, and
// then the lineages are written first.
std::string nmCond(const ThreadJob::KsCond& c, int col, bool all, bool numbers) {
    if (!c.jobs.empty()) return nmJobs(c.jobs, col, all, numbers);
    std::string s = nmKeis(c.keitou, col) + nmZokus(c.zoku);
    // Both lists are tested for being empty before front() is called. Only their first entries
    // decide whether the remark is added.
    if (!c.keitou.empty() && !c.zoku.empty() && c.keitou.front() == KEI_REMARK &&
        c.zoku.front() == ZOKU_REMARK)
        s += Game::getString("jbhdn6", {nameOf(Main::NM_JOB, JOB_REMARK)});
    return s;
}

// Picks its parts in the same order as nmCond, but without colours, hidden names or the remark.
std::string logCond(const ThreadJob::KsCond& c) {
    if (!c.jobs.empty()) {
        std::vector<std::string> parts;
        for (int j : c.jobs) parts.push_back(nameOf(Main::NM_JOB, j));
        return join(parts, "、");
    }
    std::vector<std::string> keis, zokus;
    for (int k : c.keitou)
        keis.push_back(Game::getStrAry("NM_KEITOU", k).value_or("") + Game::getString("jbkei"));
    for (int z : c.zoku)
        zokus.push_back(Game::getStrAry("NM_ZOKU", z).value_or("") + Game::getString("zoku0"));
    return join(keis, "&") + join(zokus, "&");
}

}  // namespace

// Goes through each row with this result, not just those that pass makes(). A pair is spelled out
// only if both sides list exactly one job; other rows are summed up in a single jbhdn3 text at the
// end.
std::string ThreadJob::getHintMsg(int job) {
    Main::log("ThreadJob#getHintMsg no=" + std::to_string(job));
    std::string s = Game::getString("jbhdn0", {colOn(COL_SUBJECT) + nameOf(Main::NM_JOB, job) + colOff()});
    bool wrote = false, others = false;
    for (const KsRow& r : KEI_JOB) {
        if (r.job != job) continue;
        if (r.moto.jobs.size() != 1 || r.aite.jobs.size() != 1) {
            others = true;
            continue;
        }
        if (wrote) s += Game::getString("jbhdn1");
        s += Game::getString("jbhdn2",
                             {colOn(COL_MOTO) + nameOf(Main::NM_JOB, r.moto.jobs.front()) + colOff(),
                              colOn(COL_AITE) + nameOf(Main::NM_JOB, r.aite.jobs.front()) + colOff()});
        wrote = true;
    }
    if (others) {
        // The separator is needed only if a pair stands before the closing text.
        if (wrote) s += Game::getString("jbhdn1");
        s += Game::getString("jbhdn3");
    }
    return s;
}

// Two making rows give jbhdn0, jbhdn2, jbhdn1, jbhdn2; no such row gives jbhdn0 and jbhdn5. The
// subject never gets a number, since its own nmJob call passes false; the flag reaches only the
// jobs inside the conditions.
std::string ThreadJob::getHintMsg2(int job, bool allNames, bool numbers) {
    std::string s = Game::getString("jbhdn0", {nmJob(job, COL_SUBJECT, allNames, false)});
    bool wrote = false;
    for (const KsRow& r : KEI_JOB) {
        if (!makes(r, job)) continue;
        if (wrote) s += Game::getString("jbhdn1");
        s += Game::getString("jbhdn2", {nmCond(r.moto, COL_MOTO, allNames, numbers),
                                        nmCond(r.aite, COL_AITE, allNames, numbers)});
        // Only the first of the other needs is named, and it must exist before front() is called.
        if (!r.others.empty()) s += Game::getString("jbhdn4", {nmItm(r.others.front(), COL_SUBJECT)});
        wrote = true;
    }
    if (!wrote) s += Game::getString("jbhdn5");
    return s;
}

// Stops at the first making row, so it is true exactly when getHintMsg2 would write at least one
// pair.
bool ThreadJob::ariHintMsg2(int job) {
    return std::any_of(KEI_JOB.begin(), KEI_JOB.end(), [job](const KsRow& r) { return makes(r, job); });
}

bool ThreadJob::ariHenka(int job) {
    // The range is checked first because INF_JOB is indexed directly below. After that both halves
    // must hold: a lineage list that is not empty and a row that makes the job.
    if (job < 0 || static_cast<size_t>(job) >= Main::INF_JOB.size()) return false;
    return !Main::INF_JOB[static_cast<size_t>(job)].listOrNone(Main::IJ_KEITOU).ints().empty() &&
           ariHintMsg2(job);
}

// Plain pieces only: the choices of names and numbers do not change a trace line.
std::string ThreadJob::getHintLog(int job, bool, bool) {
    std::string s = " ";
    bool wrote = false;
    for (const KsRow& r : KEI_JOB) {
        if (!makes(r, job)) continue;
        // Each further pair starts on a new line, indented by one space like the first.
        if (wrote) s += "\n ";
        s += Game::getString("jbhdn2", {logCond(r.moto), logCond(r.aite)});
        if (!r.others.empty()) {
            const int itm = r.others.front();
            s += " 必要itm" + std::to_string(itm) + " " + nameOf(Main::NM_ITM, itm);
        }
        wrote = true;
    }
    if (!wrote) s += Game::getString("jbhdn5");
    return s;
}

// Collects sources and partners in table order, each job once: rows 5 + 7 and 7 + 9 give 5, 7, 9.
// Only job lists are read, so a condition made of lineages or elements adds nothing.
std::vector<int> ThreadJob::getJobFroms(int job) {
    std::vector<int> out;
    auto add = [&out](int j) {
        if (std::find(out.begin(), out.end(), j) == out.end()) out.push_back(j);
    };
    for (const KsRow& r : KEI_JOB) {
        if (!makes(r, job)) continue;
        for (int j : r.moto.jobs) add(j);
        for (int j : r.aite.jobs) add(j);
    }
    // Goes through add() as well, so the job is not listed twice if a row already named it.
    if (job == JOB_EXTRA_TO) add(JOB_EXTRA);
    return out;
}

}  // namespace orv
