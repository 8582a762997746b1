/*
 * Moves the game data between a ByteArray and the static tables of Main, as a run of numbered
 * sections. read and write walk the sections in number order, and readSection and writeSection
 * hand each one to its own helpers, which use readRow and writeRow for rows described by layout
 * codes. The stream holds no section numbers or lengths, so a reader has to consume exactly what
 * its writer puts out. The map sections also consult the map table loaded by an earlier section,
 * so the order matters. Data errors leave as GameError with the section named.
 */
#include "GameData.h"

#include <string>

#include "GameDataLayout.h"
#include "Main.h"

namespace orv {
namespace {

using plat::ByteArray;
namespace L = layout;

std::string replaceIdeographicComma(std::string s) {
    static const std::string comma = "\xE3\x80\x81";  // 、
    // Each three-byte comma shrinks to one byte, so the step of one lands just past the
    // replacement.
    for (size_t p = 0; (p = s.find(comma, p)) != std::string::npos; ++p) s.replace(p, comma.size(), ",");
    return s;
}

// A count read from the data: never negative, and never more items than the bytes left could hold.
int checkedCount(ByteArray& bin, int n, size_t minEach, const char* what) {
    if (n < 0) throw GameError(std::string("negative ") + what + " count " + std::to_string(n));
    // The product is taken in 64 bits, so a huge count cannot wrap round and pass. With at least 8
    // bytes per item and 100 bytes left, 12 items pass and 13 are refused, before a caller
    // reserves memory for them. A minEach of 0 leaves only the sign check.
    if (minEach > 0 && static_cast<uint64_t>(n) * minEach > bin.bytesAvailable())
        throw GameError(std::string(plat::EofError().what()) + " (" + what + " count " + std::to_string(n) +
                        ", " + std::to_string(bin.bytesAvailable()) + " bytes left)");
    return n;
}

int readNumber(ByteArray& bin, int code) {
    switch (code) {
        case L::FLAG:
            // Any nonzero byte becomes 1, so a flag is written back as 1 whatever it was in the
            // stream.
            return bin.readByte() != 0 ? 1 : 0;
        case L::BYTE:
            return bin.readByte();
        case L::SHORT:
            return bin.readShort();
        case L::INT:
            return bin.readInt();
        default:
            throw GameError("list element code " + std::to_string(code) + " is not a number");
    }
}

void writeNumber(ByteArray& bin, int code, int v) {
    switch (code) {
        case L::FLAG:
            bin.writeByte(v != 0 ? 1 : 0);
            return;
        case L::BYTE:
            // Values outside the range are refused rather than cut. The range is the signed one,
            // so 200 fails although it would fit in eight bits.
            if (v < -128 || v > 127) throw GameError("value " + std::to_string(v) + " does not fit a byte");
            bin.writeByte(v);
            return;
        case L::SHORT:
            if (v < -32768 || v > 32767)
                throw GameError("value " + std::to_string(v) + " does not fit a short");
            bin.writeShort(v);
            return;
        case L::INT:
            bin.writeInt(v);
            return;
        default:
            throw GameError("list element code " + std::to_string(code) + " is not a number");
    }
}

Table readTable(ByteArray& bin, std::span<const int> codes) {
    // The count is tested against the smallest size a row of this layout can have, so a damaged
    // number cannot make the reserve below ask for more rows than the remaining bytes could hold.
    int n = checkedCount(bin, bin.readInt(), L::minBytes(codes), "row");
    Table t;
    t.reserve(n);
    for (int i = 0; i < n; ++i) {
        Row r;
        GameData::readRow(bin, codes, r);
        t.push_back(std::move(r));
    }
    return t;
}

void writeTable(ByteArray& bin, std::span<const int> codes, const Table& t) {
    bin.writeInt(static_cast<int32_t>(t.size()));
    for (const Row& r : t) {
        // writeRow takes a row wider than its layout and would leave out the extra cells without a
        // word, so the exact width is tested here.
        if (r.size() != codes.size())
            throw GameError("row has " + std::to_string(r.size()) + " cells, layout " +
                            std::to_string(codes.size()));
        GameData::writeRow(bin, codes, r);
    }
}

// Takes every element of a list cell, or none for an absent one.
const std::vector<int>& listOf(const Cell& c) {
    // Static because a reference is returned: the empty list has to outlive the call.
    static const std::vector<int> none;
    return c.isNull() ? none : c.ints();
}

Cell listOrAbsent(std::vector<int> v) {
    // An empty list becomes the absent cell, the same form that readRow gives a list of length
    // zero.
    return v.empty() ? Cell() : Cell::list(std::move(v));
}

// ---- Sections -------------------------------------------------------------------------------

void readBtlAnm(ByteArray& bin) {
    // The animations are gathered in a local list and moved into Main only at the end, so an error
    // part way leaves the previous ones in place.
    std::vector<Main::BtlAnm> anms;
    int a = checkedCount(bin, bin.readInt(), 8, "animation");
    anms.reserve(a);
    for (int i = 0; i < a; ++i) {
        Main::BtlAnm anm;
        // The element count is one more than the number of frames: 4 means three frames, and 0 is
        // taken like 1, as none. Only its sign is checked here; the frame count derived from it is
        // tested against the bytes left once the file entries have been read.
        int e = checkedCount(bin, bin.readInt(), 0, "animation element");
        int f = checkedCount(bin, bin.readInt(), L::minBytes(L::INF_BTL_ANM_FILE), "animation file");
        for (int k = 0; k < f; ++k) {
            int slot = bin.readByte();
            int w = bin.readShort();
            anm.files.push_back({slot, w, bin.readShort()});
        }
        int frames = e > 0 ? e - 1 : 0;
        checkedCount(bin, frames, 4 + L::minBytes(L::INF_BTL_ANM_HEAD), "animation frame");
        for (int k = 0; k < frames; ++k) {
            Main::BtlAnmFrame fr;
            // The same rule as for frames: a count of 3 means two sprites. The two head bytes
            // stand between the count and the sprites.
            int kk = checkedCount(bin, bin.readInt(), 0, "frame element");
            fr.head[0] = bin.readByte();
            fr.head[1] = bin.readByte();
            int sprs = kk > 0 ? kk - 1 : 0;
            checkedCount(bin, sprs, L::minBytes(L::INF_BTL_ANM_SPR), "sprite");
            for (int s = 0; s < sprs; ++s) {
                int file = bin.readByte();
                int cell = bin.readShort();
                int x = bin.readByte();
                fr.sprs.push_back({file, cell, x, bin.readByte()});
            }
            anm.frames.push_back(std::move(fr));
        }
        anms.push_back(std::move(anm));
    }
    Main::INF_BTL_ANM = std::move(anms);
}

void writeBtlAnm(ByteArray& bin) {
    bin.writeInt(static_cast<int32_t>(Main::INF_BTL_ANM.size()));
    for (const auto& anm : Main::INF_BTL_ANM) {
        // Both element counts go out one higher than the list they describe, since readBtlAnm
        // takes one off again: three frames are written as 4, and an empty list as 1.
        bin.writeInt(static_cast<int32_t>(anm.frames.size() + 1));
        bin.writeInt(static_cast<int32_t>(anm.files.size()));
        for (const auto& f : anm.files) {
            writeNumber(bin, L::BYTE, f[0]);
            writeNumber(bin, L::SHORT, f[1]);
            writeNumber(bin, L::SHORT, f[2]);
        }
        for (const auto& fr : anm.frames) {
            bin.writeInt(static_cast<int32_t>(fr.sprs.size() + 1));
            writeNumber(bin, L::BYTE, fr.head[0]);
            writeNumber(bin, L::BYTE, fr.head[1]);
            for (const auto& s : fr.sprs) {
                writeNumber(bin, L::BYTE, s[0]);
                writeNumber(bin, L::SHORT, s[1]);
                writeNumber(bin, L::BYTE, s[2]);
                writeNumber(bin, L::BYTE, s[3]);
            }
        }
    }
}

void readItems(ByteArray& bin) {
    int n = checkedCount(bin, bin.readInt(), 5, "item");
    // Unlike the animations, the item tables are emptied and filled in place, so an error part way
    // leaves them partly filled. The three lists gain one entry each per item and share its index.
    Main::INF_ITM.clear();
    Main::NM_ITM.clear();
    Main::EX_ITM.clear();
    Main::suuActiveItem = 0;
    for (int i = 0; i < n; ++i) {
        int kindByte = bin.readByte();
        // An inactive item is stored with ITEM_INACTIVE added to its kind. The offset comes off
        // before the layout is looked up. A byte that leads to no layout, a negative one included,
        // ends the read, because nothing would tell where the next item starts.
        int kind = kindByte >= L::ITEM_INACTIVE ? kindByte - L::ITEM_INACTIVE : kindByte;
        auto codes = kind >= 0 && kind <= 7 ? L::itemLayout(kind) : std::span<const int>();
        if (codes.empty() || kindByte > 17)
            throw GameError("item " + std::to_string(i) + ": no layout for kind byte " +
                            std::to_string(kindByte));
        // Only this count reflects the inactive mark here. The row below keeps the bare kind, so
        // whoever writes the items again has to hand the marks to writeItems.
        if (kindByte < 8) ++Main::suuActiveItem;
        Main::NM_ITM.push_back(bin.readUTF());
        // The replacement is one way: writeItems puts out the plain commas.
        Main::EX_ITM.push_back(replaceIdeographicComma(bin.readUTF()));
        Row r{Cell::num(kind)};
        // The first two layout codes are the name and the explanation, already read into their own
        // lists. The row therefore holds the kind plus the remaining codes: a layout of six codes
        // gives five cells. readRow appends, which keeps the kind in the first cell.
        GameData::readRow(bin, codes.subspan(2), r);
        Main::INF_ITM.push_back(std::move(r));
    }
}

void writeItems(ByteArray& bin, const std::vector<bool>& inactive) {
    bin.writeInt(static_cast<int32_t>(Main::INF_ITM.size()));
    for (size_t i = 0; i < Main::INF_ITM.size(); ++i) {
        const Row& r = Main::INF_ITM[i];
        int kind = r[Main::II_KIND];
        auto codes = L::itemLayout(kind);
        if (codes.empty())
            throw GameError("item " + std::to_string(i) + ": no layout for kind " + std::to_string(kind));
        if (r.size() != codes.size() - 1)
            throw GameError("item " + std::to_string(i) + ": kind " + std::to_string(kind) + " takes " +
                            std::to_string(codes.size() - 1) + " cells, not " + std::to_string(r.size()));
        // Items past the end of the inactive list count as active, so an empty list marks none.
        bin.writeByte(kind + (i < inactive.size() && inactive[i] ? L::ITEM_INACTIVE : 0));
        bin.writeUTF(at(Main::NM_ITM, i, "item name"));
        bin.writeUTF(at(Main::EX_ITM, i, "item explanation"));
        // Starts at cell 1, because the kind in cell 0 has already gone out in the item's first
        // byte.
        GameData::writeRow(bin, codes.subspan(2), r, 1);
    }
}

void readMagic(ByteArray& bin) {
    auto codes = std::span<const int>(L::INF_MGC).subspan(2);
    // The minimum covers the whole layout with its two texts, while codes leaves them out because
    // they go to the name and explanation lists.
    int n = checkedCount(bin, bin.readInt(), L::minBytes(L::INF_MGC), "magic");
    Main::INF_MGC.clear();
    Main::NM_MGC.clear();
    Main::EX_MGC.clear();
    for (int i = 0; i < n; ++i) {
        Main::NM_MGC.push_back(bin.readUTF());
        Main::EX_MGC.push_back(replaceIdeographicComma(bin.readUTF()));
        Row r;
        GameData::readRow(bin, codes, r);
        Main::INF_MGC.push_back(std::move(r));
    }
}

void writeMagic(ByteArray& bin) {
    auto codes = std::span<const int>(L::INF_MGC).subspan(2);
    bin.writeInt(static_cast<int32_t>(Main::INF_MGC.size()));
    for (size_t i = 0; i < Main::INF_MGC.size(); ++i) {
        bin.writeUTF(at(Main::NM_MGC, i, "magic name"));
        bin.writeUTF(at(Main::EX_MGC, i, "magic explanation"));
        if (Main::INF_MGC[i].size() != codes.size())
            throw GameError("magic " + std::to_string(i) + ": bad row width");
        GameData::writeRow(bin, codes, Main::INF_MGC[i]);
    }
}

void readJobs(ByteArray& bin) {
    auto codes = std::span<const int>(L::INF_JOB).subspan(1);
    int n = checkedCount(bin, bin.readInt(), L::minBytes(L::INF_JOB), "job");
    Main::NM_JOB.clear();
    Main::STS_JOB.clear();
    Main::MGC_JOB.clear();
    Main::EXP_JOB.clear();
    Main::CHG_JOB.clear();
    Main::INF_JOB.clear();
    for (int i = 0; i < n; ++i) {
        Main::NM_JOB.push_back(bin.readUTF());
        // The cells after the name are split over the job tables by position: 0 and 1 are the two
        // parts of the stats, 2 the magic, 3 the experience, 4 to 7 the fusion row and 8 to 10 the
        // job row. writeJobs puts them together in the same order, so a change of layout has to be
        // made in both.
        Row f;
        GameData::readRow(bin, codes, f);
        std::vector<int> sts = listOf(f[0]);
        sts.insert(sts.end(), listOf(f[1]).begin(), listOf(f[1]).end());
        Main::STS_JOB.push_back(std::move(sts));
        Main::MGC_JOB.push_back(listOf(f[2]));
        Main::EXP_JOB.push_back(f[3]);
        Main::CHG_JOB.push_back(Row{f[4], f[5], f[6], f[7]});
        Main::INF_JOB.push_back(Row{f[8], f[9], f[10]});
    }
}

void writeJobs(ByteArray& bin) {
    auto codes = std::span<const int>(L::INF_JOB).subspan(1);
    size_t n = Main::NM_JOB.size();
    bin.writeInt(static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        bin.writeUTF(Main::NM_JOB[i]);
        const auto& sts = at(Main::STS_JOB, i, "job stats");
        // The joined stats are cut at SUU_STS: with two entries more than that, the first list
        // takes SUU_STS and the second takes two. A shorter list goes wholly into the first part
        // and leaves the second absent. readJobs joins the parts again, so the cut does not alter
        // the stats.
        size_t first = std::min<size_t>(sts.size(), Main::SUU_STS);
        const Row& chg = at(Main::CHG_JOB, i, "job fusion row");
        const Row& inf = at(Main::INF_JOB, i, "job row");
        Row f{listOrAbsent({sts.begin(), sts.begin() + first}),
              listOrAbsent({sts.begin() + first, sts.end()}),
              listOrAbsent(at(Main::MGC_JOB, i, "job magic")),
              at(Main::EXP_JOB, i, "job experience"),
              chg[0],
              chg[1],
              chg[2],
              chg[3],
              inf[0],
              inf[1],
              inf[2]};
        GameData::writeRow(bin, codes, f);
    }
}

void readEnemies(ByteArray& bin) {
    Main::ENE_INF = readTable(bin, L::INF_ENE);
    // zukan leads from an enemy number, counted from 1, to the job cell of that enemy: a row with
    // number 3 fills slot 2. Slots without an enemy stay -1.
    Main::zukan.assign(Main::SUU_ZUKAN, -1);
    for (const Row& r : Main::ENE_INF) {
        int no = r[Main::IE_NO];
        if (no <= 0) continue;
        // A number beyond the current size makes the list grow, with -1 in the gap. If two rows
        // share a number, the later one wins.
        if (static_cast<size_t>(no) > Main::zukan.size()) Main::zukan.resize(no, -1);
        Main::zukan[no - 1] = r[Main::IE_JOB];
    }
    Main::isEncEne.clear();
}

void readAilments(ByteArray& bin) {
    auto codes = std::span<const int>(L::INF_SICK).subspan(1);
    // The layout lists only one of the two names, so the extra 2 accounts for the other.
    int n = checkedCount(bin, bin.readInt(), L::minBytes(L::INF_SICK) + 2, "ailment");
    Main::NM_SICK.assign(n, "");
    Main::NM_SICK2.assign(n, "");
    Main::INF_SICK.assign(n, Row());
    for (int i = 0; i < n; ++i) {
        Main::NM_SICK[i] = bin.readUTF();
        Main::NM_SICK2[i] = bin.readUTF();
        // Relies on the row being empty after the assign above, because readRow appends.
        GameData::readRow(bin, codes, Main::INF_SICK[i]);
    }
}

void writeAilments(ByteArray& bin) {
    auto codes = std::span<const int>(L::INF_SICK).subspan(1);
    bin.writeInt(static_cast<int32_t>(Main::INF_SICK.size()));
    for (size_t i = 0; i < Main::INF_SICK.size(); ++i) {
        bin.writeUTF(at(Main::NM_SICK, i, "ailment name"));
        bin.writeUTF(at(Main::NM_SICK2, i, "ailment short name"));
        GameData::writeRow(bin, codes, Main::INF_SICK[i]);
    }
}

// Tells whether the map block and map event sections hold an entry for map i. A map row without a
// name has none, and nothing in the stream marks the gap, so reader and writer have to work from
// the same MAP_INF. Section 2 therefore has to be loaded before 11 and 12.
bool hasMapData(size_t i) {
    return !at(Main::MAP_INF, static_cast<long long>(i), "map row")[Main::MI_NM].str().empty();
}

int readMapCount(ByteArray& bin) {
    int m = bin.readInt();
    if (m < 0) throw GameError("negative map count " + std::to_string(m));
    // The count may be lower than the number of map rows but not higher, because hasMapData looks
    // up a row for every index below it.
    if (static_cast<size_t>(m) > Main::MAP_INF.size())
        throw GameError("map count " + std::to_string(m) + " exceeds the " +
                        std::to_string(Main::MAP_INF.size()) + " map rows");
    return m;
}

void readMapBlocks(ByteArray& bin) {
    Main::mapdt.clear();
    int m = readMapCount(bin);
    // Maps without a name keep a null entry, so the index stays that of the map row. No length
    // stands before a block: where the next one starts depends on baMap having read exactly its
    // own bytes.
    Main::mapdt.assign(m, nullptr);
    for (int i = 0; i < m; ++i)
        if (hasMapData(i)) Main::mapdt[i] = Main::baMap(bin);
}

void writeMapBlocks(ByteArray& bin) {
    bin.writeInt(static_cast<int32_t>(Main::mapdt.size()));
    for (size_t i = 0; i < Main::mapdt.size(); ++i) {
        if (!hasMapData(i)) continue;
        // A named map without a block still needs bytes in the stream, as readMapBlocks calls
        // baMap for every named map. The two zero bytes hold its place.
        if (!Main::mapdt[i]) {
            bin.writeByte(0);
            bin.writeByte(0);
            continue;
        }
        // Unpacks a copy, so the block held in Main stays compressed.
        ByteArray block = *Main::mapdt[i];
        block.uncompress();
        bin.writeBytes(block.bytes());
    }
}

void readMapEvents(ByteArray& bin) {
    Main::mapeve.clear();
    int m = readMapCount(bin);
    Main::mapeve.assign(m, nullptr);
    for (int i = 0; i < m; ++i) {
        if (!hasMapData(i)) continue;
        int len = checkedCount(bin, bin.readInt(), 1, "event byte");
        // Events stand unpacked behind their length in the stream and are kept compressed in
        // memory. A length of 0 is accepted and still gives an entry, unlike an unnamed map, whose
        // entry stays null.
        auto eve = std::make_shared<ByteArray>(bin.readBytes(len));
        eve->compress();
        Main::mapeve[i] = std::move(eve);
    }
}

void writeMapEvents(ByteArray& bin) {
    bin.writeInt(static_cast<int32_t>(Main::mapeve.size()));
    for (size_t i = 0; i < Main::mapeve.size(); ++i) {
        if (!hasMapData(i)) continue;
        // Stays empty when the map has no entry, which puts out a length of 0 and no bytes, so the
        // next map's length follows where the reader looks for it.
        ByteArray eve;
        if (Main::mapeve[i]) {
            eve = *Main::mapeve[i];
            eve.uncompress();
        }
        bin.writeInt(static_cast<int32_t>(eve.length()));
        bin.writeBytes(eve.bytes());
    }
}

void readScripts(ByteArray& bin) {
    Main::srtCmns.clear();
    // Each script takes at least its four-byte length, so the count can be tested before the loop.
    // The script bytes are kept as they come, without the compression used for map events.
    int s = checkedCount(bin, bin.readInt(), 4, "script");
    for (int i = 0; i < s; ++i) {
        int len = checkedCount(bin, bin.readInt(), 1, "script byte");
        Main::srtCmns.emplace_back(bin.readBytes(len));
    }
}

void writeScripts(ByteArray& bin) {
    bin.writeInt(static_cast<int32_t>(Main::srtCmns.size()));
    for (const auto& s : Main::srtCmns) {
        bin.writeInt(static_cast<int32_t>(s.length()));
        bin.writeBytes(s.bytes());
    }
}

void readTipInf(ByteArray& bin) {
    int t = checkedCount(bin, bin.readInt(), 4, "tile table");
    // Every field map reads the first two.
    if (t < 2) throw GameError("tile attribute tables: " + std::to_string(t) + ", the maps need 2");
    // Each table starts where the one before it ended, so they have to be taken in order.
    for (int k = 0; k < t; ++k) Main::setTipInf(k, bin);
}

void writeTipInf(ByteArray& bin) {
    bin.writeInt(static_cast<int32_t>(Main::masinf.size()));
    for (const auto& tbl : Main::masinf) {
        bin.writeInt(static_cast<int32_t>(tbl.size()));
        for (const auto& e : tbl) {
            // The range is 0 to 255 here, not the -128 to 127 of writeNumber, so 200 is valid.
            // Entries before a bad one are already in the stream when this throws.
            if (e[0] < 0 || e[0] > 255 || e[1] < 0 || e[1] > 255)
                throw GameError("tile attribute out of 0-255");
            bin.writeByte(e[0]);
            bin.writeByte(e[1]);
        }
    }
}

// Sections are numbered from 1. The callers run this check outside their try blocks, because the
// handlers look the number up in SECTION_NAMES and need a valid one.
void checkSection(int no) {
    if (no < 1 || no > L::SECTION_COUNT) throw GameError("no game data section " + std::to_string(no));
}

std::string sectionLabel(int no) {
    return "section " + std::to_string(no) + " (" + std::string(L::SECTION_NAMES[no]) + ")";
}

}  // namespace

// Appends one cell per code to row, which may already hold cells. A negative code is a list: a
// count byte, then that many numbers of type -code, so -L::SHORT with a count of 2 takes two
// shorts. A code from FLAG to INT is a single number, and the codes left over are texts.
void GameData::readRow(ByteArray& bin, std::span<const int> codes, Row& row) {
    for (int code : codes) {
        if (code < 0) {
            int n = bin.readByte();
            if (n <= 0) {
                row.push_back(Cell());
                continue;
            }
            std::vector<int> v(n);
            for (int& x : v) x = readNumber(bin, -code);
            row.push_back(Cell::list(std::move(v)));
        } else if (code >= L::FLAG && code <= L::INT) {
            row.push_back(Cell::num(readNumber(bin, code)));
        } else {
            row.push_back(Cell::text(bin.readUTF()));
        }
    }
}

// The counterpart of readRow, starting at cell firstCol. Cells beyond the last code are ignored,
// so callers that need an exact width test it themselves.
void GameData::writeRow(ByteArray& bin, std::span<const int> codes, const Row& row, size_t firstCol) {
    if (row.size() < firstCol + codes.size())
        throw GameError("row has " + std::to_string(row.size()) + " cells, layout needs " +
                        std::to_string(firstCol + codes.size()));
    for (size_t i = 0; i < codes.size(); ++i) {
        const Cell& c = row[firstCol + i];
        int code = codes[i];
        if (code < 0) {
            // An absent list and an empty one both go out as a count of 0 and come back as absent.
            // The limit of 127 is the highest count a signed byte holds; readRow takes a count
            // below 1 as no list.
            const auto& v = listOf(c);
            if (v.size() > 127)
                throw GameError("list of " + std::to_string(v.size()) + " entries cannot be stored");
            bin.writeByte(static_cast<int>(v.size()));
            for (int x : v) writeNumber(bin, -code, x);
        } else if (code >= L::FLAG && code <= L::INT) {
            writeNumber(bin, code, c.asInt());
        } else {
            bin.writeUTF(c.str());
        }
    }
}

// Reads one section into Main. bin has to stand at the start of that section, as nothing in the
// stream tells which one follows.
void GameData::readSection(int no, ByteArray& bin) {
    checkSection(no);
    try {
        switch (no) {
            case 1:
                readBtlAnm(bin);
                break;
            case 2:
                Main::MAP_INF = readTable(bin, L::INF_MAP);
                break;
            case 3:
                Main::AREA_INF = readTable(bin, L::INF_AREA);
                break;
            case 4:
                Main::INF_RND = readTable(bin, L::INF_RND);
                break;
            case 5:
                Main::GROUP_INF = readTable(bin, L::GROUP_INF);
                break;
            case 6:
                readItems(bin);
                break;
            case 7:
                readMagic(bin);
                break;
            case 8:
                readJobs(bin);
                break;
            case 9:
                readEnemies(bin);
                break;
            case 10:
                readAilments(bin);
                break;
            case 11:
                readMapBlocks(bin);
                break;
            case 12:
                readMapEvents(bin);
                break;
            case 13:
                readScripts(bin);
                break;
            case 14:
                readTipInf(bin);
                break;
        }
    } catch (const plat::EofError& e) {
        // The three error types all leave as GameError with the section added, so a caller handles
        // one type and learns where the data broke. Neither the position in bin nor the tables
        // already changed are put back.
        throw GameError(std::string(e.what()) + "; in game data " + sectionLabel(no));
    } catch (const plat::DataError& e) {
        throw GameError(std::string(e.what()) + "; in game data " + sectionLabel(no));
    } catch (const GameError& e) {
        throw GameError(std::string(e.what()) + "; in game data " + sectionLabel(no));
    }
}

void GameData::read(ByteArray& bin, const std::function<void()>& betweenEnemiesAndAilments) {
    for (int no = 1; no <= L::SECTION_COUNT; ++no) {
        readSection(no, bin);
        // The callback runs when the enemies of section 9 are loaded and the ailments of section
        // 10 are not yet read. An empty function is skipped.
        if (no == 9 && betweenEnemiesAndAilments) betweenEnemiesAndAilments();
    }
}

// inactiveItems matters to section 6 only, where it supplies the marks that the item rows do not
// hold.
void GameData::writeSection(int no, ByteArray& bin, const std::vector<bool>& inactiveItems) {
    checkSection(no);
    try {
        switch (no) {
            case 1:
                writeBtlAnm(bin);
                break;
            case 2:
                writeTable(bin, L::INF_MAP, Main::MAP_INF);
                break;
            case 3:
                writeTable(bin, L::INF_AREA, Main::AREA_INF);
                break;
            case 4:
                writeTable(bin, L::INF_RND, Main::INF_RND);
                break;
            case 5:
                writeTable(bin, L::GROUP_INF, Main::GROUP_INF);
                break;
            case 6:
                writeItems(bin, inactiveItems);
                break;
            case 7:
                writeMagic(bin);
                break;
            case 8:
                writeJobs(bin);
                break;
            case 9:
                writeTable(bin, L::INF_ENE, Main::ENE_INF);
                break;
            case 10:
                writeAilments(bin);
                break;
            case 11:
                writeMapBlocks(bin);
                break;
            case 12:
                writeMapEvents(bin);
                break;
            case 13:
                writeScripts(bin);
                break;
            case 14:
                writeTipInf(bin);
                break;
        }
    } catch (const plat::DataError& e) {
        throw GameError(std::string(e.what()) + "; writing game data " + sectionLabel(no));
    } catch (const GameError& e) {
        throw GameError(std::string(e.what()) + "; writing game data " + sectionLabel(no));
    }
}

// Puts the sections out in the order in which read takes them. If a later one fails, the bytes of
// the earlier ones remain in bin.
void GameData::write(ByteArray& bin, const std::vector<bool>& inactiveItems) {
    for (int no = 1; no <= L::SECTION_COUNT; ++no) writeSection(no, bin, inactiveItems);
}

}  // namespace orv
