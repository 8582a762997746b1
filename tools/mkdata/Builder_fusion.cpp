// What the fusion rules and the player-made dungeon need of the sample beyond the jobs and items the
// fusion table names: lineages that let the table's order show, a job that learns the magic turning
// a source into job 121, and the string entries of the fusion lists and the dungeon model.
#include <algorithm>
#include <string>

#include "Builder.h"
#include "Main.h"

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

void validateFusion(const StringTables& strings) {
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
