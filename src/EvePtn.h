#pragma once
// One page of a map event: its look, its movement, its conditions and its script.
#include <array>
#include <memory>

#include "ByteArray.h"
#include "EveJouken.h"

namespace orv {

class Script;

class EvePtn {
public:
    static constexpr int SUU_JOUKEN = 8;
    using Bytes = std::shared_ptr<const plat::ByteArray>;

    // Sets every look and movement field and the own script; the conditions stay.
    void init(bool tooru, int img, int srcx, int srcy, int srcw, int srch, int muki, bool ashibumi,
              int ptnAnim, int spdAnim, int ptnIdou, int spdIdou, int weight, Bytes srt);
    // Look, movement, own script and script reference of ptn; not its conditions.
    void copy(const EvePtn& ptn);
    void clear();
    bool isAlive() const { return enable; }
    void addJouken(int kind, int no, int val);
    bool okJouken() const;
    int getSuuJouken() const { return suuJouken; }
    const EveJouken& getJouken(int i) const { return joukens.at(static_cast<size_t>(i)); }

    // The script: with a reference, that of the referenced page of the field's map (followed to its
    // end); else the own bytes, null when none.
    const plat::ByteArray* getSrt() const;
    void setSrt(Bytes ba);
    void setCopySrt(int sou, int no, int ptn);
    Script* getSrt2() const { return srt2; }
    void setSrt2(Script* s) { srt2 = s; }

    bool tooru = false;
    int animSrcImg = -1;
    int animSrcX = 0, animSrcY = 0, animSrcW = 0, animSrcH = 0;
    int muki = 2;
    bool ashibumi = false;
    int ptnAnim = 0, spdAnim = 0;
    int ptnIdou = 0, spdIdou = 0;
    int hindo = 0;

private:
    bool enable = false;
    Bytes srt;
    int copySrtSou = -1, copySrtNo = -1, copySrtPtn = -1;
    Script* srt2 = nullptr;
    std::array<EveJouken, SUU_JOUKEN> joukens{};
    int suuJouken = 0;
};

}  // namespace orv
