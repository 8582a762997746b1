// What a player of the sample game can meet: a walk over the maps from the new-game start through
// walkable tiles, events, warps, floor exits and ships, taking the flags, items and values the
// scripts of the events reached give, until nothing more opens; then the numbered things the rules
// read, and the script commands, that nothing reaches.
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "../MapRules.h"
#include "../TileLegend.h"
#include "Builder.h"
#include "BuilderCoverage.h"
#include "BuilderNumbers.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "scene/ThreadSave.h"
#include "srt/ScrLayout.h"

namespace orv::mkdata {

namespace {

using C = ScrCmnd;

// The gaps still open while the sample game is being written. Each line leaves when its content
// lands; the check fails on a line that is closed, so the list only shrinks. It is empty now: every
// gap the check names fails the build.
const std::set<std::string> OPEN_GAPS = {};

std::string mapName(size_t m) {
    const std::string& nm = Main::MAP_INF[m][Main::MI_NM].str();
    return "map " + std::to_string(m) + (nm.empty() ? "" : " " + nm);
}

bool stored(size_t m) {
    return m < Main::mapdt.size() && Main::mapdt[m] != nullptr;
}
bool generated(size_t m) {
    return m < Main::MAP_INF.size() && !Main::MAP_INF[m][Main::MI_RND].isNull();
}

class Walk {
public:
    explicit Walk(const CovInput& in) : in(in) {
        for (int k = 0; k < 2; ++k)
            for (const auto& row : Main::masinf[k]) at[k].push_back({row[0], row[1]});
        for (size_t m = 0; m < Main::MAP_INF.size(); ++m)
            if (stored(m))
                grids[int(m)] = tiles::MapGrid::unpack(*Main::mapdt[m], Main::MAP_INF[m][Main::MI_LOOP] != 0);
        const tiles::Place& start = tiles::FIXED_PLACES[2];
        seeds.insert({start.map, start.x, start.y});
    }

    void run() {
        for (bool more = true; more;) {
            size_t before = seeds.size() + entered.size() + flags.size() + items.size() + vals.size() +
                            sysSet.size() + ships.size() + tilesSet.size() + groups.size();
            flood();
            for (size_t e = 0; e < in.events.size(); ++e) touch(in.events[e]);
            for (int m : std::set<int>(entered)) floorsOf(m);
            for (const auto& s : ships) sail(s);
            size_t after = seeds.size() + entered.size() + flags.size() + items.size() + vals.size() +
                           sysSet.size() + ships.size() + tilesSet.size() + groups.size();
            more = after != before;
        }
        // Boxes of the floors entered, drops of the enemies met.
        for (int m : entered)
            if (generated(size_t(m)))
                for (int r : Main::MAP_INF[size_t(m)][Main::MI_RND].ints())
                    for (int t : Main::INF_RND[size_t(r)][Main::IR_ITEM].ints()) items.insert(t);
        for (int m : entered) {
            const Cell& areas = Main::MAP_INF[size_t(m)][Main::MI_AREA];
            if (areas.isNull()) continue;
            for (int a : areas.ints())
                for (int g : Main::AREA_INF[size_t(a)][Main::AI_GROUP].ints()) groups.insert(g);
        }
        for (int g : groups) {
            if (g < 0 || size_t(g) >= Main::GROUP_INF.size()) continue;
            for (int k = 0; k < 4; ++k) {
                int e = Main::GROUP_INF[size_t(g)][Main::GI_ENE + k];
                if (e < 0 || size_t(e) >= Main::ENE_INF.size()) continue;
                const Cell& hoka = Main::ENE_INF[size_t(e)][Main::IE_HOKA];
                if (hoka.size() >= 3) items.insert(hoka[1] < 0 ? hoka[1] + 256 : hoka[1]);
            }
        }
    }

    const CovInput& in;
    tiles::AttrTables at;
    std::map<int, tiles::MapGrid> grids;
    std::set<std::array<int, 3>> seeds;        // map, x, y the party is put on
    std::map<int, std::vector<bool>> reached;  // stored map -> tiles walked
    std::set<int> entered, flags, items, vals, sysSet, groups;
    std::set<int> saveMaps, warpNames{tiles::WARP_NAME_MAPS.begin(), tiles::WARP_NAME_MAPS.end()};
    std::map<int, std::set<int>> sold;      // map -> items its shops sell
    std::set<std::array<int, 4>> ships;     // ship, map, x, y
    std::set<std::array<int, 5>> tilesSet;  // map, layer, x, y, value
    std::set<std::string> badSeeds;
    bool ending = false;

private:
    bool isReached(int m, int x, int y) const {
        auto r = reached.find(m);
        if (r == reached.end()) return false;
        const tiles::MapGrid& g = grids.at(m);
        if (g.loop) x = (x % g.w + g.w) % g.w, y = (y % g.h + g.h) % g.h;
        return !g.outside(x, y) && r->second[size_t(y * g.w + x)];
    }

    void flood() {
        reached.clear();
        for (const auto& [m, l, x, y, v] : tilesSet) {
            tiles::MapGrid& g = grids.at(m);
            if (!g.outside(x, y)) g.cells[size_t(l) * g.w * g.h + size_t(y) * g.w + x] = uint8_t(v);
        }
        for (const auto& [m, sx, sy] : seeds) {
            entered.insert(m);
            if (!grids.count(m)) continue;
            const tiles::MapGrid& g = grids.at(m);
            if (!tiles::walkable(g, at, sx, sy))
                badSeeds.insert("map " + std::to_string(m) + " tile (" + std::to_string(sx) + ", " +
                                std::to_string(sy) + "): the party is put where it cannot stand");
            auto& r = reached.try_emplace(m, std::vector<bool>(size_t(g.w * g.h), false)).first->second;
            std::deque<std::pair<int, int>> q{{sx, sy}};
            while (!q.empty()) {
                auto [x, y] = q.front();
                q.pop_front();
                if (g.loop) x = (x + g.w) % g.w, y = (y + g.h) % g.h;
                if (g.outside(x, y) || r[size_t(y * g.w + x)]) continue;
                r[size_t(y * g.w + x)] = true;
                for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
                    int nx = x + dx, ny = y + dy;
                    if ((g.loop || !g.outside(nx, ny)) && tiles::walkable(g, at, nx, ny))
                        q.push_back({nx, ny});
                }
            }
        }
    }

    // An event is met when the party can stand on it, beside it, or talk to it over a counter;
    // layer 0 runs when its map is entered.
    bool touchable(const CovEvent& e) const {
        if (!entered.count(e.map)) return false;
        if (e.sou == 0) return true;
        if (!grids.count(e.map)) return false;
        if (isReached(e.map, e.x, e.y)) return true;
        const tiles::MapGrid& g = grids.at(e.map);
        for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
            if (isReached(e.map, e.x + dx, e.y + dy)) return true;
            int v = g.tile(0, e.x + dx, e.y + dy);
            bool counter = v < int(at[0].size()) && at[0][size_t(v)][0] == tiles::T_COUNTER;
            if (counter && isReached(e.map, e.x + 2 * dx, e.y + 2 * dy)) return true;
        }
        return false;
    }

    bool open(const CovPage& p) const {
        for (const auto& [kind, no, val] : p.conds) {
            if (kind == 0 && val == 1 && !items.count(no)) return false;
            if (kind == 2 && val > 0 && !vals.count(no)) return false;
            if (kind == 3 && val == 1 && !flags.count(no)) return false;
        }
        return true;
    }

    void touch(const CovEvent& e) {
        if (!touchable(e)) return;
        for (const CovPage& p : e.pages) {
            if (!open(p)) continue;
            if (p.picture == -2) groups.insert(p.group);
            if (p.script) effects(*p.script, e.map);
        }
    }

    // What a script gives, on any branch; a variable operand gives nothing known.
    void effects(const Script& s, int map) {
        int now = map;
        for (int i = 0; i < s.getSuuStep(); ++i) {
            const ScrCmnd& c = *s.getScrCmnd(i);
            auto lit = [&](int k) { return c.getSuuArgs() > k && !c.isVar(k); };
            switch (c.getAsrt()) {
                case C::ASRT_WORP:
                    if (lit(0)) now = c.getArg(0), entered.insert(now);
                    break;
                case C::ASRT_SETPOS_P:
                    if (lit(0) && lit(1)) seeds.insert({now, c.getArg(0), c.getArg(1)});
                    break;
                case C::ASRT_FLG_ON:
                    if (lit(0)) flags.insert(c.getArg(0));
                    break;
                case C::ASRT_ADD_ITEM:
                case C::ASRT_SET_ITEM:
                    if (lit(0) && (!lit(1) || c.getArg(1) > 0)) items.insert(c.getArg(0));
                    break;
                case C::ASRT_SHOP:
                case C::ASRT_BUY:
                    for (int k = 2; k < c.getSuuArgs(); ++k)
                        items.insert(c.getArg(k)), sold[now].insert(c.getArg(k));
                    break;
                case C::ASRT_VAL_SET:
                    if (lit(0) && (!lit(1) || c.getArg(1) > 0)) vals.insert(c.getArg(0));
                    break;
                case C::ASRT_VAL_INC:
                    if (lit(0)) vals.insert(c.getArg(0));
                    break;
                case C::ASRT_SYS_SET:
                    if (lit(0)) sysSet.insert(c.getArg(0));
                    break;
                case C::ASRT_SHIP_SET:
                    if (lit(0) && lit(1) && lit(2) && lit(3))
                        ships.insert({c.getArg(0), c.getArg(1), c.getArg(2), c.getArg(3)});
                    break;
                case C::ASRT_SET_TIP:  // layer, value, x, y
                    if (lit(1) && lit(2) && lit(3))
                        tilesSet.insert({now, c.getArg(0), c.getArg(2), c.getArg(3), c.getArg(1)});
                    break;
                case C::ASRT_BTL:
                    if (lit(1)) groups.insert(c.getArg(1));
                    break;
                case C::ASRT_END_GAME:
                    ending = true;
                    break;
                case C::ASRT_SAVE:
                    saveMaps.insert(now);
                    break;
                case C::ASRT_VISIT:
                    if (lit(3)) warpNames.insert(c.getArg(3));
                    break;
                default:
                    break;
            }
        }
    }

    // A generated map's floor exits put the party on their arrival points.
    void floorsOf(int m) {
        if (!generated(size_t(m))) return;
        for (int r : Main::MAP_INF[size_t(m)][Main::MI_RND].ints()) {
            const Row& f = Main::INF_RND[size_t(r)];
            const Cell& d = f[Main::IR_DATA];
            const Cell& back = f[Main::IR_BACK];
            for (int k : {6, 7})
                if (d.size() > size_t(k) && d[k] >= 0 && back.size() == 2)
                    seeds.insert({d[k], back[0], back[1]});
        }
    }

    // A ship beside a walked tile carries the party over what it can cross, to land beside it; a
    // bird lands on any walkable tile it flies over.
    void sail(const std::array<int, 4>& s) {
        const auto [no, m, sx, sy] = s;
        if (no < 0 || size_t(no) >= Main::INF_SHIP.size() || !grids.count(m)) return;
        bool boardable = isReached(m, sx, sy);
        for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}})
            boardable = boardable || isReached(m, sx + dx, sy + dy);
        if (!boardable) return;
        const auto tl = Main::INF_SHIP[size_t(no)].tipList();
        const std::vector<int> geos(tl.begin(), tl.end());
        const bool bird = Main::INF_SHIP[size_t(no)].type == 1;
        const tiles::MapGrid& g = grids.at(m);
        std::vector<bool> seen(size_t(g.w * g.h), false);
        std::deque<std::pair<int, int>> q{{sx, sy}};
        while (!q.empty()) {
            auto [x, y] = q.front();
            q.pop_front();
            if (g.loop) x = (x + g.w) % g.w, y = (y + g.h) % g.h;
            if (g.outside(x, y) || seen[size_t(y * g.w + x)]) continue;
            seen[size_t(y * g.w + x)] = true;
            if (bird && tiles::walkable(g, at, x, y)) seeds.insert({m, x, y});
            for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
                int nx = x + dx, ny = y + dy;
                if (!g.loop && g.outside(nx, ny)) continue;
                if (tiles::sailable(g, at, nx, ny, geos))
                    q.push_back({nx, ny});
                else if (tiles::walkable(g, at, nx, ny))
                    seeds.insert({m, (nx + g.w) % g.w, (ny + g.h) % g.h});
            }
        }
    }
};

// Items the rules give a meaning to, by number.
std::vector<int> namedItems() {
    return {Main::NO_ITEM_MAP,
            Main::NO_ITEM_SUZU,
            Main::NO_ITEM_CAPA,
            Main::NO_ITEM_LUCK,
            Main::NO_ITEM_LUCK2,
            Main::NO_ITEM_KEIZU0,
            Main::NO_ITEM_DEC99,
            Main::NO_ITEM_HOUGYOKU,
            Main::NO_ITEM_HIHOUS[0],
            Main::NO_ITEM_HIHOUS[1],
            Main::NO_ITEM_HIHOUS[2],
            NO_ITEM_EXP_FULL,
            NO_ITEM_EXP_HALF,
            NO_ITEM_REVIVE,
            NO_ITEM_NOHP,
            219};
}

// What a person's script makes them: an innkeeper or a journal keeper wherever they stand, else the
// one the script is named for (a second page's "_again", "_wait", "_after" or "_hint" is the same
// person later on).
std::string roleOf(const CovPage& p) {
    for (int i = 0; i < p.script->getSuuStep(); ++i) {
        const int a = p.script->getScrCmnd(i)->getAsrt();
        if (a == C::ASRT_INN) return "innkeeper";
        if (a == C::ASRT_SAVE) return "journal keeper";
    }
    std::string stem = p.scriptName;
    for (const char* later : {"_again", "_wait", "_after", "_hint"}) {
        const size_t at = stem.rfind(later);
        if (at != std::string::npos && at + std::string_view(later).size() == stem.size()) stem.erase(at);
    }
    return stem;
}

// Townspeople of different roles wear different looks: the cells of the person sheets worn, each
// with the roles that wear it.
std::vector<std::string> sharedLooks(const CovInput& in) {
    std::map<std::array<int, 3>, std::set<std::string>> worn;
    for (const CovEvent& e : in.events)
        for (const CovPage& p : e.pages)
            if (p.script && p.picture >= 0 && size_t(p.picture) < Main::FNM_IMGS.size() &&
                Main::FNM_IMGS[size_t(p.picture)].starts_with("chara"))
                worn[{p.picture, p.srcX, p.srcY}].insert(roleOf(p));
    std::vector<std::string> gaps;
    for (const auto& [look, roles] : worn)
        if (roles.size() > 1) {
            std::string who;
            for (const std::string& r : roles) who += (who.empty() ? "" : ", ") + r;
            gaps.push_back("picture " + std::to_string(look[0]) + " cell (" + std::to_string(look[1]) + ", " +
                           std::to_string(look[2]) + "): worn by people of different roles: " + who);
        }
    return gaps;
}

}  // namespace

std::vector<std::string> coverageGaps(const CovInput& in) {
    Walk w(in);
    w.run();
    std::vector<std::string> gaps;
    for (size_t m = 0; m < Main::MAP_INF.size(); ++m)
        if ((stored(m) || generated(m)) && !w.entered.count(int(m)))
            gaps.push_back(mapName(m) + ": never entered");
    for (int it : namedItems())
        if (!w.items.count(it)) gaps.push_back("item " + std::to_string(it) + ": never obtained");
    // Magic is met when a monster met or the first companion knows it, or an item obtained casts it;
    // the revival after a defeat comes with its item.
    std::set<int> magic, jobs{4};
    for (int g : w.groups)
        for (int k = 0; g >= 0 && size_t(g) < Main::GROUP_INF.size() && k < 4; ++k) {
            const int e = Main::GROUP_INF[size_t(g)][Main::GI_ENE + k];
            if (e >= 0 && size_t(e) < Main::ENE_INF.size())
                jobs.insert(Main::ENE_INF[size_t(e)][Main::IE_JOB]);
        }
    for (int j : jobs)
        if (size_t(j) < Main::MGC_JOB.size())
            for (size_t k = 0; k < Main::MGC_JOB[size_t(j)].size(); k += 2)
                magic.insert(Main::MGC_JOB[size_t(j)][k]);
    constexpr int KIND_MAGIC_ITEM = 3;
    for (int it : w.items)
        if (it >= 0 && size_t(it) < Main::INF_ITM.size() &&
            Main::INF_ITM[size_t(it)].numOr0(Main::II_KIND) == KIND_MAGIC_ITEM)
            magic.insert(Main::INF_ITM[size_t(it)].numOr0(Main::II_MGC));
    if (w.items.count(NO_ITEM_REVIVE)) magic.insert(NO_MGC_REVIVE);
    for (int m : {NO_MGC_COVER, NO_MGC_NOHP, NO_MGC_REVIVE, int(Main::NO_MGC_ESA)})
        if (!magic.count(m)) gaps.push_back("magic " + std::to_string(m) + ": never met");
    if (!w.flags.count(ThreadSave::NO_FLG_HYOUKA))
        gaps.push_back("flag " + std::to_string(ThreadSave::NO_FLG_HYOUKA) +
                       " (the rating prompt): never set");
    // The system numbers a script may write.
    for (int no : {0, 29, 30, 110, 121, 122, 123})
        if (!w.sysSet.count(no)) gaps.push_back("system value " + std::to_string(no) + ": never set");
    if (!w.vals.count(52)) gaps.push_back("value 52 (online-event battles): never set");
    // A save sets the recovery point (value 158) to the warp named after its map; the defeat text
    // promises the party wakes outside the last town whose journal it signed.
    bool recovery = false;
    for (int m : w.saveMaps) {
        const bool named = w.warpNames.count(m) > 0;
        recovery |= named && !std::count(tiles::WARP_NAME_MAPS.begin(), tiles::WARP_NAME_MAPS.end(), m);
        if (!named) gaps.push_back(mapName(size_t(m)) + ": a save here names no recovery point");
    }
    if (!recovery) gaps.push_back("value 158 (the recovery point): never set");
    // The hint after a defeat says the revive item is sold in map 4.
    constexpr int MAP_REVIVE_SHOP = 4;
    if (!w.sold[MAP_REVIVE_SHOP].count(NO_ITEM_REVIVE))
        gaps.push_back("item " + std::to_string(NO_ITEM_REVIVE) + ": the defeat hint says " +
                       mapName(MAP_REVIVE_SHOP) + " sells it, and no shop there does");
    gaps.insert(gaps.end(), w.badSeeds.begin(), w.badSeeds.end());
    if (!w.ending) gaps.push_back("the ending: no END_GAME is reached");
    for (const std::string& g : sharedLooks(in)) gaps.push_back(g);
    // Every command, in some sample script.
    std::set<int> used;
    for (const auto& [name, s] : in.scripts)
        for (int i = 0; i < s->getSuuStep(); ++i) used.insert(s->getScrCmnd(i)->getAsrt());
    for (const scr::Layout& l : scr::layouts())
        if (!used.count(l.asrt)) gaps.push_back("command " + std::string(l.name) + ": in no script");
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

void checkCoverage(const CovInput& in) {
    const std::vector<std::string> gaps = coverageGaps(in);
    const std::set<std::string>& open = OPEN_GAPS;
    std::string msg;
    for (const std::string& g : gaps)
        if (!open.count(g)) msg += "\n  " + g;
    for (const std::string& g : open)
        if (!std::binary_search(gaps.begin(), gaps.end(), g))
            msg += "\n  closed, remove it from the open gaps: " + g;
    if (!msg.empty()) throw BuildError("what the sample game lets a player meet:" + msg);
}

}  // namespace orv::mkdata
