// Map events (data/src/events/<map data name>.txt) and scripts (data/src/scripts/<name>.txt): read,
// checked with file and line, and written per language as the map event blocks and the common
// scripts of the game data.
//
// An events file holds, one item a line ('#' starts a comment line):
//   event LAYER NUMBER X Y              an event at tile (X, Y); its pages follow
//   copy LAYER NUMBER X Y OF_LAYER OF_NUMBER   an event that shows the pages of another one
//   page [field=value ...]              a page: speed pass facing animspeed stepinplace picture
//                                       x y w h pattern frequency move
//   if item N held|none, if slot N filled|empty, if value N >= V, if flag N set|clear,
//   if companion N alive|dead           a condition of the page
//   script NAME | script page LAYER NUMBER PAGE   the page's script, or that of another page
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "../MapRules.h"
#include "Builder.h"
#include "BuilderCoverage.h"
#include "BuilderCurve.h"
#include "ByteArray.h"
#include "GameError.h"
#include "Main.h"
#include "Script.h"
#include "srt/ScrAsm.h"

namespace orv::mkdata {
namespace fs = std::filesystem;

namespace {

// Does not return, so the parsing code below can use a value straight after the check that guards
// it.
[[noreturn]] void fail(const std::string& where, const std::string& msg) {
    throw BuildError(where + ": " + msg);
}

// The most events on a map, pages in an event and conditions on a page. writeEvents stores the
// page and condition counts in single bytes.
constexpr int SUU_EVENT = 96, SUU_PTN = 8, SUU_JOUKEN = 8;
// The common scripts of the game data, in order: boarding a ship, landing.
constexpr const char* COMMON_SCRIPTS[] = {"ship_on", "ship_off"};

// One condition as it is written out. kind is 0 for item, 1 for slot, 2 for value, 3 for flag and
// 5 for companion. val is the bound for a value, and otherwise 1 for the first word of the pair
// (held, filled, set, alive) and 0 for the second.
struct Cond {
    int kind, no, val;
};

// A page has a script name, a reference to another page's script, or neither. readEvents refuses a
// second script line, so it never has both.
struct Page {
    int line = 0;
    // speed pass facing animspeed stepinplace picture x y w h pattern frequency move
    std::map<std::string, int> f;
    std::vector<Cond> conds;
    std::string script;  // a script name, or empty
    // When set, refSou, refNo and refPtn give the layer, number and page whose script this page
    // runs.
    bool ref = false;
    int refSou = 0, refNo = 0, refPtn = 0;
    // Kept because references are followed and scripts assembled only after the whole file is
    // read, when an error must still point at this line.
    int scriptLine = 0;
};

// An event is known by its layer and number together, which are unique on a map. A copy keeps its
// own place but has no pages, only the layer and number of the event it shows.
struct Eve {
    int line = 0;
    int sou = 0, no = 0, x = 0, y = 0;
    bool copy = false;
    int copySou = 0, copyNo = 0;
    std::vector<Page> pages;
};

// The inclusive range a page field accepts, and the value it takes when the page line leaves it
// out.
struct Field {
    const char* name;
    int lo, hi, dflt;
};
// Picture -2 marks a battle page, whose x is then a monster group. The range of x here is the wide
// one for other pages, and readEvents narrows it for battle pages.
constexpr Field FIELDS[] = {
    {"speed", 0, 4, 0},       {"pass", 0, 1, 0},       {"facing", 0, 3, 2},     {"animspeed", 0, 127, 0},
    {"stepinplace", 0, 1, 0}, {"picture", -2, 41, -1}, {"x", -32768, 32767, 0}, {"y", 0, 255, 0},
    {"w", 0, 255, 0},         {"h", 0, 255, 0},        {"pattern", 0, 3, 0},    {"frequency", 0, 127, 0},
    {"move", 0, 127, 0},
};

// Splits at any run of white space, so indentation and double blanks do not matter and a blank
// line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Accepts s only if all of it is a number within lo and hi. Both bounds must fit an int, which
// makes the final cast lossless.
int number(const std::string& s, const std::string& where, long long lo, long long hi, const char* what) {
    long long v = 0;
    size_t used = 0;
    try {
        v = std::stoll(s, &used);
    } catch (const std::exception&) {
        // Reached when s does not start with a number, is empty as in speed=, or is too big for a
        // long long. All of these are reported as not a whole number.
        used = 0;
    }
    // stoll stops at the first character it cannot use, so 12a gives 12 with used at 2 of 3
    // characters and is refused.
    if (used == 0 || used != s.size()) fail(where, std::string(what) + " '" + s + "' is not a whole number");
    if (v < lo || v > hi)
        fail(where,
             std::string(what) + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

// Works in two passes. The first reads line by line, adding pages to the latest event and
// conditions or scripts to its latest page. The second checks copies and references once all
// events are known, so a line may name an event that comes later in the file.
std::vector<Eve> readEvents(const fs::path& p, const std::string& file, const tiles::MapGrid& g) {
    std::vector<Eve> evs;
    int lineNo = 0;
    std::istringstream in(readFile(p));
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Files with Windows line ends leave a carriage return that getline does not remove.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto w = words(line);
        // Skipped lines have been counted already, so the numbers in messages match the file. The
        // test looks at the first word, so an indented # starts a comment too.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string where = file + " line " + std::to_string(lineNo);
        if (w[0] == "event" || w[0] == "copy") {
            const bool copy = w[0] == "copy";
            if (w.size() != (copy ? 7u : 5u))
                fail(where, copy ? "copy LAYER NUMBER X Y OF_LAYER OF_NUMBER" : "event LAYER NUMBER X Y");
            Eve e;
            e.line = lineNo;
            e.sou = number(w[1], where, 0, 3, "layer");
            e.no = number(w[2], where, 0, 127, "number");
            if (e.sou == 2 && (e.no == 0 || (e.no >= 47 && e.no <= 50)))
                fail(where, "layer 2 number " + w[2] + " belongs to the game (party walker, ships)");
            // The limits come from the map's own grid, so an event cannot lie outside its map.
            e.x = number(w[3], where, 0, g.w - 1, "x");
            e.y = number(w[4], where, 0, g.h - 1, "y");
            if (copy) {
                e.copy = true;
                e.copySou = number(w[5], where, 0, 3, "copied layer");
                e.copyNo = number(w[6], where, 0, 127, "copied number");
            }
            // Copies and references look events up by layer and number, so a second event with the
            // same pair would make them ambiguous.
            for (const Eve& o : evs)
                if (o.sou == e.sou && o.no == e.no)
                    fail(where, "event " + w[1] + " " + w[2] + " is given twice (line " +
                                    std::to_string(o.line) + ")");
            evs.push_back(e);
            if (evs.size() > SUU_EVENT)
                fail(where, "over " + std::to_string(SUU_EVENT) + " events on one map");
            continue;
        }
        // A copy shows the pages of another event, so page, if and script lines may not follow it.
        if (evs.empty() || evs.back().copy) fail(where, w[0] + " outside an event with pages");
        Eve& e = evs.back();
        if (w[0] == "page") {
            if (e.pages.size() >= SUU_PTN) fail(where, "over " + std::to_string(SUU_PTN) + " pages");
            Page pg;
            pg.line = lineNo;
            // Every field gets its default first, so writeEvents can read each one with at() even
            // if the page line names none.
            for (const Field& f : FIELDS) pg.f[f.name] = f.dflt;
            for (size_t k = 1; k < w.size(); ++k) {
                size_t eq = w[k].find('=');
                // Without an equals sign eq is npos and name becomes the whole word. The test
                // below refuses that before f is used.
                std::string name = w[k].substr(0, eq);
                auto f = std::find_if(std::begin(FIELDS), std::end(FIELDS),
                                      [&](const Field& fd) { return name == fd.name; });
                if (eq == std::string::npos || f == std::end(FIELDS)) fail(where, "no page field " + w[k]);
                pg.f[name] = number(w[k].substr(eq + 1), where, f->lo, f->hi, f->name);
            }
            // Checked after the whole line because picture and x may come in either order. With
            // picture=-2, x=200 passes the table's range but is refused here, since groups run
            // from 0 to 159.
            if (pg.f["picture"] == -2)
                pg.f["x"] = number(std::to_string(pg.f["x"]), where, 0, 159, "monster group");
            e.pages.push_back(pg);
            continue;
        }
        if (e.pages.empty()) fail(where, w[0] + " before the first page");
        Page& pg = e.pages.back();
        if (w[0] == "if") {
            if (pg.conds.size() >= SUU_JOUKEN)
                fail(where, "over " + std::to_string(SUU_JOUKEN) + " conditions");
            // Reads the last word of a condition with two outcomes. The line must have exactly
            // four words, the last being yes or no as passed in, and the result is 1 for yes and 0
            // for no.
            auto two = [&](const char* yes, const char* no) {
                if (w.size() != 4 || (w[3] != yes && w[3] != no))
                    fail(where, "if " + w[1] + " N " + yes + "|" + no);
                return w[3] == yes ? 1 : 0;
            };
            if (w.size() < 3) fail(where, "a condition needs a kind and a number");
            if (w[1] == "item") {
                pg.conds.push_back({0, number(w[2], where, 0, 255, "item"), two("held", "none")});
            } else if (w[1] == "slot") {
                pg.conds.push_back({1, number(w[2], where, 0, 19, "slot"), two("filled", "empty")});
            } else if (w[1] == "value") {
                if (w.size() != 5 || w[3] != ">=") fail(where, "if value N >= V");
                // The line if value 12 >= 300 is stored as kind 2, number 12 and bound 300.
                pg.conds.push_back(
                    {2, number(w[2], where, 0, 159, "value"), number(w[4], where, -32768, 32767, "bound")});
            } else if (w[1] == "flag") {
                pg.conds.push_back({3, number(w[2], where, 0, 998, "flag"), two("set", "clear")});
            } else if (w[1] == "companion") {
                pg.conds.push_back({5, number(w[2], where, 0, 19, "slot"), two("alive", "dead")});
            } else {
                fail(where, "no condition kind " + w[1]);
            }
        } else if (w[0] == "script") {
            if (!pg.script.empty() || pg.ref) fail(where, "the page has a script already");
            pg.scriptLine = lineNo;
            if (w.size() == 2) {
                pg.script = w[1];
            } else if (w.size() == 5 && w[1] == "page") {
                pg.ref = true;
                pg.refSou = number(w[2], where, 0, 3, "layer");
                pg.refNo = number(w[3], where, 0, 127, "number");
                // Pages are counted from 0, so 7 is the highest. Whether the named event has that
                // page is checked once the file is read.
                pg.refPtn = number(w[4], where, 0, SUU_PTN - 1, "page");
            } else {
                fail(where, "script NAME or script page LAYER NUMBER PAGE");
            }
        } else {
            fail(where, "unknown line " + w[0]);
        }
    }
    // Copies end at an event with pages; script references at a page with a script; no circles.
    auto find = [&](int sou, int no) -> const Eve* {
        for (const Eve& e : evs)
            if (e.sou == sou && e.no == no) return &e;
        return nullptr;
    };
    // Follows copies from an event to the one that holds the pages, and returns from itself if it
    // is no copy.
    auto withPages = [&](const Eve& from, const std::string& where) -> const Eve& {
        const Eve* e = &from;
        for (size_t hops = 0; e->copy; ++hops) {
            // A chain without a circle passes each event at most once, so more hops than there are
            // events means it has come round again.
            if (hops > evs.size()) fail(where, "copies run in a circle");
            e = find(e->copySou, e->copyNo);
            if (!e) fail(where, "copies no event of this map");
        }
        return *e;
    };
    for (const Eve& e : evs) {
        const std::string where = file + " line " + std::to_string(e.line);
        if (e.copy) {
            withPages(e, where);
            continue;
        }
        if (e.pages.empty()) fail(where, "an event needs 1-" + std::to_string(SUU_PTN) + " pages");
        for (const Page& pg : e.pages) {
            const Page* p = &pg;
            // Follows the references from page to page until one that is no reference. Messages
            // name the script line of the page where the chain began, even if a later link is
            // broken.
            for (size_t hops = 0; p->ref; ++hops) {
                const std::string at = file + " line " + std::to_string(pg.scriptLine);
                // The map holds at most this many pages, so a longer chain must have visited one
                // of them twice.
                if (hops > SUU_PTN * evs.size()) fail(at, "script references run in a circle");
                const Eve* t = find(p->refSou, p->refNo);
                if (!t) fail(at, "the script reference names no event of this map");
                // The reference may name a copy, and its page number then counts in the pages that
                // copy shows.
                const Eve& tp = withPages(*t, at);
                if (p->refPtn >= static_cast<int>(tp.pages.size()))
                    fail(at, "the script reference names no page");
                p = &tp.pages[static_cast<size_t>(p->refPtn)];
            }
            // A page without a script is fine by itself, but a reference must end at a script.
            if (pg.ref && p->script.empty())
                fail(file + " line " + std::to_string(pg.scriptLine),
                     "the script reference ends at a page without a script");
        }
    }
    return evs;
}

using Texts = std::map<std::string, std::string>;

// Assembles scripts on first use and keeps the result, so a script used by many pages is read and
// assembled once. It holds texts by reference, so that map must outlive it.
class Scripts {
public:
    Scripts(const fs::path& dir, const Texts& texts) : dir(dir), texts(texts) {}

    // usedAt is the place named in the message if the file does not exist. The returned reference
    // stays valid while other scripts are added, because a std::map does not move its entries.
    const plat::ByteArray& get(const std::string& name, const std::string& usedAt) {
        auto it = done.find(name);
        if (it != done.end()) return it->second;
        fs::path p = dir / (name + ".txt");
        if (!fs::exists(p)) fail(usedAt, "no script " + name + " (scripts/" + name + ".txt)");
        // Looks up a text key for the assembler. An unknown key gives nullopt, not an empty
        // string.
        auto textOf = [&](const std::string& key) -> std::optional<std::string> {
            auto t = texts.find(key);
            return t == texts.end() ? std::nullopt : std::optional<std::string>(t->second);
        };
        try {
            return done.emplace(name, ScrAsm::assemble(readFile(p), "scripts/" + name + ".txt", textOf))
                .first->second;
        } catch (const GameError& e) {
            // Turned into a BuildError so that a faulty script is reported by the same type as the
            // other errors here.
            throw BuildError(e.what());
        }
    }
    // Holds only the scripts asked for through get so far, so it is complete only after the events
    // and the common scripts have been written.
    const std::map<std::string, plat::ByteArray>& all() const { return done; }

private:
    fs::path dir;
    const Texts& texts;
    std::map<std::string, plat::ByteArray> done;
};

// Writes one map's block. No field names or offsets go into it, so order and width are all that
// tell the values apart, and a change to either changes the format. A map without events is just
// the short 0.
void writeEvents(plat::ByteArray& out, const std::vector<Eve>& evs, Scripts& srts, const std::string& file) {
    out.writeShort(evs.empty() ? 0 : 1);
    if (evs.empty()) return;
    out.writeShort(static_cast<int>(evs.size()));
    for (const Eve& e : evs) {
        out.writeByte(e.sou);
        out.writeByte(e.no);
        out.writeShort(e.x);
        out.writeShort(e.y);
        // A page count of 0 marks a copy, and the layer and number of the shown event follow. It
        // cannot be mistaken for an event with pages, because readEvents demands at least one.
        out.writeByte(e.copy ? 0 : static_cast<int>(e.pages.size()));
        if (e.copy) {
            out.writeByte(e.copySou);
            out.writeByte(e.copyNo);
            continue;
        }
        for (const Page& pg : e.pages) {
            auto f = [&](const char* n) { return pg.f.at(n); };
            out.writeByte(f("speed"));
            out.writeByte(f("pass"));
            out.writeByte(f("facing"));
            out.writeByte(f("animspeed"));
            out.writeByte(f("stepinplace"));
            out.writeByte(f("picture"));
            // x takes two bytes because its range is -32768 to 32767. The other page fields each
            // fit in one.
            out.writeShort(f("x"));
            out.writeByte(f("y"));
            out.writeByte(f("w"));
            out.writeByte(f("h"));
            out.writeByte(f("pattern"));
            out.writeByte(f("frequency"));
            out.writeByte(f("move"));
            out.writeByte(static_cast<int>(pg.conds.size()));
            for (const Cond& c : pg.conds) {
                out.writeByte(c.kind);
                out.writeShort(c.no);
                out.writeShort(c.val);
            }
            // The byte that comes first tells what follows: 1 for a script, with its length and
            // its bytes in full, 2 for a reference as layer, number and page, and 0 for nothing.
            if (!pg.script.empty()) {
                const plat::ByteArray& b =
                    srts.get(pg.script, file + " line " + std::to_string(pg.scriptLine));
                out.writeByte(1);
                out.writeInt(static_cast<int32_t>(b.length()));
                out.writeBytes(b.bytes());
            } else if (pg.ref) {
                out.writeByte(2);
                out.writeByte(pg.refSou);
                out.writeByte(pg.refNo);
                out.writeByte(pg.refPtn);
            } else {
                out.writeByte(0);
            }
        }
    }
}

// The events as the game shows them, copies and script references followed, with every script.
CovInput coverageInput(const std::vector<std::pair<int, std::vector<Eve>>>& maps, Scripts& srts) {
    CovInput in;
    for (const auto& [name, bytes] : srts.all()) {
        auto s = std::make_unique<Script>(10, 10, 10);
        // setByData works on a copy, so the bytes kept in srts are left alone.
        plat::ByteArray b = bytes;
        if (!s->setByData(b)) fail("scripts/" + name + ".txt", "does not load back");
        in.scripts.emplace(name, std::move(s));
    }
    // Named, not bound: the lambda below takes evs, which clang 14 cannot do with a binding.
    for (const auto& entry : maps) {
        const auto& m = entry.first;
        const auto& evs = entry.second;
        // readEvents has checked that every copy and reference ends at an event with pages.
        auto find = [&](int sou, int no) -> const Eve& {
            // Has no guard against circles and relies on the checks in readEvents, both for ending
            // and for e being found.
            const Eve* e = nullptr;
            for (bool again = true; again;) {
                again = false;
                for (const Eve& o : evs)
                    if (o.sou == sou && o.no == no) e = &o;
                // The event found is itself a copy, so the search starts over with the layer and
                // number it points to.
                if (e->copy) sou = e->copySou, no = e->copyNo, again = true;
            }
            return *e;
        };
        for (const Eve& e : evs) {
            CovEvent ce{m, e.sou, e.x, e.y, {}};
            // A copy contributes its own layer and position together with the pages of the event
            // it shows.
            const Eve& shown = e.copy ? find(e.copySou, e.copyNo) : e;
            for (const Page& pg : shown.pages) {
                CovPage cp;
                cp.pass = pg.f.at("pass") != 0;
                cp.picture = pg.f.at("picture");
                if (cp.picture == -2) cp.group = pg.f.at("x");
                for (const Cond& c : pg.conds) cp.conds.push_back({c.kind, c.no, c.val});
                const Page* p = &pg;
                while (p->ref) p = &find(p->refSou, p->refNo).pages[static_cast<size_t>(p->refPtn)];
                // Points at the Script owned by in.scripts, so the events must not be used after
                // that map is gone. at() finds the name because writeEvents has already fetched
                // the script of each page through the same srts.
                if (!p->script.empty()) cp.script = in.scripts.at(p->script).get();
                ce.pages.push_back(std::move(cp));
            }
            in.events.push_back(std::move(ce));
        }
    }
    return in;
}

}  // namespace

// Builds the event block of each stored map into Main::mapeve and the common scripts into
// Main::srtCmns, and returns a readable listing of the scripts. Main::MAP_INF and Main::mapdt must
// be filled beforehand, since they decide which maps exist and how large they are.
std::string buildEvents(const fs::path& src, const std::map<std::string, std::string>& texts, bool check) {
    Scripts srts(src / "scripts", texts);
    std::vector<std::pair<int, std::vector<Eve>>> maps;
    std::set<std::string> used;
    const fs::path dir = src / "events";
    if (fs::exists(dir)) {
        for (const auto& ent : fs::directory_iterator(dir)) {
            const std::string nm = ent.path().stem().string();
            if (ent.path().extension() != ".txt") continue;
            bool known = false;
            // A file counts only if a map has its name and also has stored data. The loop below
            // starts from the maps, so without this check a misspelt file name would be ignored
            // silently.
            for (size_t m = 0; m < Main::MAP_INF.size(); ++m)
                known = known || (Main::MAP_INF[m][Main::MI_NM].str() == nm && Main::mapdt[m]);
            if (!known) fail("events/" + nm + ".txt", "no stored map has the data name " + nm);
        }
    }
    for (size_t m = 0; m < Main::MAP_INF.size(); ++m) {
        const std::string& nm = Main::MAP_INF[m][Main::MI_NM].str();
        if (nm.empty() || !Main::mapdt[m]) continue;
        const fs::path p = dir / (nm + ".txt");
        std::vector<Eve> evs;
        const std::string file = "events/" + nm + ".txt";
        // A map may do without an events file. evs then stays empty and the block says there are
        // none.
        if (fs::exists(p))
            evs = readEvents(p, file,
                             tiles::MapGrid::unpack(*Main::mapdt[m], Main::MAP_INF[m][Main::MI_LOOP] != 0));
        auto eve = std::make_shared<plat::ByteArray>();
        writeEvents(*eve, evs, srts, file);
        // Kept in readable form for the checks further down, as the block itself is compressed
        // next.
        maps.emplace_back(static_cast<int>(m), evs);
        eve->compress();
        Main::mapeve[m] = eve;
    }
    Main::srtCmns.clear();
    // The position in Main::srtCmns is the script's number, so the order of COMMON_SCRIPTS
    // matters. These are fetched even if no page uses them, and thus also appear in the listing.
    for (const char* nm : COMMON_SCRIPTS) Main::srtCmns.push_back(srts.get(nm, "the common scripts"));

    // Done only after all maps and the common scripts, because coverageInput takes its scripts
    // from what srts has gathered by then.
    if (check) {
        const CovInput in = coverageInput(maps, srts);
        checkCoverage(in);
        checkBalanceUses(loadCurve(src), in);
    }

    // The listing: every script as the loader reads it back.
    std::string listing = "# Every sample script as the game loads it (common scripts: ";
    // Gives each common script with its number: 0 ship_on, 1 ship_off.
    for (size_t i = 0; i < std::size(COMMON_SCRIPTS); ++i)
        listing += (i ? ", " : "") + std::to_string(i) + " " + COMMON_SCRIPTS[i];
    listing += ").\n";
    // The map is sorted by name, so the listing comes out in the same order whatever order the
    // scripts were used in.
    for (const auto& [name, bytes] : srts.all()) {
        Script s(10, 10, 10);
        plat::ByteArray b = bytes;
        // Loading back is tested here even when check is false.
        if (!s.setByData(b)) fail("scripts/" + name + ".txt", "does not load back");
        listing += "\n== " + name + "\n" + ScrAsm::disassemble(s);
    }
    return listing;
}

}  // namespace orv::mkdata
