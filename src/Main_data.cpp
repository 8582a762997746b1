/*
 * Decodes map blocks and tile attribute tables from a binary stream, empties the loaded master
 * tables, and answers lookups between jobs, enemy rows and the zukan list. The decoders advance
 * the stream they are given, so they must be called in the order the data was stored. The lookups
 * scan the tables from the front and return the first match.
 */
#include "GameError.h"
#include "Main.h"

namespace orv {

std::shared_ptr<plat::ByteArray> Main::baMap(plat::ByteArray& bin) {
    int w = bin.readUnsignedByte();
    int h = bin.readUnsignedByte();
    // With a zero side nothing beyond the two size bytes is consumed.
    if (w * h == 0) return nullptr;
    auto block = std::make_shared<plat::ByteArray>();
    block->writeByte(w);
    block->writeByte(h);
    // Two bytes per cell: a 20 by 15 map takes 600 bytes.
    bin.readBytes(*block, static_cast<size_t>(2) * w * h);
    block->compress();
    return block;
}

void Main::setTipInf(int ix, plat::ByteArray& bin) {
    auto& tbl = at(masinf, ix, "tile attribute table");
    tbl.clear();
    int n = bin.readInt();
    // The map reads the row of every byte value a cell can hold.
    if (n != 256)
        throw GameError("tile attribute table " + std::to_string(ix) + " has " + std::to_string(n) +
                        " entries, not 256");
    // Checked before the rows are allocated; 256 entries need 512 bytes.
    if (static_cast<uint64_t>(n) * 2 > bin.bytesAvailable()) throw plat::EofError();
    std::vector<std::array<int, 2>> rows(n);
    for (auto& r : rows) {
        r[0] = bin.readUnsignedByte();
        r[1] = bin.readUnsignedByte();
    }
    tbl = std::move(rows);
}

void Main::clearData() {
    NM_ITM.clear();
    EX_ITM.clear();
    INF_ITM.clear();
    suuActiveItem = 0;
    NM_MGC.clear();
    EX_MGC.clear();
    INF_MGC.clear();
    NM_SICK.clear();
    NM_SICK2.clear();
    INF_SICK.clear();
    NM_JOB.clear();
    STS_JOB.clear();
    MGC_JOB.clear();
    EXP_JOB.clear();
    CHG_JOB.clear();
    INF_JOB.clear();
    GROW_JOB.clear();
    MAP_INF.clear();
    AREA_INF.clear();
    INF_RND.clear();
    GROUP_INF.clear();
    ENE_INF.clear();
    zukan.clear();
    isEncEne.clear();
    INF_BTL_ANM.clear();
    mapdt.clear();
    mapeve.clear();
    srtCmns.clear();
    for (auto& t : masinf) t.clear();
}

// Without a match the result is 0, which is also the index of the first row.
int Main::job2eneinf(int job) {
    for (size_t i = 0; i < ENE_INF.size(); ++i)
        if (ENE_INF[i][IE_JOB] == job) return static_cast<int>(i);
    return 0;
}

int Main::getImgJob(int job) {
    for (const Row& r : ENE_INF)
        if (r[IE_JOB] == job) return r[IE_IMG];
    return 0;
}

int Main::eno2job(int eno) {
    return at(ENE_INF, eno, "enemy")[IE_JOB];
}

int Main::getNoZkn(int job) {
    for (size_t n = 0; n < zukan.size(); ++n)
        if (zukan[n] == job) return static_cast<int>(n);
    return -1;
}

// Goes from list number to job to flag: if zukan[4] is 17, isEncEne[17] decides.
bool Main::isAriZukan(int n) {
    if (n < 0 || static_cast<size_t>(n) >= zukan.size()) return false;
    int job = zukan[n];
    return job >= 0 && static_cast<size_t>(job) < isEncEne.size() && isEncEne[job] != 0;
}

}  // namespace orv
