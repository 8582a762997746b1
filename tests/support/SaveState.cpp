/*
 * Builds a play state in the global tables of Main from a few counts and a seed, and prints such a
 * state as text. A test fills, saves, loads and compares the two texts, where a differing line
 * names the field that changed. The seed reaches several separate fields, so parts of two
 * different saves can be told apart.
 */
#include "support/SaveState.h"

#include <memory>
#include <sstream>

#include "Main.h"
#include "Pal.h"

namespace orv::test {
namespace {

template <class C>
std::string join(const C& c) {
    // The cast makes bytes and flags print as numbers: the bytes 65 and 0 give "65,0,".
    std::ostringstream o;
    for (const auto& e : c) o << static_cast<int>(e) << ",";
    return o.str();
}

// Compares a companion by the bytes it writes itself, so only what writeBa puts out can show a
// difference.
std::string palText(const Pal& p) {
    plat::ByteArray ba;
    p.writeBa(ba);
    return join(ba.bytes());
}

}  // namespace

void fillSaveState(int pals, int stored, int warps, int seed) {
    for (int i = 0; i < pals && i < Main::SUU_PAL; ++i) {
        Pal& p = *Main::getPal(i);
        p.init(4 + i % 2, "Pal" + std::to_string(i), false);
        p.setLv(3 + i);
        p.setItem(0, 10 + i % 5);
        Main::setPal(i, true);
    }
    Main::setItem(Main::NO_ITEM_CAPA, 3);  // capacity 13
    for (int i = 0; i < stored && i < Main::SUU_AZK; ++i) {
        // Moves the last stored companion to index 40 when there are 2 to 39 of them. With stored
        // = 3 the places are 0, 1 and 40; a single one stays at 0.
        int at = i == stored - 1 && stored > 1 && stored < 40 ? 40 : i;
        auto p = std::make_unique<Pal>();
        p->init(5, "Kept" + std::to_string(i), false);
        Main::azks[static_cast<size_t>(at)] = std::move(p);
    }
    // The save checks get the seed back by subtracting 1000 from this value, so the offset must
    // stay the same in both places.
    Main::vals[5] = 1000 + seed;
    Main::vals[150] = -7;
    Main::flgs[10] = true;
    // Alternates with the seed, so two saves in a row always differ in this flag.
    Main::flgs[500] = seed % 2 == 1;
    Main::onEne(7, Main::IS_ENE_ENC | Main::IS_ENE_WIN);
    Main::kindControl = 0;
    Main::mukiControl = 1;
    Main::nowMap = 3;
    Main::nowPosX = 12;
    Main::nowPosY = 9;
    Main::stepNow = 17;
    Main::ngPlayBgm = true;
    Main::setGold(4000 + seed);
    Main::setItem(20, 5);
    Main::isGetItm[11] = true;
    Main::itmSorts[1] = {3, 1, 0, 2};
    Main::shipMaps[0] = 0;
    Main::shipXs[0] = 27;
    Main::shipYs[0] = 29;
    // Warps are appended, so without the clear a second call would add to the first one's list.
    Main::worps.clear();
    for (int i = 0; i < warps && i < Main::MAX_WORP; ++i)
        Main::worps.push_back({i, i + 1, i + 2, i % 7, 27, 29});
    Main::playerID0 = "AbCdEfGh";
    Main::playerID1 = 1700000000;
    Main::playerNm = "Mira" + std::to_string(seed);
    Main::playerChr = 5;
    Main::easyHard = 2;
    Main::pswdLoaded = "CODE12345";
    Main::verStart = "2.40";
}

std::string saveStateText() {
    std::ostringstream o;
    o << "verSave=" << Main::verSave << "\nverStart=" << Main::verStart << "\n";
    for (size_t i = 0; i < Main::pals.size(); ++i) o << "pal" << i << "=" << palText(*Main::pals[i]) << "\n";
    o << "palSort=" << join(Main::palSort) << "\nvals=" << join(Main::vals) << "\nflgs=" << join(Main::flgs)
      << "\nisEncEne=" << join(Main::isEncEne) << "\nkindControl=" << Main::kindControl
      << "\nmukiControl=" << Main::mukiControl << "\nnowMap=" << Main::nowMap << "\nnowPosX=" << Main::nowPosX
      << "\nnowPosY=" << Main::nowPosY << "\nstepNow=" << Main::stepNow << "\nngPlayBgm=" << Main::ngPlayBgm
      << "\ngold=" << Main::getGold() << "\nitms=" << join(Main::itms)
      << "\nisGetItm=" << join(Main::isGetItm) << "\n";
    for (const auto& s : Main::itmSorts) o << "itmSort=" << join(s) << "\n";
    o << "shipMaps=" << join(Main::shipMaps) << "\nshipXs=" << join(Main::shipXs)
      << "\nshipYs=" << join(Main::shipYs) << "\n";
    for (const auto& w : Main::worps) o << "worp=" << join(w) << "\n";
    o << "playerID0=" << Main::playerID0 << "\nplayerID1=" << Main::playerID1
      << "\nplayerNm=" << Main::playerNm << "\nplayerChr=" << Main::playerChr << "\n";
    // Empty storage places are skipped, but the index is part of the name, so a companion loaded
    // into the wrong place still shows as a difference.
    for (size_t i = 0; i < Main::azks.size(); ++i)
        if (Main::azks[i]) o << "azk" << i << "=" << palText(*Main::azks[i]) << "\n";
    o << "easyHard=" << Main::easyHard << "\npswdLoaded=" << Main::pswdLoaded << "\n";
    return o.str();
}

}  // namespace orv::test
