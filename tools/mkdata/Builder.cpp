/*
 * Turns the tab-separated sheets, map grids and translated texts of a source folder into the
 * game's asset files. build() drives it: loadNumbers parses the sheets into the static tables of
 * Main, validate checks how they refer to each other, and then each language in turn lays its
 * texts over those statics and has the sections serialised from them. Because Main is shared
 * state, the numbers must be loaded and checked before a language pass begins. The results gather
 * in memory and reach the disk after the last language has passed. Faults found here are thrown as
 * BuildError with the sheet, row and column where known.
 */
#include "Builder.h"
#include "BuilderCurve.h"
#include "BuilderNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "ByteArray.h"
#include "GameData.h"
#include "GameDataLayout.h"
#include "Main.h"
#include "U16.h"

namespace orv::mkdata {
namespace fs = std::filesystem;
namespace L = layout;

// Japanese files lie directly in the 144 folder and other languages in a subfolder of it, so "en"
// gives DIR_DATA followed by "144/en/".
std::string dataFolder(const std::string& lang) {
    std::string d = std::string(DIR_DATA) + "144/";
    return lang == "ja" ? d : d + lang + "/";
}

// Binary mode hands over the bytes unchanged, carriage returns included; readTsv and loadMap strip
// those themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw BuildError(p.string() + ": cannot open");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// Being noreturn lets callers use it as the last branch of a check with no return after it. The
// where part usually comes from Tsv::where, so a message leads straight to the cell.
[[noreturn]] void fail(const std::string& where, const std::string& msg) {
    throw BuildError(where + ": " + msg);
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // The folders are made on demand, so the output root need not exist beforehand.
    fs::create_directories(p.parent_path());
    // Written through a temporary name so a failed run never leaves half a file behind.
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner block ends the stream's life, which closes the file before the rename below;
        // Windows refuses to rename a file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw BuildError(p.string() + ": cannot write");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw BuildError(p.string() + ": cannot write");
    }
    // Takes the place of a file already there under the final name, so a rebuild into the same
    // root works.
    fs::rename(tmp, p);
}

// Keeps empty parts: n separators give n + 1 strings, so "a,,b" gives "a", "" and "b", and an
// empty string gives one empty part. The line counters of readTsv and loadMap depend on this,
// since blank lines must still be counted.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

// ---- TSV tables ---------------------------------------------------------------------------

struct Tsv {
    std::string file;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // lines[r] is the source line of rows[r], counted from 1. The two vectors are filled together
    // and must stay equally long, because skipped comments and blank lines make row and line
    // numbers drift apart.
    std::vector<int> lines;

    std::string where(size_t r, const std::string& col) const {
        return file + " row " + std::to_string(r) + " (line " + std::to_string(lines[r]) + ") column " + col;
    }
    std::string whereRow(size_t r) const {
        return file + " row " + std::to_string(r) + " (line " + std::to_string(lines[r]) + ")";
    }
    // Throws when the column is absent, so a sheet lacking a needed column fails at its first use.
    // Optional columns are asked for with has() first, as validate does for ICON.
    int col(const std::string& name) const {
        auto it = std::find(header.begin(), header.end(), name);
        if (it == header.end()) fail(file, "no column " + name);
        return static_cast<int>(it - header.begin());
    }
    bool has(const std::string& name) const {
        return std::find(header.begin(), header.end(), name) != header.end();
    }
    // Searches the header on each call, so the order of columns in the sheet does not matter. The
    // reference points into rows and lasts only as long as the Tsv is left unchanged.
    const std::string& get(size_t r, const std::string& name) const { return rows[r][col(name)]; }
};

// Reads a TSV: the first line names the columns; blank lines and lines starting with '#' are
// skipped. When the first column is NO, every row's NO must be its row number.
Tsv readTsv(const fs::path& p) {
    Tsv t;
    t.file = p.filename().string();
    std::string text = readFile(p);
    int lineNo = 0;
    for (const std::string& raw : split(text, '\n')) {
        // Counted before anything is skipped, so the number matches what a text editor shows.
        ++lineNo;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line holding only tabs is not blank by this test: it becomes a row of empty cells.
        if (line.empty() || line[0] == '#') continue;
        auto cells = split(line, '\t');
        if (t.header.empty()) {
            t.header = cells;
            continue;
        }
        if (cells.size() > t.header.size())
            fail(t.file + " line " + std::to_string(lineNo), "more cells than columns");
        // Short rows are padded with empty cells, so trailing tabs may be left off and get() can
        // index every header column of every row.
        cells.resize(t.header.size());
        t.rows.push_back(cells);
        t.lines.push_back(lineNo);
    }
    if (t.header.empty()) fail(t.file, "no header row");
    // Other sheets and the code refer to rows by number, so an inserted or deleted line must not
    // shift them unnoticed. The comparison is on text: "03" is refused in row 3.
    if (t.header[0] == "NO") {
        for (size_t r = 0; r < t.rows.size(); ++r)
            if (t.rows[r][0] != std::to_string(r))
                fail(t.where(r, "NO"), "expected row number " + std::to_string(r));
    }
    return t;
}

// Parses one whole number, decimal or 0x hexadecimal, and insists on lo..hi. An empty string,
// trailing characters as in "12a" and a number too big for long long all fail as not a whole
// number; "-0x10" gives -16. Both bounds must fit in an int for the final cast to keep the value,
// as they do for the callers here.
int parseInt(const std::string& s, const std::string& where, long long lo, long long hi) {
    long long v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    bool neg = false;
    if (b < e && *b == '-') {
        neg = true;
        ++b;
    }
    int base = 10;
    // from_chars does not accept a 0x prefix, so it is cut off here. The length test wants at
    // least one character after it: a bare "0x" stays decimal, stops at the x and is refused.
    if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    auto [p, ec] = std::from_chars(b, e, v, base);
    // p != e catches text left over after the digits, which from_chars itself does not treat as an
    // error.
    if (b == e || ec != std::errc() || p != e) fail(where, "'" + s + "' is not a whole number");
    if (neg) v = -v;
    if (v < lo || v > hi)
        fail(where,
             "value " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

// Takes the positive code of a single value; for a list the caller negates the code first. BYTE
// and SHORT are signed, so 200 is refused in a BYTE column. Codes without a case get the full int
// range.
std::pair<long long, long long> rangeOf(int code) {
    switch (code) {
        case L::FLAG:
            return {0, 1};
        case L::BYTE:
            return {-128, 127};
        case L::SHORT:
            return {-32768, 32767};
        default:
            return {INT32_MIN, INT32_MAX};
    }
}

// A cell of the given field code from its source text: an empty list cell is an absent list.
Cell parseCell(const std::string& s, int code, const std::string& where) {
    // A negative code means a list whose elements have the code's positive counterpart. "3,5,-1"
    // becomes three numbers, while "3,,5" fails because an empty part is no number.
    if (code < 0) {
        if (s.empty()) return Cell();
        auto [lo, hi] = rangeOf(-code);
        std::vector<int> v;
        for (const auto& part : split(s, ',')) v.push_back(parseInt(part, where, lo, hi));
        if (v.size() > 127) fail(where, "a list holds at most 127 entries");
        return Cell::list(std::move(v));
    }
    // Relies on the codes from FLAG to INT being consecutive; the rest, TEXT among them, is taken
    // as text. An empty cell in a number column is an error and not a zero, since parseInt refuses
    // it.
    if (code >= L::FLAG && code <= L::INT) {
        auto [lo, hi] = rangeOf(code);
        return Cell::num(parseInt(s, where, lo, hi));
    }
    return Cell::text(s);
}

// ---- Texts per language -----------------------------------------------------------------

using Texts = std::map<std::string, std::string>;

Texts readTexts(const fs::path& p) {
    Tsv t = readTsv(p);
    int k = t.col("KEY"), v = t.col("TEXT");
    Texts out;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // emplace leaves an existing key alone and reports it, so a repeated key stops the build
        // instead of one text quietly hiding the other.
        if (!out.emplace(t.rows[r][k], t.rows[r][v]).second) fail(t.where(r, "KEY"), "key given twice");
    }
    return out;
}

// The text of table tbl, row i: "tbl.i", else the template "tbl.*" with %1$s as the row number.
std::string textOf(const Texts& tx, const std::string& tbl, size_t i) {
    // An exact key wins over the template and is returned as it stands, without filling in a row
    // number.
    auto it = tx.find(tbl + "." + std::to_string(i));
    if (it != tx.end()) return it->second;
    it = tx.find(tbl + ".*");
    // A missing text is not an error at this point. build() later insists on the explanations it
    // cannot do without.
    if (it == tx.end()) return "";
    std::string s = it->second;
    // Only the first %1$s is replaced: "Room %1$s" gives "Room 7" for row 7. A template without
    // one gives every row the same text.
    size_t p = s.find("%1$s");
    if (p != std::string::npos) s.replace(p, 4, std::to_string(i));
    return s;
}

// ---- Loading tables into the registry ---------------------------------------------------

struct Sources {
    // The sheets are kept after parsing because validate needs them to name the file, line and
    // column of a bad value. For most of them row r of the sheet is also entry r of the table in
    // Main; btlanm.tsv and tiles.tsv are different, as several of their rows can build one entry
    // and one row can cover many.
    Tsv items, magic, jobs, enemies, maps, areas, floors, groups, ailments, anims, tiles;
    // One flag per item, indexed by item number. It stays outside the item rows and is handed
    // separately to validateNumbers and GameData::writeSection.
    std::vector<bool> inactive;
};

// The cells follow the order of cols and not that of the sheet, so cols must match the index
// constants of Main with which the row is read later.
Row parseRow(const Tsv& t, size_t r, const std::vector<std::pair<std::string, int>>& cols) {
    Row row;
    for (const auto& [name, code] : cols) row.push_back(parseCell(t.get(r, name), code, t.where(r, name)));
    return row;
}

// Pairs names with codes purely by position. There must be at least as many codes as names, which
// is not checked here, so a column added to a list needs its code at the same place in the layout.
std::vector<std::pair<std::string, int>> columns(std::initializer_list<const char*> names,
                                                 std::span<const int> codes) {
    std::vector<std::pair<std::string, int>> out;
    size_t i = 0;
    for (const char* n : names) out.emplace_back(n, codes[i++]);
    return out;
}

Table parseTable(const Tsv& t, const std::vector<std::pair<std::string, int>>& cols) {
    Table out;
    for (size_t r = 0; r < t.rows.size(); ++r) out.push_back(parseRow(t, r, cols));
    return out;
}

// Items differ in shape by kind, so each row is parsed with a column list chosen by its II_KIND. A
// value in a column that the kind does not use is an error and is not silently dropped.
void loadItems(Sources& s) {
    const Tsv& t = s.items;
    Main::INF_ITM.clear();
    s.inactive.clear();
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // The bound of 7 matches the keys of names below; a new kind has to be added in both
        // places, or names.at throws.
        int kind = parseInt(t.get(r, "II_KIND"), t.where(r, "II_KIND"), 0, 7);
        s.inactive.push_back(parseInt(t.get(r, "INACTIVE"), t.where(r, "INACTIVE"), 0, 1) != 0);
        // Columns of each kind, in row order after the kind; every other column must stay empty.
        std::vector<std::pair<std::string, int>> cols;
        auto codes = L::itemLayout(kind);
        static const std::map<int, std::vector<const char*>> names{
            {0,
             {"II_PRICE", "II_STS", "II_ZOKU", "II_SICK", "II_SICK_PAR", "II_JOB_FLG", "II_JOB", "II_PAR",
              "II_CRIT", "II_REP", "II_ALL", "II_ANIM"}},
            {1,
             {"II_PRICE", "II_STS", "II_ZOKU", "II_SICK", "II_SICK_PAR", "II_JOB_FLG", "II_JOB", "II_PAR",
              "II_POS", "II_STONE"}},
            {2, {}},
            {3, {"II_PRICE", "II_USE", "II_MGC"}},
            {4, {"II_PRICE"}},
            {5, {"II_PRICE", "II_STS"}},
            {6, {"II_PRICE"}},
            {7, {"II_PRICE"}}};
        const auto& ns = names.at(kind);
        // The first two codes of an item layout have no entry in names, hence the offset: the
        // first listed column, II_PRICE for most kinds, takes codes[2].
        for (size_t i = 0; i < ns.size(); ++i) cols.emplace_back(ns[i], codes[i + 2]);
        for (size_t c = 0; c < t.header.size(); ++c) {
            const std::string& h = t.header[c];
            // NO, II_KIND and INACTIVE belong to every kind, and an empty cell cannot be
            // misplaced, so these pass without a look at the kind's columns.
            if (h == "NO" || h == "II_KIND" || h == "INACTIVE" || t.rows[r][c].empty()) continue;
            if (std::none_of(ns.begin(), ns.end(), [&](const char* n) { return h == n; }))
                fail(t.where(r, h), "not a column of item kind " + std::to_string(kind));
        }
        // The kind leads the row, so the first listed column lands at index 1. Kind 2 lists no
        // columns and its row holds the kind alone.
        Row row{Cell::num(kind)};
        for (const auto& [name, code] : cols)
            row.push_back(parseCell(t.get(r, name), code, t.where(r, name)));
        Main::INF_ITM.push_back(std::move(row));
    }
}

// One sheet feeds five parallel tables. Each pass pushes exactly one entry to each of them, so job
// r has index r in all five; a row that skipped one push would shift every later job in that
// table.
void loadJobs(const Tsv& t) {
    Main::STS_JOB.clear();
    Main::MGC_JOB.clear();
    Main::EXP_JOB.clear();
    Main::CHG_JOB.clear();
    Main::INF_JOB.clear();
    for (size_t r = 0; r < t.rows.size(); ++r) {
        Cell sts = parseCell(t.get(r, "STS_JOB"), L::LIST_SHORT, t.where(r, "STS_JOB"));
        if (sts.size() != 7 && sts.size() != 14) fail(t.where(r, "STS_JOB"), "needs 7 or 14 stats");
        Main::STS_JOB.push_back(sts.ints());
        Cell mgc = parseCell(t.get(r, "MGC_JOB"), L::LIST_SHORT, t.where(r, "MGC_JOB"));
        // Magic and level alternate in one flat list, such as 12,1,30,8 for magic 12 at level 1
        // and magic 30 at level 8. validate walks it two steps at a time and needs the even
        // length.
        if (mgc.size() % 2) fail(t.where(r, "MGC_JOB"), "needs pairs of magic and level");
        Main::MGC_JOB.push_back(mgc.ints());
        Cell exp = parseCell(t.get(r, "EXP_JOB"), L::LIST_BYTE, t.where(r, "EXP_JOB"));
        // Two numbers are the job's own curve. A single number names another job whose curve is
        // shared, and validate checks that it is an earlier one.
        if (exp.size() > 2) fail(t.where(r, "EXP_JOB"), "needs (a, b), one job number, or nothing");
        Main::EXP_JOB.push_back(exp);
        Main::CHG_JOB.push_back(parseRow(t, r,
                                         {{"CJ_NEED_LV", L::BYTE},
                                          {"CHG_JOB1", L::LIST_SHORT},
                                          {"CJ_AREAS", L::LIST_SHORT},
                                          {"CHG_JOB3", L::SHORT}}));
        Main::INF_JOB.push_back(
            parseRow(t, r, {{"IJ_SIZE", L::BYTE}, {"IJ_KEITOU", L::LIST_BYTE}, {"IJ_ZOKU", L::LIST_BYTE}}));
    }
}

// Reads the sheet as a sequence in which row order matters: a row adds a file, a frame or a sprite
// to the animation opened last. The table grows as new numbers appear, so there is no separate
// count to maintain.
void loadAnims(const Tsv& t) {
    Main::INF_BTL_ANM.clear();
    for (size_t r = 0; r < t.rows.size(); ++r) {
        int no = parseInt(t.get(r, "ANM"), t.where(r, "ANM"), 0, 10000);
        // A number equal to the current size opens a new animation; otherwise it must be the one
        // still open. With 0 and 1 loaded, a row for 2 starts a new one, 1 carries on, and 0 or 3
        // fails.
        if (no == static_cast<int>(Main::INF_BTL_ANM.size())) Main::INF_BTL_ANM.emplace_back();
        if (no != static_cast<int>(Main::INF_BTL_ANM.size()) - 1)
            fail(t.where(r, "ANM"), "animations must be numbered in order from 0");
        auto& anm = Main::INF_BTL_ANM.back();
        const std::string& part = t.get(r, "PART");
        Cell v = parseCell(t.get(r, "VALUES"), L::LIST_SHORT, t.where(r, "VALUES"));
        // Guards the fixed indices used in the branches below, so it must be called before v is
        // read.
        auto need = [&](size_t n) {
            if (v.size() != n) fail(t.where(r, "VALUES"), part + " needs " + std::to_string(n) + " values");
        };
        if (part == "file") {
            need(3);
            if (!anm.frames.empty()) fail(t.where(r, "PART"), "files come before the frames");
            anm.files.push_back({v[0], v[1], v[2]});
        } else if (part == "frame") {
            need(2);
            // The first value is how long the frame lasts, which validate tests for zero or less,
            // and the second its sound effect. The sprite list starts empty and is filled by the
            // spr rows that follow.
            anm.frames.push_back({{v[0], v[1]}, {}});
        } else if (part == "spr") {
            need(4);
            if (anm.frames.empty()) fail(t.where(r, "PART"), "a sprite needs a frame before it");
            // The sprite joins the most recent frame. Its first value is an index into this
            // animation's own files, not a picture slot; validate checks it against the file
            // count.
            anm.frames.back().sprs.push_back({v[0], v[1], v[2], v[3]});
        } else {
            fail(t.where(r, "PART"), "expected file, frame or spr");
        }
    }
}

// Expands ranges of tiles into the two tables of 256 entries. Rows apply in order, so a later row
// overrides an earlier one: 0..255 as a default followed by 10..20 changes just those eleven
// tiles.
void loadTiles(const Tsv& t) {
    // Coverage is tracked apart from masinf because a terrain and pass of 0 can be given on
    // purpose and look the same as an entry never set.
    std::array<std::vector<int>, 2> seen{std::vector<int>(256, 0), std::vector<int>(256, 0)};
    for (auto& m : Main::masinf) m.assign(256, {0, 0});
    for (size_t r = 0; r < t.rows.size(); ++r) {
        int set = parseInt(t.get(r, "SET"), t.where(r, "SET"), 0, 1);
        int from = parseInt(t.get(r, "FROM"), t.where(r, "FROM"), 0, 255);
        // Using from as the lower limit makes a reversed range fail, where otherwise the loop
        // below would silently do nothing.
        int to = parseInt(t.get(r, "TO"), t.where(r, "TO"), from, 255);
        int terrain = parseInt(t.get(r, "TERRAIN"), t.where(r, "TERRAIN"), 0, 255);
        int pass = parseInt(t.get(r, "PASS"), t.where(r, "PASS"), 0, 255);
        for (int k = from; k <= to; ++k) {
            Main::masinf[set][k] = {terrain, pass};
            seen[set][k] = 1;
        }
    }
    // Both sets must describe all 256 tiles, so a forgotten one stops the build instead of passing
    // as 0, 0.
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 256; ++k)
            if (!seen[s][k])
                fail(t.file, "tile set " + std::to_string(s) + " leaves tile " + std::to_string(k) + " out");
}

// A map grid: "legend<TAB>char<TAB>layer 0<TAB>layer 1" lines, then rows of characters; lines
// starting with "--" are comments ('#' is a fine wall).
std::shared_ptr<plat::ByteArray> loadMap(const fs::path& p) {
    // Checks each grid row as it is read, so the legend line of a character must stand above the
    // first row that uses it. The result is one compressed block that starts with the map's width
    // and height.
    std::string file = p.filename().string();
    std::map<char, std::pair<int, int>> legend;
    std::vector<std::string> grid;
    int lineNo = 0;
    for (const std::string& raw : split(readFile(p), '\n')) {
        ++lineNo;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 tests the start of the line only. A consequence is that no grid
        // row can begin with two dashes, even if the legend defines that character.
        if (line.empty() || line.rfind("--", 0) == 0) continue;
        std::string where = file + " line " + std::to_string(lineNo);
        if (line.rfind("legend\t", 0) == 0) {
            auto c = split(line, '\t');
            // The character must be a single byte, so a UTF-8 character outside ASCII is refused.
            // Each grid column is then one byte, and the width test below can compare plain string
            // lengths.
            if (c.size() != 4 || c[1].size() != 1)
                fail(where, "expected legend<TAB>char<TAB>layer 0<TAB>layer 1");
            legend[c[1][0]] = {parseInt(c[2], where, 0, 255), parseInt(c[3], where, 0, 255)};
            continue;
        }
        if (!grid.empty() && line.size() != grid[0].size())
            fail(where, "rows must all be as wide as the first");
        for (char ch : line)
            if (!legend.count(ch)) fail(where, std::string("no legend for '") + ch + "'");
        grid.push_back(line);
    }
    if (grid.empty()) fail(file, "no rows");
    size_t w = grid[0].size(), h = grid.size();
    // Width and height are written as one byte each, which sets this limit.
    if (w > 255 || h > 255) fail(file, "a map is at most 255 x 255 tiles");
    plat::ByteArray b;
    b.writeByte(static_cast<int>(w));
    b.writeByte(static_cast<int>(h));
    // All of layer 0 is written row by row, then all of layer 1. A map 20 wide and 15 high takes 2
    // + 2 * 300 = 602 bytes before compression. The lookups cannot add legend entries, since every
    // character was checked when its row was read.
    for (int layer = 0; layer < 2; ++layer)
        for (const auto& row : grid)
            for (char ch : row) b.writeByte(layer == 0 ? legend[ch].first : legend[ch].second);
    b.compress();
    return std::make_shared<plat::ByteArray>(std::move(b));
}

// Fills Main from the sheets in two steps: first every sheet is read, then the tables are cleared
// and rebuilt. A missing or malformed sheet thus fails before Main is touched. Values are checked
// here only for form and range; whether they point at something real is left to validate.
void loadNumbers(const fs::path& src, Sources& s) {
    s.items = readTsv(src / "items.tsv");
    s.magic = readTsv(src / "magic.tsv");
    s.jobs = readTsv(src / "jobs.tsv");
    s.enemies = readTsv(src / "enemies.tsv");
    s.maps = readTsv(src / "maps.tsv");
    s.areas = readTsv(src / "areas.tsv");
    s.floors = readTsv(src / "floors.tsv");
    s.groups = readTsv(src / "groups.tsv");
    s.ailments = readTsv(src / "ailments.tsv");
    s.anims = readTsv(src / "btlanm.tsv");
    s.tiles = readTsv(src / "tiles.tsv");

    Main::clearData();
    loadItems(s);
    // The first two codes of the magic layout have no column in this list, so IM_USE must be
    // paired with the third. Without the subspan each column would be parsed with the code of
    // another.
    std::span<const int> mgc(L::INF_MGC);
    Main::INF_MGC = parseTable(s.magic, columns({"IM_USE", "IM_KIND", "IM_ANIM", "IM_HP", "IM_MP", "IM_STS",
                                                 "IM_SICK", "IM_PAR", "IM_VAL", "IM_ATK", "IM_MGC", "IM_RND",
                                                 "IM_SUCCESS", "IM_TGT", "IM_ZOKU", "IM_KEI", "IM_SUU"},
                                                mgc.subspan(2)));
    loadJobs(s.jobs);
    Main::ENE_INF =
        parseTable(s.enemies, columns({"IE_JOB", "IE_IMG", "IE_LV", "IE_EXP", "IE_GOLD", "IE_HOKA", "IE_NO",
                                       "IE_IMG_OFS", "IE_PAL", "IE_EQUIP", "IE_NO_SICK", "IE_BOSS"},
                                      L::INF_ENE));
    // MI_NAME is a translated text; it is filled per language.
    Main::MAP_INF.clear();
    for (size_t r = 0; r < s.maps.rows.size(); ++r) {
        // The row is parsed in two halves so that a blank cell for MI_NAME can go between them, at
        // index 4. fillTexts relies on exactly this order of seven cells.
        Row row = parseRow(
            s.maps, r, {{"MI_LOOP", L::FLAG}, {"MI_NM", L::TEXT}, {"MI_BGM", L::BYTE}, {"MI_BG", L::BYTE}});
        row.push_back(Cell::text(""));
        Row rest = parseRow(s.maps, r, {{"MI_AREA", L::LIST_SHORT}, {"MI_RND", L::LIST_BYTE}});
        for (const Cell& c : rest) row.push_back(c);
        Main::MAP_INF.push_back(std::move(row));
    }
    Main::AREA_INF = parseTable(s.areas, columns({"AI_RANGE", "AI_GROUP", "AI_HOSUU", "AI_BG"}, L::INF_AREA));
    Main::INF_RND =
        parseTable(s.floors, columns({"IR_DATA", "IR_GROUP", "IR_HOSUU", "IR_ITEM", "IR_BACK"}, L::INF_RND));
    Main::GROUP_INF = parseTable(
        s.groups, columns({"GI_ENE", "GI_ENE+1", "GI_ENE+2", "GI_ENE+3", "GI_TIP", "GI_BGM"}, L::GROUP_INF));
    // The ailment layout has one leading code without a column here, so IS_FIELD takes the second.
    std::span<const int> sick(L::INF_SICK);
    Main::INF_SICK =
        parseTable(s.ailments, columns({"IS_FIELD", "IS_COLOR", "IS_ACT", "IS_TIME", "IS_PAR_RECOV",
                                        "IS_PAR_WEAK", "IS_MGC", "IS_DMGS", "IS_PRIO", "IS_TYPE"},
                                       sick.subspan(1)));
    loadAnims(s.anims);
    loadTiles(s.tiles);

    // Map blocks from the grids named by MI_NM; events and common scripts are written per language.
    Main::mapdt.assign(Main::MAP_INF.size(), nullptr);
    Main::mapeve.assign(Main::MAP_INF.size(), nullptr);
    for (size_t i = 0; i < Main::MAP_INF.size(); ++i) {
        const std::string& nm = Main::MAP_INF[i][Main::MI_NM].str();
        if (nm.empty()) continue;
        Main::mapdt[i] = loadMap(src / "maps" / (nm + ".txt"));
        // A small placeholder of two zero bytes, compressed like the map block, so every map that
        // has a grid also has an event block.
        auto eve = std::make_shared<plat::ByteArray>(std::vector<uint8_t>{0, 0});
        eve->compress();
        Main::mapeve[i] = eve;
    }
    Main::srtCmns.assign(2, plat::ByteArray());
}

// ---- Validation -----------------------------------------------------------------------------

struct Check {
    const Sources& s;

    // n is a count, so the valid values are 0 to n - 1. The negative test comes first because the
    // cast to size_t would turn -1 into a huge number.
    void inRange(const Tsv& t, size_t r, const std::string& col, int v, size_t n,
                 const std::string& what) const {
        if (v < 0 || static_cast<size_t>(v) >= n)
            fail(t.where(r, col),
                 what + " " + std::to_string(v) + " does not exist (0.." + std::to_string(n) + ")");
    }
    // Applies inRange to each entry of the list. With allowNegative, entries below zero are let
    // through unchecked, as the enemies' equipment needs.
    void listInRange(const Tsv& t, size_t r, const std::string& col, const Cell& c, size_t n,
                     const std::string& what, bool allowNegative = false) const {
        for (int v : c.ints())
            if (!(allowNegative && v < 0)) inRange(t, r, col, v, n, what);
    }
    // Placed ahead of code that reads fixed row numbers, so that those indices are sure to exist.
    void atLeast(const Tsv& t, size_t n, const std::string& what) const {
        if (t.rows.size() < n) fail(t.file, "needs at least " + std::to_string(n) + " rows (" + what + ")");
    }
};

// Checks the parsed tables against each other, reading values from Main and using the sheets for
// the place in the message. The first fault throws, so a run reports one at a time. Order matters
// inside: row counts are tested before fixed rows are read, and an index is tested before it is
// used.
void validate(const Sources& s) {
    Check ck{s};
    const size_t nItm = Main::INF_ITM.size(), nMgc = Main::INF_MGC.size(), nJob = Main::INF_JOB.size(),
                 nEne = Main::ENE_INF.size(), nMap = Main::MAP_INF.size(), nArea = Main::AREA_INF.size(),
                 nGrp = Main::GROUP_INF.size(), nSick = Main::INF_SICK.size(),
                 nAnm = Main::INF_BTL_ANM.size(), nRnd = Main::INF_RND.size();
    // An animation with a frame of no time plays until stopped; only the target cursor may.
    auto loops = [&](int no) {
        // An animation number outside the table counts as not looping, which keeps the lambda free
        // of bad indexing. The range itself is checked where the number is used.
        if (no < 0 || static_cast<size_t>(no) >= nAnm) return false;
        const auto& fr = Main::INF_BTL_ANM[static_cast<size_t>(no)].frames;
        return std::any_of(fr.begin(), fr.end(), [](const Main::BtlAnmFrame& f) { return f.head[0] <= 0; });
    };
    // A first frame of no time would restart without end within one frame.
    for (size_t i = 0; i < nAnm; ++i) {
        const auto& fr = Main::INF_BTL_ANM[i].frames;
        if (!fr.empty() && fr[0].head[0] <= 0)
            fail(s.anims.file,
                 "animation " + std::to_string(i) + ": the first frame must last a frame or more");
    }

    // Items: 0-255; item 0 a heal usable in the field; item 219 armour for slot 4.
    if (nItm != 256) fail(s.items.file, "needs exactly 256 rows, items 0-255");
    {
        const Row& it = Main::INF_ITM[0];
        if (it[Main::II_KIND] != 3) fail(s.items.where(0, "II_KIND"), "item 0 must be a magic item (kind 3)");
        int m = it[Main::II_MGC];
        // Has to stand before the next line, which uses m as an index into INF_MGC.
        ck.inRange(s.items, 0, "II_MGC", m, nMgc, "magic");
        const Row& mg = Main::INF_MGC[m];
        if (mg[Main::IM_KIND] != 0 || mg[Main::IM_HP] != 1 || mg[Main::IM_TGT] >= Main::TO_ENE1)
            fail(s.items.where(0, "II_MGC"), "item 0 must heal HP of an ally in the field");
        const Row& ar = Main::INF_ITM[219];
        if (ar[Main::II_KIND] != 1 || ar[Main::II_POS] != 4)
            fail(s.items.where(219, "II_POS"), "item 219 must be armour for slot 4");
    }
    // Items the rules name by number: what is worn must be armour, slot 4 where the rule says so.
    for (auto [no, slot] :
         {std::pair{Main::NO_ITEM_LUCK, 4}, {Main::NO_ITEM_LUCK2, 4}, {Main::NO_ITEM_SUZU, 0}}) {
        const Row& it = Main::INF_ITM[no];
        // A slot of 0 in the list above means that the item may be armour for any slot, so II_POS
        // is compared only when slot is not 0.
        if (it[Main::II_KIND] != 1 || (slot && it[Main::II_POS] != slot))
            fail(s.items.where(no, "II_KIND"),
                 "item " + std::to_string(no) + " is worn: armour" +
                     (slot ? " for slot " + std::to_string(slot) : std::string()));
    }
    for (size_t i = 0; i < nItm; ++i) {
        const Row& it = Main::INF_ITM[i];
        int kind = it[Main::II_KIND];
        if (kind == 3) ck.inRange(s.items, i, "II_MGC", it[Main::II_MGC], nMgc, "magic");
        if (kind == 0 || kind == 1) {
            if (it[Main::II_STS].size() != 7)
                fail(s.items.where(i, "II_STS"), "equipment needs 7 stat bonuses");
            ck.listInRange(s.items, i, "II_SICK", it[Main::II_SICK], nSick, "ailment");
        }
        if (kind == 1 && (it[Main::II_POS] < 1 || it[Main::II_POS] > 4))
            fail(s.items.where(i, "II_POS"), "armour goes in slot 1-4");
        if (kind == 0) {
            int a = it[Main::II_ANIM];
            // Codes 0 to 3 go through the ANM2INF table, and codes from 4 up are battle animation
            // numbers themselves: 2 means ANM2INF[2], while 7 means animation 7. Only the second
            // sort can be tested against the table size directly.
            if (a >= 4) ck.inRange(s.items, i, "II_ANIM", a, nAnm, "battle animation");
            // Must precede the lookup below, where a negative code would become an enormous index.
            if (a < 0) fail(s.items.where(i, "II_ANIM"), "negative animation code");
            const int no = a < 4 ? Main::ANM2INF[static_cast<size_t>(a)] : a;
            if (loops(no)) fail(s.items.where(i, "II_ANIM"), "a weapon's animation must not loop");
            // numOr0 makes a cell without a number count as 0, so a missing repeat count is
            // refused along with a zero.
            if (it.numOr0(Main::II_REP) < 1) fail(s.items.where(i, "II_REP"), "a weapon hits at least once");
        }
    }
    // Magic: rows up to at least 148, row 0 present.
    ck.atLeast(s.magic, 149, "magic 0-148");
    for (size_t i = 0; i < nMgc; ++i) {
        const Row& m = Main::INF_MGC[i];
        // Comes before loops(), which answers false for a number outside the table and would let a
        // bad one pass.
        ck.inRange(s.magic, i, "IM_ANIM", m[Main::IM_ANIM], nAnm, "battle animation");
        if (loops(m[Main::IM_ANIM])) fail(s.magic.where(i, "IM_ANIM"), "a spell's animation must not loop");
        ck.listInRange(s.magic, i, "IM_SICK", m[Main::IM_SICK], nSick, "ailment");
        if (m[Main::IM_TGT] < 0 || m[Main::IM_TGT] > Main::TO_ALL)
            fail(s.magic.where(i, "IM_TGT"), "no such target kind");
        if (m.numOr0(Main::IM_SUU) < 1) fail(s.magic.where(i, "IM_SUU"), "a spell hits at least once");
        // The weights may be left out altogether, but a partial list is an error.
        if (!m[Main::IM_ZOKU].isNull() && m[Main::IM_ZOKU].size() != 8)
            fail(s.magic.where(i, "IM_ZOKU"), "element weights come as 8, one per element");
    }
    // Jobs: at least 130; job 4 the first companion.
    ck.atLeast(s.jobs, 130, "jobs 0-129");
    for (size_t i = 0; i < nJob; ++i) {
        const auto& mg = Main::MGC_JOB[i];
        // Steps over the levels: only the even positions hold magic numbers.
        for (size_t k = 0; k < mg.size(); k += 2) ck.inRange(s.jobs, i, "MGC_JOB", mg[k], nMgc, "magic");
        const Cell& exp = Main::EXP_JOB[i];
        // Demanding an earlier job means that following shared curves always goes down to a lower
        // number and so must end. Job 5 may name job 4, but neither itself nor job 6.
        if (exp.size() == 1 && (exp[0] < 0 || static_cast<size_t>(exp[0]) >= i))
            fail(s.jobs.where(i, "EXP_JOB"), "a shared experience table must name an earlier job");
        ck.listInRange(s.jobs, i, "CJ_AREAS", Main::CHG_JOB[i][Main::CJ_AREAS], nMap, "map");
        int size = Main::INF_JOB[i][Main::IJ_SIZE];
        if (size < 1 || size > Main::MAX_SIZE) fail(s.jobs.where(i, "IJ_SIZE"), "size must be 1-5");
    }
    {
        // The number of the first companion's job comes from FIRST_JOB, so this block follows if
        // that table changes. The stats, curve and lineage that other jobs may lack are compulsory
        // here.
        size_t j = Main::FIRST_JOB[0][0];
        if (Main::STS_JOB[j].size() != 14)
            fail(s.jobs.where(j, "STS_JOB"), "the first companion needs 14 stats");
        if (Main::EXP_JOB[j].size() != 2)
            fail(s.jobs.where(j, "EXP_JOB"), "the first companion needs a curve (a, b)");
        if (Main::INF_JOB[j][Main::IJ_KEITOU].isNull())
            fail(s.jobs.where(j, "IJ_KEITOU"), "the first companion needs a lineage");
    }
    // Enemies: at least 160, pictures 0-159 used, bestiary numbers 1-160 unique.
    ck.atLeast(s.enemies, 160, "enemies");
    std::set<int> pics, nos;
    for (size_t i = 0; i < nEne; ++i) {
        const Row& e = Main::ENE_INF[i];
        ck.inRange(s.enemies, i, "IE_JOB", e[Main::IE_JOB], nJob, "job");
        int img = e[Main::IE_IMG];
        if (img < 0 || img >= 160) fail(s.enemies.where(i, "IE_IMG"), "picture group must be 0-159");
        pics.insert(img);
        int no = e[Main::IE_NO];
        // Numbers of 0 or less stand for no bestiary entry and may repeat; insert() returns false
        // in second for a positive number already taken.
        if (no > 0 && !nos.insert(no).second) fail(s.enemies.where(i, "IE_NO"), "bestiary number used twice");
        const Cell& hoka = e[Main::IE_HOKA];
        // The item number is held as a signed byte, so items from 128 up appear negative: -37
        // stands for -37 + 256 = 219. Lists shorter than three entries are not examined.
        if (hoka.size() >= 3)
            ck.inRange(s.enemies, i, "IE_HOKA", hoka[1] < 0 ? hoka[1] + 256 : hoka[1], nItm, "item");
        ck.listInRange(s.enemies, i, "IE_EQUIP", e[Main::IE_EQUIP], nItm, "item", true);
        ck.listInRange(s.enemies, i, "IE_NO_SICK", e[Main::IE_NO_SICK], nSick, "ailment");
        if (!e[Main::IE_BOSS].isNull() && e[Main::IE_BOSS].size() != 7)
            fail(s.enemies.where(i, "IE_BOSS"), "a boss needs 7 multipliers");
    }
    // Each group was already confined to 0..159, so 160 distinct values mean that every one of
    // them occurs. Bestiary numbers have no upper limit above, which is why they are looked up one
    // by one below.
    if (pics.size() != 160) fail(s.enemies.file, "every picture group 0-159 must have an enemy");
    for (int n = 1; n <= 160; ++n)
        if (!nos.count(n)) fail(s.enemies.file, "bestiary number " + std::to_string(n) + " is missing");
    // Ailments: at least 9; 0 knocked out, lasting until cured and of the highest priority.
    ck.atLeast(s.ailments, 9, "ailments 0-8");
    // The test is >=, so another ailment with the same priority as ailment 0 is refused too.
    for (size_t i = 1; i < nSick; ++i)
        if (Main::INF_SICK[i][Main::IS_PRIO] >= Main::INF_SICK[0][Main::IS_PRIO])
            fail(s.ailments.where(i, "IS_PRIO"), "ailment 0 must have the highest priority");
    if (Main::INF_SICK[0][Main::IS_TIME] >= 0)
        fail(s.ailments.where(0, "IS_TIME"), "ailment 0 lasts until cured");
    for (int k : {5, 6, 8})
        if (Main::INF_SICK[k][Main::IS_FIELD] != 0)
            fail(s.ailments.where(k, "IS_FIELD"), "confusion, reflection and berserk end with the battle");
    // Battle animations: at least 12, pictures in named registry slots.
    if (nAnm < 12) fail(s.anims.file, "needs at least 12 battle animations");
    for (size_t i = 0; i < nAnm; ++i) {
        const auto& a = Main::INF_BTL_ANM[i];
        if (a.files.empty() || a.files.size() > 8 || a.frames.size() > 16)
            fail(s.anims.file, "animation " + std::to_string(i) + " needs 1-8 files and at most 16 frames");
        // The slot is confined to 0..41 before it indexes FNM_IMGS. A slot without a file name is
        // refused, except slot 4, and the other two values must be positive.
        for (const auto& f : a.files)
            if (f[0] < 0 || f[0] >= 42 || (Main::FNM_IMGS[f[0]].empty() && f[0] != 4) || f[1] <= 0 ||
                f[2] <= 0)
                fail(s.anims.file,
                     "animation " + std::to_string(i) + " names picture slot " + std::to_string(f[0]));
        for (const auto& fr : a.frames) {
            if (fr.sprs.size() > 16)
                fail(s.anims.file, "animation " + std::to_string(i) + ": over 16 sprites");
            if (fr.head[1] >= Main::BGM_NO)
                fail(s.anims.file, "animation " + std::to_string(i) + ": not an effect");
            // The first value must pick one of this animation's own files: with two files, 0 and 1
            // are valid.
            for (const auto& sp : fr.sprs)
                if (sp[0] < 0 || static_cast<size_t>(sp[0]) >= a.files.size() || sp[1] < 0)
                    fail(s.anims.file, "animation " + std::to_string(i) + ": sprite names no file");
        }
    }
    // Maps: references here; tiles, places and floors in validateMaps.
    ck.atLeast(s.maps, 6, "maps 0-5");
    for (size_t i = 0; i < nMap; ++i) {
        const Row& m = Main::MAP_INF[i];
        ck.listInRange(s.maps, i, "MI_AREA", m[Main::MI_AREA], nArea, "area");
        ck.listInRange(s.maps, i, "MI_RND", m[Main::MI_RND], nRnd, "floor");
        // Other maps may leave MI_NM empty, in which case loadNumbers gives them no map block.
        if (i <= 5 && m[Main::MI_NM].str().empty()) fail(s.maps.where(i, "MI_NM"), "maps 0-5 need data");
    }
    for (size_t i = 0; i < nArea; ++i) {
        const Cell& g = Main::AREA_INF[i][Main::AI_GROUP];
        ck.listInRange(s.areas, i, "AI_GROUP", g, nGrp, "group");
        const Cell& rg = Main::AREA_INF[i][Main::AI_RANGE];
        // The range may be left out; when present it is one rectangle of four numbers.
        if (!rg.isNull() && rg.size() != 4) fail(s.areas.where(i, "AI_RANGE"), "a range is x0, y0, x1, y1");
    }
    for (size_t i = 0; i < nRnd; ++i) {
        ck.listInRange(s.floors, i, "IR_GROUP", Main::INF_RND[i][Main::IR_GROUP], nGrp, "group");
        ck.listInRange(s.floors, i, "IR_ITEM", Main::INF_RND[i][Main::IR_ITEM], nItm, "item");
    }
    for (size_t i = 0; i < nGrp; ++i) {
        for (int k = 0; k < 4; ++k) {
            // The four enemy columns are consecutive cells, so GI_ENE + k reaches each in turn,
            // and col rebuilds the matching header name for the message. A negative number is an
            // empty place in the group.
            int e = Main::GROUP_INF[i][Main::GI_ENE + k];
            std::string col = k == 0 ? "GI_ENE" : "GI_ENE+" + std::to_string(k);
            if (e >= 0) ck.inRange(s.groups, i, col, e, nEne, "enemy");
        }
    }
    // Runs after the reference checks above, so the maps are examined only once areas, floors,
    // groups and enemies are known to point at existing rows.
    validateMaps();
    std::vector<std::string> icons;
    // ICON is an optional column. Without it the list still gets one empty string per ailment, so
    // its length always equals the number of rows.
    for (size_t r = 0; r < s.ailments.rows.size(); ++r)
        icons.push_back(s.ailments.has("ICON") ? s.ailments.get(r, "ICON") : "");
    validateNumbers(s.inactive, icons);
}

// ---- Writing ------------------------------------------------------------------------------

void fillTexts(const Texts& tx) {
    // Lays one language over the number tables. Every name table is reset to the size of its
    // number table and refilled, so nothing of the previous language survives. Row i of a text
    // table always belongs to row i of the numbers.
    size_t n = Main::INF_ITM.size();
    Main::NM_ITM.assign(n, "");
    Main::EX_ITM.assign(n, "");
    for (size_t i = 0; i < n; ++i) {
        Main::NM_ITM[i] = textOf(tx, "NM_ITM", i);
        Main::EX_ITM[i] = textOf(tx, "EX_ITM", i);
    }
    n = Main::INF_MGC.size();
    Main::NM_MGC.assign(n, "");
    Main::EX_MGC.assign(n, "");
    for (size_t i = 0; i < n; ++i) {
        Main::NM_MGC[i] = textOf(tx, "NM_MGC", i);
        Main::EX_MGC[i] = textOf(tx, "EX_MGC", i);
    }
    n = Main::INF_JOB.size();
    Main::NM_JOB.assign(n, "");
    for (size_t i = 0; i < n; ++i) Main::NM_JOB[i] = textOf(tx, "NM_JOB", i);
    n = Main::INF_SICK.size();
    Main::NM_SICK.assign(n, "");
    Main::NM_SICK2.assign(n, "");
    for (size_t i = 0; i < n; ++i) {
        Main::NM_SICK[i] = textOf(tx, "NM_SICK", i);
        Main::NM_SICK2[i] = textOf(tx, "NM_SICK2", i);
    }
    Table maps;
    for (size_t i = 0; i < Main::MAP_INF.size(); ++i) {
        const Row& m = Main::MAP_INF[i];
        // Rebuilds the seven cells in the order set by loadNumbers, replacing index 4, the map's
        // name. A column added to MAP_INF has to be copied here as well, or it is lost.
        maps.push_back(Row{m[0], m[1], m[2], m[3], Cell::text(textOf(tx, "MI_NAME", i)), m[5], m[6]});
    }
    Main::MAP_INF = std::move(maps);
}

void checkSameKeys(const std::map<std::string, Texts>& byLang, const std::string& what) {
    // English is the reference and the comparison runs both ways, so neither a missing nor a
    // surplus key gets through. Templates are keys too: where English has "NM_MGC.*", every
    // language needs that very key, even if it also lists rows one by one.
    const Texts& en = byLang.at("en");
    for (const auto& [lang, tx] : byLang) {
        for (const auto& [k, v] : en)
            if (!tx.count(k)) fail(what + "/" + lang + ".tsv", "key " + k + " is missing");
        for (const auto& [k, v] : tx)
            if (!en.count(k)) fail(what + "/" + lang + ".tsv", "key " + k + " is not in the English table");
    }
}

// Works in a single pass over the input, so the ampersands it inserts are not escaped a second
// time.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string stringTable(const std::string& lang, const Texts& tx) {
    // The traditional Chinese table carries "zh", the Spanish and Indonesian ones "en".
    std::string code = lang == "zht" ? "zh" : lang == "es" || lang == "id" ? "en" : lang;
    std::string upper = code;
    // The cast through unsigned char is needed because toupper is undefined for negative char
    // values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\" xml:lang=\"" +
                      code + "\">\n  <file datatype=\"plaintext\" source-language=\"" + upper +
                      "\">\n    <header/>\n    <body>\n";
    // lang and app_name lead, the rest by key.
    auto entry = [&](const std::string& k, const std::string& v) {
        out += "      <string name=\"" + xmlEscape(k) + "\"><source>" + xmlEscape(v) + "</source></string>\n";
    };
    for (const char* first : {"lang", "app_name"}) {
        auto it = tx.find(first);
        if (it == tx.end()) fail("strings/" + lang + ".tsv", std::string("key ") + first + " is missing");
        entry(it->first, it->second);
    }
    // tx is a sorted map, so the output order is the same on every run. The two leading keys are
    // left out here because they have already been written.
    for (const auto& [k, v] : tx)
        if (k != "lang" && k != "app_name") entry(k, v);
    out += "    </body>\n  </file>\n</xliff>\n";
    return out;
}

// Splits the blob into SUU_DATA_FILES parts; each cut falls inside a section's leading 32-bit
// count, never on a section boundary.
std::vector<std::string> splitBlob(const std::vector<uint8_t>& blob,
                                   const std::vector<size_t>& sectionStarts) {
    // The starts are indexed by section number, so entries 2 and 7 must exist. If section 2 starts
    // at 1000 and section 7 at 9000, the cuts are 1002 and 9001: the parts hold bytes 0-1001,
    // 1002-9000 and 9001 to the end. Joined in order they give the blob back unchanged.
    std::vector<size_t> cuts{sectionStarts[2] + 2, sectionStarts[7] + 1};
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t c : cuts) {
        parts.emplace_back(blob.begin() + from, blob.begin() + c);
        from = c;
    }
    parts.emplace_back(blob.begin() + from, blob.end());
    return parts;
}

}  // namespace

// The level curve's rows, parsed.
std::vector<CurveRow> loadCurve(const fs::path& src) {
    // Uses the same cell parser as the game tables, but its result is passed on to validateCurve
    // and never stored in Main. A negated INT code makes a column a list.
    const Tsv t = readTsv(src / "curve.tsv");
    std::vector<CurveRow> out;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const Row row = parseRow(t, r,
                                 {{"MUZU", L::INT},
                                  {"AREAS", -L::INT},
                                  {"BOSS", L::INT},
                                  {"JOBS", -L::INT},
                                  {"LVS", -L::INT},
                                  {"WEAPONS", -L::INT},
                                  {"BATTLES", -L::INT}});
        // The row's place in the sheet travels with the values, so a later check can still name
        // the line after the Tsv is gone. The indices follow the column list just above.
        out.push_back({t.whereRow(r), row[0].asInt(), row[1].ints(), row[2].asInt(), row[3].ints(),
                       row[4].ints(), row[5].ints(), row[6].ints()});
    }
    return out;
}

// Runs load, check, then one pass per language, and writes files last. It works on the static
// tables of Main and clears them at the end, so two builds must not run at the same time in one
// process.
void build(const fs::path& src, const fs::path& root) {
    Sources s;
    loadNumbers(src, s);
    validate(s);
    validateCurve(loadCurve(src));

    std::map<std::string, Texts> texts, strings;
    // Two sets of texts per language: text/ fills the tables inside the game data, while strings/
    // becomes the XML string table.
    for (const char* lang : LANGS) {
        texts[lang] = readTexts(src / "text" / (std::string(lang) + ".tsv"));
        strings[lang] = readTexts(src / "strings" / (std::string(lang) + ".tsv"));
    }
    checkSameKeys(texts, "text");
    checkSameKeys(strings, "strings");
    validateFusion(strings);
    for (const char* lang : LANGS) validateLineageNames(lang, strings[lang]["NM_KEITOU"]);

    // Everything is made in memory first, so a fault leaves no half-written asset root.
    std::vector<std::pair<fs::path, std::string>> out;
    out.emplace_back(PARAM_FILE, std::string("dirData:") + DIR_DATA +
                                     "\nsuuData:" + std::to_string(SUU_DATA_FILES) + "\ndirImg:" + DIR_IMG +
                                     "\ndirSound:" + DIR_SOUND + "\ndebug:false\ntrace:false\nmute:false\n");
    // fillTexts puts one language's map names into MAP_INF, so each pass starts again from this
    // copy without names.
    Table numericMaps = Main::MAP_INF;
    for (const char* lang : LANGS) {
        Main::MAP_INF = numericMaps;
        fillTexts(texts[lang]);
        validateNumberTexts(lang);
        // An empty explanation makes a magic unusable: item 0 must heal in the field and the bait work.
        for (int m : {static_cast<int>(Main::INF_ITM[0][Main::II_MGC]), Main::NO_MGC_ESA})
            if (Main::EX_MGC[m].empty())
                fail(std::string("text/") + lang + ".tsv", "EX_MGC." + std::to_string(m) + " is empty");
        // A recruited companion is named after its species, whole: every species name of its own
        // fits the name limit.
        for (size_t j = 0; j < Main::NM_JOB.size(); ++j)
            if (texts[lang].count("NM_JOB." + std::to_string(j)) &&
                u16::length(Main::NM_JOB[j]) > static_cast<size_t>(Main::LEN_NM))
                fail(std::string("text/") + lang + ".tsv", "NM_JOB." + std::to_string(j) + " \"" +
                                                               Main::NM_JOB[j] + "\" is longer than " +
                                                               std::to_string(Main::LEN_NM) + " characters");
        const std::string listing = buildEvents(src, texts[lang], lang == std::string(LANGS[0]));
        out.emplace_back(fs::path(dataFolder(lang)) / "scripts.txt", listing);
        plat::ByteArray blob;
        // One entry more than there are sections, so that a section number from 1 up indexes it
        // directly; entry 0 stays unused.
        std::vector<size_t> starts(L::SECTION_COUNT + 1, 0);
        try {
            for (int no = 1; no <= L::SECTION_COUNT; ++no) {
                // Must be noted before the section is written: the blob's length at that moment is
                // the offset where the section begins, and splitBlob cuts relative to it.
                starts[no] = blob.length();
                GameData::writeSection(no, blob, s.inactive);
            }
        } catch (const std::exception& e) {
            // Rethrown through fail() so that the message says which language was being written,
            // which the serialiser's own text need not contain.
            fail(std::string("language ") + lang, e.what());
        }
        auto parts = splitBlob(blob.bytes(), starts);
        // The parts become dt0.png, dt1.png and so on. Despite the ending they are plain slices of
        // the blob, and their numbers give the order in which to join them.
        for (size_t i = 0; i < parts.size(); ++i)
            out.emplace_back(fs::path(dataFolder(lang)) / ("dt" + std::to_string(i) + ".png"), parts[i]);
        out.emplace_back(fs::path("xml") / "110" / ("str_" + std::string(lang) + ".xml"),
                         stringTable(lang, strings[lang]));
    }
    // The output holds its own copies of all bytes, so the tables can be emptied before anything
    // is written.
    Main::clearData();
    for (const auto& [rel, bytes] : out) writeFile(root / rel, bytes);
}

}  // namespace orv::mkdata
