// Checks of the numbers the rules name, of the animation rows against the art's cell grids and of the
// ailment rows against the icon order.
#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>

#include "../ArtLayout.h"
#include "../FusionTable.h"
#include "../MonsterLooks.h"
#include "Builder.h"
#include "BuilderNumbers.h"
#include "Main.h"

namespace orv::mkdata {

namespace {

namespace A = artlayout;

// checkMagic turns the target cursor away by its look name and not by its number, so the number
// and the name are tied together at compile time. If the entries of ANIM_LOOKS move, the build
// stops here.
static_assert(A::ANIM_LOOKS[A::ANIM_CURSOR] == "cursor", "animation 8 is the battle's target cursor");

// Throws at the first broken rule and collects nothing, so code after a check may rely on what
// that check has established.
[[noreturn]] void fail(const std::string& where, const std::string& msg) {
    throw BuildError(where + ": " + msg);
}

// The row is the zero-based index in the loaded table, which for items, magic and groups is also
// the number the rules use. It is not a line count of the tsv file.
std::string at(const char* file, size_t row, const char* col) {
    return std::string(file) + " row " + std::to_string(row) + " column " + col;
}

std::string anim(size_t n) {
    return "btlanm.tsv animation " + std::to_string(n);
}

// inactive runs parallel to INF_ITM, one flag per item number. The size test comes first because
// the passes below index both with the same numbers.
void checkItems(const std::vector<bool>& inactive) {
    const auto& itm = Main::INF_ITM;
    if (itm.size() != 256 || inactive.size() != itm.size()) fail("items.tsv", "needs items 0-255");
    // Indexes the flags without a range test of its own, so no has to be 0-255 already. The reason
    // given in why becomes the start of the error message.
    auto active = [&](int no, const std::string& why) {
        if (inactive[size_t(no)]) fail(at("items.tsv", size_t(no), "INACTIVE"), why + ": must be active");
    };
    // Items the field, the office and the battle keep or spend, never use from a menu.
    const std::pair<int, const char*> held[] = {
        {Main::NO_ITEM_MAP, "the map"},
        {Main::NO_ITEM_CAPA, "the storage key"},
        {Main::NO_ITEM_KEIZU0, "the lineage book"},
        {Main::NO_ITEM_DEC99, "the stone that lowers a plus"},
        {Main::NO_ITEM_HOUGYOKU, "the recruiting orb"},
        {NO_ITEM_EXP_FULL, "the item that keeps all experience"},
        {NO_ITEM_EXP_HALF, "the item that keeps half the experience"},
        {NO_ITEM_REVIVE, "the revive item"},
        {Main::NO_ITEM_HIHOUS[0], "a treasure"},
        {Main::NO_ITEM_HIHOUS[1], "a treasure"},
        {Main::NO_ITEM_HIHOUS[2], "a treasure"},
    };
    active(NO_ITEM_NOHP, "the armour against magic 99");
    if (itm[size_t(NO_ITEM_NOHP)][Main::II_KIND] != 1 || itm[size_t(NO_ITEM_NOHP)][Main::II_POS] != 1)
        fail(at("items.tsv", size_t(NO_ITEM_NOHP), "II_POS"),
             "the armour against magic 99 is armour (kind 1) worn in the first armour slot (II_POS 1)");
    for (auto [no, what] : held) {
        active(no, what);
        int kind = itm[size_t(no)][Main::II_KIND];
        // The kind is compared as stored, so a filler row with its stored 16 does not pass for a
        // kept item of kind 6.
        if (kind != 6 && kind != 7)
            fail(at("items.tsv", size_t(no), "II_KIND"),
                 std::string(what) + " is kept, not used from a menu: kind 6 or 7");
    }
    // Only the active flag is asked of these. Their kind is left open, unlike that of the kept
    // items above.
    for (int no : {Main::NO_ITEM_SUZU, Main::NO_ITEM_LUCK, Main::NO_ITEM_LUCK2, 219})
        active(no, "a worn item");
    // Filler rows are inactive so the collection rate counts only the sample's real items.
    for (size_t i = 0; i < itm.size(); ++i)
        if (inactive[i] && itm[i][Main::II_KIND] != KIND_FILLER)
            fail(at("items.tsv", i, "II_KIND"), "an inactive filler row is kind 6 (stored as 16)");
    // Whatever the data hands out or spends must be real.
    for (size_t i = 0; i < Main::ENE_INF.size(); ++i) {
        // A drop entry counts from three values on, and its second value is the item number.
        // Numbers above 127 can be held as a signed byte, so a negative one is shifted by 256: -56
        // stands for item 200.
        const Cell& hoka = Main::ENE_INF[i][Main::IE_HOKA];
        if (hoka.size() >= 3) active(hoka[1] < 0 ? hoka[1] + 256 : hoka[1], "an enemy's drop");
        // A negative entry names no item and is passed over. Handing it to active would index
        // outside the flags.
        for (int e : Main::ENE_INF[i][Main::IE_EQUIP].ints())
            if (e >= 0) active(e, "an enemy's equipment");
    }
    // Treasure numbers get neither the shift by 256 nor the skip of negative entries, so each has
    // to be a plain item number.
    for (const Row& f : Main::INF_RND)
        for (int t : f[Main::IR_ITEM].ints()) active(t, "a floor's treasure");
}

void checkMagic() {
    const auto& mgc = Main::INF_MGC;
    // Comes before everything else because the rows below are fetched by fixed number with no
    // further range test.
    if (mgc.size() <= size_t(NO_MGC_REVIVE)) fail("magic.tsv", "needs magic 0-154");
    const Row& cover = mgc[NO_MGC_COVER];
    if (cover[Main::IM_KIND] != 0 || cover[Main::IM_TGT] != Main::TO_ME)
        fail(at("magic.tsv", NO_MGC_COVER, "IM_TGT"),
             "the cover magic is battle magic (kind 0) on its caster");
    const Row& rev = mgc[NO_MGC_REVIVE];
    // Ailment 0 is the knocked-out state (see checkAilments), so restoring HP is not enough: the
    // list of cured ailments has to contain 0 as well.
    const auto& cures = rev[Main::IM_SICK].ints();
    if (rev[Main::IM_KIND] != 0 || rev[Main::IM_HP] != 1 || rev[Main::IM_TGT] != Main::TO_DIES ||
        std::find(cures.begin(), cures.end(), 0) == cures.end())
        fail(at("magic.tsv", NO_MGC_REVIVE, "IM_TGT"),
             "the revival after a defeat raises every fallen ally: kind 0, HP, all fallen, cures ailment 0");
    const Row& bait = mgc[Main::NO_MGC_ESA];
    if (bait[Main::IM_KIND] != 0 || bait[Main::IM_TGT] != Main::TO_ENE1)
        fail(at("magic.tsv", Main::NO_MGC_ESA, "IM_TGT"), "the bait is battle magic on one enemy");
    const Row& nohp = mgc[NO_MGC_NOHP];
    if (nohp[Main::IM_KIND] != 0 || nohp[Main::IM_HP] != 1 || !Main::isMgcToEne(NO_MGC_NOHP))
        fail(at("magic.tsv", NO_MGC_NOHP, "IM_HP"), "magic 99 is battle magic that hurts enemies");
    // What a magic shows fits what it does.
    for (size_t i = 0; i < mgc.size(); ++i) {
        const Row& m = mgc[i];
        // Only battle magic is held to the animation rules below. Other kinds may carry any value
        // in IM_ANIM.
        if (m[Main::IM_KIND] != 0) continue;
        int a = m[Main::IM_ANIM];
        // Has to precede the lookup of the look, which indexes ANIM_LOOKS directly.
        if (a < 0 || size_t(a) >= A::ANIM_LOOKS.size())
            fail(at("magic.tsv", i, "IM_ANIM"), "no such battle animation");
        std::string_view look = A::ANIM_LOOKS[size_t(a)];
        if (look == "cursor") fail(at("magic.tsv", i, "IM_ANIM"), "the target cursor is no magic");
        int tgt = m[Main::IM_TGT];
        // The target codes are ordered: those up to TO_DIES aim at the caster's own side, larger
        // ones at the enemy. With IM_HP 1 the side therefore decides whether the magic heals or
        // hurts.
        bool onAllies = tgt <= Main::TO_DIES;
        if (m[Main::IM_HP] == 1 && onAllies && look != "heal")
            fail(at("magic.tsv", i, "IM_ANIM"), "healing shows the heal animation");
        const auto& zoku = m[Main::IM_ZOKU].ints();
        // The position in the list is the element and a positive value marks it. The list 0, 0, 1
        // has one mark, at element 2, so the magic must show one of the two looks of
        // ELEMENT_LOOKS[2]. Magic with no mark or several has no single fitting look and is not
        // tested.
        int marked = int(std::count_if(zoku.begin(), zoku.end(), [](int z) { return z > 0; }));
        if (m[Main::IM_HP] == 1 && !onAllies && marked == 1) {
            // The search cannot run off the end, because marked == 1 has shown that a positive
            // entry exists.
            size_t e =
                size_t(std::find_if(zoku.begin(), zoku.end(), [](int z) { return z > 0; }) - zoku.begin());
            // Either look of the element is accepted, though the message names just the first. An
            // element beyond the table has no prescribed look and passes.
            if (e < A::ELEMENT_LOOKS.size() && look != A::ELEMENT_LOOKS[e][0] &&
                look != A::ELEMENT_LOOKS[e][1])
                fail(at("magic.tsv", i, "IM_ANIM"), "element " + std::to_string(e) + " magic shows " +
                                                        std::string(A::ELEMENT_LOOKS[e][0]) + ", not " +
                                                        std::string(look));
        }
    }
}

void checkGroups() {
    const auto& grp = Main::GROUP_INF;
    if (grp.size() <= size_t(NO_GROUP_FRIEND))
        fail("groups.tsv", "needs groups 0-255 (255 the friend battle)");
    // The four enemy columns lie side by side from GI_ENE on, and a negative value is an empty
    // place. One enemy in any of them is enough. The caller must make sure that g is a row of the
    // table.
    auto hasEnemy = [&](size_t g) {
        for (int k = 0; k < 4; ++k)
            if (grp[g][Main::GI_ENE + k] >= 0) return true;
        return false;
    };
    // Starts with the friend battle, so that group is tested even if no area or floor lists it.
    // Being a set, it has each group tested once however many areas share it.
    std::set<size_t> met{size_t(NO_GROUP_FRIEND)};
    for (const Row& a : Main::AREA_INF)
        for (int g : a[Main::AI_GROUP].ints()) met.insert(size_t(g));
    for (const Row& f : Main::INF_RND)
        for (int g : f[Main::IR_GROUP].ints()) met.insert(size_t(g));
    // The range test must stand before hasEnemy, which indexes the table. A negative group number
    // became a huge size_t on insertion and is caught by the same test.
    for (size_t g : met)
        if (g >= grp.size() || !hasEnemy(g))
            fail("groups.tsv row " + std::to_string(g), "a group that is met needs at least one enemy");
    // The friend battle takes one enemy row per opposing companion, up to four.
    for (int k = 0; k < 4; ++k)
        if (grp[size_t(NO_GROUP_FRIEND)][Main::GI_ENE + k] < 0)
            fail(at("groups.tsv", size_t(NO_GROUP_FRIEND), "GI_ENE"), "the friend battle needs four enemies");
    // A monster that never joins is a boss: it is the boss of one group only, so that no two fights
    // of the story meet the same one.
    std::map<int, size_t> bossOf;
    for (size_t g = 0; g < grp.size(); ++g)
        for (int k = 0; k < 4; ++k) {
            const int e = grp[g][Main::GI_ENE + k];
            // Empty places and numbers without an enemy row have no palette cell to read.
            if (e < 0 || size_t(e) >= Main::ENE_INF.size()) continue;
            const Cell& pal = Main::ENE_INF[size_t(e)][Main::IE_PAL];
            // A first palette value of -100 marks the monster that never joins. The null and size
            // tests come first so that pal[0] is read only when it exists.
            if (pal.isNull() || pal.size() == 0 || pal[0] != -100) continue;
            // emplace keeps the first group seen for an enemy. If boss 50 stands in groups 12 and
            // 30, group 12 is stored, and at group 30 nothing is inserted and 12 differs from 30,
            // so row 30 is reported. The same boss twice within one group passes.
            auto [it, fresh] = bossOf.emplace(e, g);
            if (!fresh && it->second != g)
                fail("groups.tsv row " + std::to_string(g), "enemy " + std::to_string(e) +
                                                                " is the boss of group " +
                                                                std::to_string(it->second) + " already");
        }
    // Every encounter area can drop an item: an enemy of its groups wears one and has a drop entry.
    for (size_t i = 0; i < Main::AREA_INF.size(); ++i) {
        bool drops = false;
        for (int g : Main::AREA_INF[i][Main::AI_GROUP].ints())
            for (int k = 0; k < 4 && size_t(g) < grp.size(); ++k) {
                const int e = grp[size_t(g)][Main::GI_ENE + k];
                if (e < 0 || size_t(e) >= Main::ENE_INF.size()) continue;
                const Row& r = Main::ENE_INF[size_t(e)];
                // Both conditions must hold for the same enemy. One enemy with a drop entry and
                // another with equipment leave the area without a drop.
                if (r[Main::IE_HOKA].size() == 3 && !r[Main::IE_EQUIP].ints().empty()) drops = true;
            }
        if (!drops)
            fail(at("areas.tsv", i, "AI_GROUP"), "no enemy of the area's groups wears an item to drop");
    }
}

// icons holds the ICON column in row order. The size tests come first so that the comparisons
// below stay inside icons, INF_SICK and SICK_ICONS.
void checkAilments(const std::vector<std::string>& icons) {
    const size_t n = Main::INF_SICK.size();
    if (n < 9) fail("ailments.tsv", "needs ailments 0-8");
    if (icons.size() != n) fail("ailments.tsv", "every row names its icon (column ICON)");
    // One less than the number of rows, because ailment 0 has no picture on the sheet.
    if (n - 1 > A::SICK_ICONS.size()) fail("ailments.tsv", "more ailments than sick.png has icons");
    if (icons[0] != "-") fail(at("ailments.tsv", 0, "ICON"), "the knocked-out state has no icon (-)");
    for (size_t i = 1; i < n; ++i)
        if (icons[i] != A::SICK_ICONS[i - 1])
            fail(at("ailments.tsv", i, "ICON"), "sick.png draws " + std::string(A::SICK_ICONS[i - 1]) +
                                                    " for ailment " + std::to_string(i) + ", not " +
                                                    icons[i]);
    // The loop above ties each row to the sheet's order. This one ties certain ailment numbers to
    // the look the battle expects, so reordering sheet and rows together is still noticed.
    for (auto [no, look] : A::FIXED_AILMENTS)
        if (icons[size_t(no)] != look)
            fail(at("ailments.tsv", size_t(no), "ICON"),
                 "the battle takes ailment " + std::to_string(no) + " for " + std::string(look));
}

void checkAnimations() {
    const auto& anm = Main::INF_BTL_ANM;
    if (anm.size() < A::ANIM_LOOKS.size())
        fail("btlanm.tsv", "needs animations 0-" + std::to_string(A::ANIM_LOOKS.size() - 1));
    for (size_t n = 0; n < anm.size(); ++n) {
        // run is the range of cells a named look occupies. Animations past the end of ANIM_LOOKS
        // have none and are held only to the grid of their sheet.
        const A::CellRun* run = n < A::ANIM_LOOKS.size() ? A::runOf(A::ANIM_LOOKS[n]) : nullptr;
        // Each entry holds a picture slot, a cell width and a cell height, in that order.
        for (const auto& f : anm[n].files) {
            const A::SheetGrid* g = A::gridOf(f[0]);
            if (!g) fail(anim(n), "picture slot " + std::to_string(f[0]) + " is not a sheet of cells");
            if (f[1] != g->cellW || f[2] != g->cellH)
                fail(anim(n), "slot " + std::to_string(f[0]) + " is drawn in cells of " +
                                  std::to_string(g->cellW) + " x " + std::to_string(g->cellH) + ", not " +
                                  std::to_string(f[1]) + " x " + std::to_string(f[2]));
            if (run && f[0] != run->slot)
                fail(anim(n),
                     "shows " + std::string(run->look) + ", which is on slot " + std::to_string(run->slot));
        }
        for (const auto& fr : anm[n].frames)
            for (const auto& sp : fr.sprs) {
                // sp[0] is an index into this animation's own files, not a picture slot. The grid
                // can be dereferenced without a test only because the loop over files above has
                // already refused slots without one, so that loop has to stay first.
                const A::SheetGrid& g = *A::gridOf(anm[n].files.at(size_t(sp[0]))[0]);
                if (sp[1] < 0 || sp[1] >= g.cells())
                    fail(anim(n), "cell " + std::to_string(sp[1]) + " lies outside its sheet (" +
                                      std::to_string(g.cells()) + " cells)");
                // The end of the run is exclusive: with first 8 and count 4, cells 8 to 11 pass
                // and 12 is refused.
                if (run && (sp[1] < run->first || sp[1] >= run->first + run->count))
                    fail(anim(n), "cell " + std::to_string(sp[1]) + " is not one of the " +
                                      std::string(run->look) + " cells " + std::to_string(run->first) + "-" +
                                      std::to_string(run->first + run->count - 1));
            }
    }
    // Weapons show blows.
    for (size_t i = 0; i < Main::INF_ITM.size(); ++i) {
        const Row& it = Main::INF_ITM[i];
        if (it[Main::II_KIND] != 0) continue;
        int code = it[Main::II_ANIM];
        // Codes below 4 are short codes translated through ANM2INF. From 4 on the code is the
        // animation number itself.
        int a = code < 4 ? Main::ANM2INF[size_t(code)] : code;
        // A number outside the table yields an empty look, which the test below refuses like any
        // other unfitting one.
        std::string_view look = size_t(a) < A::ANIM_LOOKS.size() ? A::ANIM_LOOKS[size_t(a)] : "";
        if (look != "hit" && look != "critical" && look != "slash" && look != "cross" && look != "arrow")
            fail(at("items.tsv", i, "II_ANIM"), "a weapon shows a hit, a slash or an arrow");
    }
}

// The span views the list inside INF_JOB without copying it, so it must not be kept across a
// change of that table. An unknown job makes at() throw std::out_of_range and not a BuildError.
std::span<const int> lineagesOf(int job) {
    return Main::INF_JOB.at(size_t(job))[Main::IJ_KEITOU].ints();
}
// Has the same form as lineagesOf because checkFusions hands both to fusion::witnesses as
// callbacks.
std::span<const int> elementsOf(int job) {
    return Main::INF_JOB.at(size_t(job))[Main::IJ_ZOKU].ints();
}

// The sample's jobs are made for the fusion table: every job, result and key item a row names
// exists, and every row that can apply is the first that applies to some pair of the sample's jobs.
void checkFusions(const std::vector<bool>& inactive) {
    const int nJob = int(Main::INF_JOB.size());
    for (size_t r = 0; r < fusion::KEI_JOB.size(); ++r) {
        const fusion::Rule& k = fusion::KEI_JOB[r];
        const std::string row = "fusion row " + std::to_string(r);
        for (const auto* c : {&k.moto, &k.aite})
            for (int j : c->jobs)
                if (j < 0 || j >= nJob) fail("jobs.tsv", row + " names job " + std::to_string(j));
        // Only the upper bound is tested. A negative result is allowed, and such a row is also
        // exempt from the witness test below.
        if (k.job >= nJob) fail("jobs.tsv", row + " makes job " + std::to_string(k.job));
        // A negative itemOf means that the row asks for no key item. Indexing inactive with an
        // item number relies on checkItems having matched its size to INF_ITM.
        if (const int item = fusion::itemOf(k); item >= 0) {
            if (size_t(item) >= Main::INF_ITM.size() || inactive[size_t(item)])
                fail(at("items.tsv", size_t(item), "INACTIVE"), row + " asks for it: must be active");
            int kind = Main::INF_ITM[size_t(item)][Main::II_KIND];
            if (kind != 6 && kind != 7)
                fail(at("items.tsv", size_t(item), "II_KIND"),
                     row + " asks for it: a kept item, kind 6 or 7");
        }
    }
    // Each row gets the pair of jobs for which it is the first to apply, or a negative entry if
    // there is none. If every pair that fits row 3 is already taken by row 1, row 3 has no
    // witness, and the sample could never show it.
    auto w = fusion::witnesses(nJob, lineagesOf, elementsOf);
    for (size_t r = 0; r < w.size(); ++r)
        if (fusion::KEI_JOB[r].job >= 0 && w[r][0] < 0)
            fail("jobs.tsv column IJ_KEITOU",
                 "fusion row " + std::to_string(r) +
                     " applies to no pair of the sample's jobs (lineages and elements)");
}

// The first companion of a new game is job 4 and marks it made fresh (bestiary bit 8): the office's
// orb list offers it, and an orb makes its companion from the job's first monster row.
void checkFirstCompanion() {
    constexpr int JOB_FIRST = 4;
    for (const Row& r : Main::ENE_INF)
        if (r.numOr0(Main::IE_JOB) == JOB_FIRST) return;
    fail("enemies.tsv", "job 4, the first companion, needs a monster row (the office's orb list offers it)");
}

// A job is shown with the picture of its enemy row (or of row 0): that picture's body must be one
// its first lineage is drawn in, so that no Slime is drawn as a bird.
void checkLooks() {
    for (size_t j = 0; j < Main::INF_JOB.size(); ++j) {
        const auto lin = lineagesOf(int(j));
        // Without a lineage there is no body to compare the picture with.
        if (lin.empty()) continue;
        const std::string where = "job " + std::to_string(j);
        // Order matters: the range is tested before the family is looked up, and NONE is refused
        // here so that the comparison below is between real families.
        if (lin[0] < 0 || size_t(lin[0]) >= looks::LINEAGE_FAMILY.size() ||
            looks::LINEAGE_FAMILY[size_t(lin[0])] == looks::Family::NONE)
            fail("jobs.tsv",
                 where + ": lineage " + std::to_string(lin[0]) + " has no body in the looks table");
        const int pic = Main::getImgJob(int(j));
        if (pic < 0 || size_t(pic) >= looks::LOOKS.size())
            fail("enemies.tsv", where + ": picture group " + std::to_string(pic) + " has no look");
        // Families are compared, not lineages, so lineages that share a family may also share a
        // picture group.
        if (looks::familyOf(looks::LOOKS[size_t(pic)].plan) != looks::LINEAGE_FAMILY[size_t(lin[0])])
            fail("jobs.tsv", where + " of lineage " + std::to_string(lin[0]) +
                                 " is shown with picture group " + std::to_string(pic) +
                                 ", whose body belongs to another lineage");
    }
}

}  // namespace

// Called per language with that language's comma-separated list, in which the position of a name
// is its lineage number.
void validateLineageNames(const std::string& lang, const std::string& names) {
    std::vector<std::string> nm;
    // Empty pieces are kept, since dropping one would shift every later name to a wrong lineage.
    // "x,,y" gives "x", "" and "y": the last search finds no comma, q is cut to the length 4, and
    // p becomes 5 and ends the loop.
    for (size_t p = 0, q; p <= names.size(); p = q + 1) {
        q = std::min(names.find(',', p), names.size());
        nm.push_back(names.substr(p, q - p));
    }
    // Lineage 0 and negative numbers never count as named, whatever the first piece holds.
    auto named = [&](int l) { return l > 0 && size_t(l) < nm.size() && !nm[size_t(l)].empty(); };
    for (size_t j = 0; j < Main::INF_JOB.size(); ++j)
        for (int l : lineagesOf(int(j)))
            if (!named(l))
                fail("strings/" + lang + ".tsv NM_KEITOU", "job " + std::to_string(j) + " has lineage " +
                                                               std::to_string(l) + ", which has no name");
    // The table's own lineages are tested apart from the jobs', because a row may name one that no
    // job carries.
    for (size_t r = 0; r < fusion::KEI_JOB.size(); ++r)
        for (const auto* c : {&fusion::KEI_JOB[r].moto, &fusion::KEI_JOB[r].aite})
            for (int l : c->keitou)
                if (!named(l))
                    fail("strings/" + lang + ".tsv NM_KEITOU", "fusion row " + std::to_string(r) +
                                                                   " names lineage " + std::to_string(l) +
                                                                   ", which has no name");
}

// checkItems has to run before checkFusions, which indexes the inactive flags and relies on their
// size. The first failing check throws, so the later ones do not run.
void validateNumbers(const std::vector<bool>& inactive, const std::vector<std::string>& ailmentIcons) {
    checkItems(inactive);
    checkMagic();
    checkGroups();
    checkAilments(ailmentIcons);
    checkAnimations();
    checkFusions(inactive);
    checkFirstCompanion();
    checkLooks();
}

// lang only labels the message. The texts tested are those Main::EX_MGC holds at the time of the
// call, so that language has to be loaded there first.
void validateNumberTexts(const std::string& lang) {
    for (int m : {NO_MGC_COVER, NO_MGC_REVIVE})
        if (size_t(m) >= Main::EX_MGC.size() || Main::EX_MGC[size_t(m)].empty())
            fail("text/" + lang + ".tsv",
                 "EX_MGC." + std::to_string(m) + " is empty: the magic could not be used");
}

}  // namespace orv::mkdata
