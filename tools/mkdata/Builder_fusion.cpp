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
    fail("jobs.tsv", "the sample needs " + what);
}

size_t countList(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1;
}

// What the dungeon editor's limits are shown with: items of buy price 499, 500, 600 and 4500 (the
// depth each needs), a kind-5 item, two weapons, ten kind-3 items, jobs of sizes 1 to 3 and a job
// other than the misfit that learns magic 47 or 148.
void validateDungeonEditor() {
    auto items = [](auto pred) {
        int n = 0;
        for (const Row& r : Main::INF_ITM)
            if (r[Main::II_KIND].type() == Cell::Type::Num && r[Main::II_KIND].asInt() < 10 && pred(r)) ++n;
        return n;
    };
    for (int price : {499, 500, 600, 4500})
        if (items([price](const Row& r) { return Main::getBuyPriceOfInf(r) == price; }) == 0)
            fail("items.tsv", "the dungeon editor needs an item of buy price " + std::to_string(price));
    // Plain variables: clang 14 lets no lambda capture a structured binding.
    for (std::pair<int, int> need : {std::pair{5, 1}, {0, 2}, {3, 10}}) {
        const int kind = need.first, n = need.second;
        if (items([kind](const Row& r) { return r[Main::II_KIND].asInt() == kind; }) < n)
            fail("items.tsv",
                 "the dungeon editor needs " + std::to_string(n) + " items of kind " + std::to_string(kind));
    }
    for (int size : {1, 2, 3})
        needJob("a job of size " + std::to_string(size),
                [size](size_t j) { return Main::INF_JOB[j].numOr0(Main::IJ_SIZE) == size; });
    needJob("a job other than 121 that learns magic 47 or 148", [](size_t j) {
        if (j == 121 || j >= Main::MGC_JOB.size()) return false;
        const auto& m = Main::MGC_JOB[j];
        for (size_t k = 0; k < m.size(); k += 2)
            if (m[k] == 47 || m[k] == 148) return true;
        return false;
    });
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
    validateDungeonEditor();
    for (const auto& [lang, tx] : strings) {
        std::string file = "strings/" + lang + ".tsv";
        for (const char* key : {"ks0", "ks1", "ks2", "ks3", "ks4", "jb20", "hatena5", "nmmst"})
            if (!tx.count(key)) fail(file, std::string("needs ") + key);
        if (tx.at("jb20").find("%1$s") == std::string::npos) fail(file, "jb20 names the item as %1$s");
        for (const auto& [key, n] :
             {std::pair<const char*, size_t>{"STR_POS", 9}, {"STR_MUZU", 5}, {"edmenu", 5}, {"edmenus", 8}}) {
            auto it = tx.find(key);
            if (it == tx.end() || countList(it->second) != n)
                fail(file, std::string(key) + " needs " + std::to_string(n) + " comma-separated entries");
        }
    }
}

}  // namespace orv::mkdata
