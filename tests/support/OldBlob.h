/*
 * Writes a save blob in the layout of a chosen older version. The constructor turns the version
 * text into the number v, and build() writes the fields in a fixed order, with v deciding which
 * fields exist, how long some are and whether arrays carry a count. Fields are set before build()
 * is called. Companion records are closures made by pal() and run during build(), so they need the
 * object that made them alive and in place.
 */
#pragma once
// A save blob as programs of older versions wrote it, field by field with the gates of each field.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "Main.h"

namespace orv::test {

// A blob as a program of version `ver` wrote it: the gates of each field as the reader has them.
struct OldBlob {
    // Declared before v and fieldVer because both are initialised from it once the constructor's
    // argument has been moved in.
    std::string ver;
    double v;
    // What the blob's own version field says.
    std::string fieldVer;
    std::vector<std::function<void(plat::ByteArray&)>> pals;  // written records; the rest empty
    std::vector<int> palSort = std::vector<int>(20, -1);
    std::vector<int> vals = std::vector<int>(160, 0);
    std::vector<bool> flgs = std::vector<bool>(999, false);
    std::vector<int> bestiary = std::vector<int>(13, 0);
    std::vector<int> itms = std::vector<int>(256, 0);
    int map = 1, x = 2, y = 3;
    std::vector<std::array<int, 6>> worps{{1, 5, 6, 1, 27, 29}};
    std::string id0 = "Zyxwvuts";
    std::vector<std::function<void(plat::ByteArray&)>> storage;
    // The number of storage slots when v is above 2.37; for lower versions build() works it out
    // from the items.
    int cap = 0;

    explicit OldBlob(std::string version) : ver(std::move(version)), v(Main::verNum(ver)), fieldVer(ver) {}

    // From 0.24 on a short with the length goes before the elements; older layouts have none, so
    // there an empty array leaves no bytes at all.
    void count(plat::ByteArray& ba, size_t n) const {
        if (v >= 0.24) ba.writeShort(static_cast<int>(n));
    }
    template <class C, class W>
    void arr(plat::ByteArray& ba, const C& a, W w) const {
        count(ba, a.size());
        for (auto e : a) w(e);
    }
    // A companion record of this version.
    std::function<void(plat::ByteArray&)> pal(int job,
                                              std::array<int, 5> items = {-1, -1, -1, -1, -1}) const {
        // v is read through the captured pointer when the record is written, not here; a copied
        // OldBlob would still hold closures pointing at the first one.
        return [this, job, items](plat::ByteArray& ba) {
            ba.writeShort(job);
            ba.writeShort(job);
            ba.writeByte(5);
            ba.writeInt(100);
            if (v >= 0.4) ba.writeByte(0);
            arr(ba, std::vector<int>(7, 20), [&](int e) { ba.writeShort(e); });
            ba.writeShort(20);
            ba.writeShort(10);
            count(ba, 0);  // ailments
            count(ba, 0);
            arr(ba, items, [&](int e) { ba.writeShort(e); });
            arr(ba, std::vector<int>(40, -1), [&](int e) { ba.writeShort(e); });
            arr(ba, std::vector<int>(40, 0), [&](int e) { ba.writeByte(e); });
            ba.writeBoolean(true);
            if (v >= 2.15) ba.writeByte(0);
            count(ba, 0);  // elements
            ba.writeUTF("Old");
        };
    }

    plat::ByteArray build() const {
        plat::ByteArray ba;
        build(ba);
        return ba;
    }
    void build(plat::ByteArray& ba) const {
        auto b8 = [&](int e) { ba.writeByte(e); };
        auto b16 = [&](int e) { ba.writeShort(e); };
        // Only this text comes from fieldVer. The gates follow ver, so the two can be made to
        // disagree.
        ba.writeUTF(fieldVer);
        ba.writeUTF(ver);
        for (int i = 0; i < Main::SUU_PAL; ++i) {
            if (static_cast<size_t>(i) < pals.size())
                pals[i](ba);
            else
                ba.writeShort(-1);
        }
        arr(ba, palSort, b8);
        arr(ba, vals, [&](int e) { ba.writeInt(e); });
        arr(ba, flgs, [&](bool e) { ba.writeBoolean(e); });
        arr(ba, bestiary, b8);
        ba.writeShort(0);
        ba.writeByte(2);
        ba.writeShort(map);
        ba.writeShort(x);
        ba.writeShort(y);
        ba.writeShort(0);
        ba.writeBoolean(false);
        ba.writeInt(50);
        arr(ba, itms, b8);
        arr(ba, std::vector<bool>(256, false), [&](bool e) { ba.writeBoolean(e); });
        for (int k = 0; k < (v < 1.11 ? 3 : 7); ++k)
            arr(ba, std::vector<int>(Main::SORT_FIELD_ITM[k].size(), 0), b8);
        for (int s = 0; s < 3; ++s) arr(ba, std::vector<int>(16, s == 0 ? -1 : 0), b16);
        ba.writeByte(static_cast<int>(worps.size()));
        for (const auto& w : worps) arr(ba, w, b16);
        ba.writeUTF(id0);
        ba.writeInt(77);
        if (v >= 0.33) {
            ba.writeUTF("Olde");
            ba.writeInt(3);
        }
        if (v > 2.37) ba.writeShort(cap);
        const int capa = Main::SUU_ABLE_AZK + itms[Main::NO_ITEM_CAPA];
        // With capa at 60, v 2.4 writes cap slots whatever capa is, v 2.0 writes 50 and v 0.8
        // writes none.
        const int slots = v > 2.37 ? cap : v > 2.36 ? std::min(100, capa) : v > 0.9 ? std::min(50, capa) : 0;
        for (int i = 0; i < slots; ++i) {
            // A slot past the end of storage, or with an empty function, is written as a lone
            // false; storage entries beyond slots are left out.
            bool has = static_cast<size_t>(i) < storage.size() && storage[i];
            ba.writeBoolean(has);
            if (has) storage[i](ba);
        }
        if (v >= 1.01) ba.writeByte(0);
        if (v >= 2.04) ba.writeUTF("OLDCODE");
    }
};

}  // namespace orv::test
