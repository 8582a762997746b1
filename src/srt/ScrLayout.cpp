/*
 * Answers which operand fields belong to an opcode from one constant table, searched by number or
 * by name. The number lookup is a binary search, so it rests on the rows standing in ascending
 * opcode order, which is checked at compile time. Both lookups return pointers into the table,
 * which lasts as long as the program, so callers own nothing.
 */
#include "srt/ScrLayout.h"

#include <algorithm>
#include <array>

namespace orv::scr {

namespace {

// A new row goes in at its opcode's place and raises the array size. As an example of the codes,
// "jII" is a two-byte jump followed by two four-byte values with a flag byte each: 12 bytes,
// integer slots 0 to 2.
constexpr std::array<Layout, 84> TABLE{{
    {0, "TEXT", "t"},
    {8, "GOTO", "j"},
    {11, "IF_TRUE", "jII"},
    {12, "IF_FALSE", "jII"},
    {13, "IF_BIGGER", "jII"},
    {14, "IF_SMALLER", "jII"},
    {15, "IF_BIGGER_EQU", "jII"},
    {16, "IF_SMALLER_EQU", "jII"},
    {19, "WAIT", "B"},
    {20, "MENU", "bm"},
    {21, "SOFT", "tt"},
    {30, "SET_VAL", "uI"},
    {31, "CALC_VAL_ADD", "uI"},
    {32, "CALC_VAL_SUB", "uI"},
    {33, "CALC_VAL_MUL", "uI"},
    {34, "CALC_VAL_DIV", "uI"},
    {39, "RANDOM", "Ib"},
    {50, "PLAY_SOUND", "B"},
    {52, "PLAY_MUSIC", "B"},
    {53, "STOP_MUSIC", ""},
    {54, "GET_MUSIC", "b"},
    {55, "START_MUSIC", ""},
    {98, "END_GAME", ""},
    {99, "END", ""},
    {103, "FADE", "bBu"},
    {105, "FACE", "Bbb"},
    {107, "FACE_OFF", ""},
    {118, "MUKI", ""},
    {121, "MUKI_DIR", "B"},
    {122, "MUKI2", "BB"},
    {124, "MUKI2_DIR", "BBB"},
    {128, "MUKI_P_DIR", "B"},
    {129, "MUKI_P_GET", "u"},
    {210, "SET_ACT", "bBB"},
    {211, "GET_ACT", "bBb"},
    {230, "GOLD_SET", "I"},
    {231, "GOLD_GET", "b"},
    {250, "SET_ITEM", "HH"},
    {251, "ADD_ITEM", "HH"},
    {252, "GET_ITEM", "Hb"},
    {260, "PAL_ON", "B"},
    {261, "PAL_OFF", "B"},
    {262, "PAL_GET", "Bu"},
    {270, "FLG_ON", "H"},
    {271, "FLG_OFF", "H"},
    {272, "FLG_GET", "Hb"},
    {290, "PAL_HPMP", "bHB"},
    {300, "VAL_GET", "Hb"},
    {301, "VAL_SET", "HI"},
    {302, "VAL_INC", "H"},
    {303, "VAL_DEC", "H"},
    {400, "SOUNO_AITE", "uu"},
    {402, "SOUNO_JIBUN", "uu"},
    {450, "SCRIPT", "BB"},
    {500, "GET_TIP", "bbHH"},
    {501, "SET_TIP", "bHHH"},
    {600, "WORP", "H"},
    {601, "VISIT", "HHHHHH"},
    {610, "SETPOS", "HH"},
    {611, "SETPOS2", "BBHH"},
    {612, "SETPOS_P", "HH"},
    {620, "GETPOS", "bb"},
    {621, "GETPOS2", "BBbb"},
    {622, "GETPOS_P", "bb"},
    {800, "ANIM", "BBUu"},
    {802, "EFFECT", "Bb"},
    {810, "SCR_DIR", "BBBu"},
    {900, "SYS_GET", "Bb"},
    {901, "SYS_SET", "BI"},
    {1000, "SHOP", "bg"},
    {1001, "BUY", "bg"},
    {1002, "SELL", "b"},
    {1005, "INN", "bHh"},
    {1007, "NAME", "b"},
    {1008, "SAVE", "b"},
    {1009, "NET", "bb"},
    {1010, "CHGJOB", "bb"},
    {1011, "CLS", "b"},
    {1020, "BTL", "bHBu"},
    {1030, "EDIT", "buB"},
    {1050, "SHIP_ON", ""},
    {1055, "SHIP_OFF", ""},
    {1057, "SHIP_SET", "BHHH"},
    {1059, "SHIP_DEL", "B"},
}};

// Equal neighbours fail too, so a duplicate opcode stops the build, as does an array size too
// large, whose unfilled rows have opcode 0.
constexpr bool sortedByOpcode() {
    for (size_t i = 1; i < TABLE.size(); ++i)
        if (TABLE[i - 1].asrt >= TABLE[i].asrt) return false;
    return true;
}
static_assert(sortedByOpcode());

}  // namespace

std::span<const Layout> layouts() {
    return TABLE;
}

const Layout* layoutOf(int asrt) {
    // For 9 the search stops at the row of 11, the first not below it, and the equality test turns
    // that into null.
    auto it =
        std::lower_bound(TABLE.begin(), TABLE.end(), asrt, [](const Layout& l, int a) { return l.asrt < a; });
    return it != TABLE.end() && it->asrt == asrt ? &*it : nullptr;
}

// A linear search, since the rows are not ordered by name; the match is exact, including case.
const Layout* layoutByName(std::string_view name) {
    for (const auto& l : TABLE)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace orv::scr
