// What the fusion rules and the player-made dungeon need of the sample: the items and jobs the
// fusion table names, lineages that let its ordering show, and their string entries.
#include <algorithm>
#include <string>

#include "Builder.h"
#include "Main.h"
#include "scene/ThreadJob.h"

namespace orv::mkdata {
namespace {

[[noreturn]] void fail(const std::string& where, const std::string& msg) {
    throw BuildError(where + ": " + msg);
}

bool has(const std::vector<int>& v, int n) {
    return std::find(v.begin(), v.end(), n) != v.end();
}

const std::vector<int>& keitou(size_t job) {
    return Main::INF_JOB[job][Main::IJ_KEITOU].ints();
}

const std::vector<int>& zoku(size_t job) {
    return Main::INF_JOB[job][Main::IJ_ZOKU].ints();
}

template <class Pred>
void needJob(const std::string& what, Pred pred) {
    for (size_t j = 0; j < Main::INF_JOB.size(); ++j)
        if (pred(j)) return;
    fail("jobs.tsv", "the fusion rules need " + what);
}

size_t countList(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1;
}

}  // namespace

void validateFusion(const std::vector<bool>& inactiveItems, const StringTables& strings) {
    const size_t nJob = Main::INF_JOB.size(), nItm = Main::INF_ITM.size();
    for (int itm : {118, 151, 160, 189, 210, 211, ThreadJob::NO_ITM_EXP_FULL, ThreadJob::NO_ITM_EXP_HALF}) {
        bool off = static_cast<size_t>(itm) < inactiveItems.size() && inactiveItems[static_cast<size_t>(itm)];
        if (static_cast<size_t>(itm) >= nItm || off)
            fail("items.tsv row " + std::to_string(itm), "the fusion rules need this item");
    }
    for (size_t r = 0; r < ThreadJob::KEI_JOB.size(); ++r) {
        const auto& row = ThreadJob::KEI_JOB[r];
        std::vector<int> jobs = row.moto.jobs;
        jobs.insert(jobs.end(), row.aite.jobs.begin(), row.aite.jobs.end());
        if (row.job >= 0) jobs.push_back(row.job);
        for (int j : jobs)
            if (static_cast<size_t>(j) >= nJob)
                fail("jobs.tsv", "fusion row " + std::to_string(r) + " names job " + std::to_string(j));
    }
    needJob("a job of lineage 11 without lineage 9 or element 1",
            [](size_t j) { return has(keitou(j), 11) && !has(keitou(j), 9) && !has(zoku(j), 1); });
    needJob("a job of lineage 9 with element 1",
            [](size_t j) { return has(keitou(j), 9) && has(zoku(j), 1); });
    needJob("a job that learns magic 148", [](size_t j) {
        if (j >= Main::MGC_JOB.size()) return false;
        const auto& m = Main::MGC_JOB[j];
        for (size_t k = 0; k < m.size(); k += 2)
            if (m[k] == 148) return true;
        return false;
    });
    for (const auto& [lang, tx] : strings) {
        std::string file = "strings/" + lang + ".tsv";
        for (const char* key : {"ks0", "ks1", "ks2", "ks3", "ks4", "jb20", "hatena5", "nmmst"})
            if (!tx.count(key)) fail(file, std::string("needs ") + key);
        if (tx.at("jb20").find("%1$s") == std::string::npos) fail(file, "jb20 names the item as %1$s");
        for (const auto& [key, n] : {std::pair<const char*, size_t>{"STR_POS", 9}, {"STR_MUZU", 5}}) {
            auto it = tx.find(key);
            if (it == tx.end() || countList(it->second) != n)
                fail(file, std::string(key) + " needs " + std::to_string(n) + " comma-separated entries");
        }
    }
}

}  // namespace orv::mkdata
