#pragma once
// The byte layout of the game data blob, shared by the reader and the sample-data builder.
// A layout is a list of field codes: 1 flag, 2 byte, 3 short, 4 int, any other code of 0 or more a
// text; a negative code -c is a list: a signed count byte n, then n elements of code c (n <= 0 means
// an absent list and nothing follows).
#include <array>
#include <span>
#include <string_view>

namespace orv::layout {

constexpr int FLAG = 1;
constexpr int BYTE = 2;
constexpr int SHORT = 3;
constexpr int INT = 4;
constexpr int TEXT = 6;
constexpr int LIST_BYTE = -BYTE;
constexpr int LIST_SHORT = -SHORT;

// Items by kind 0-7; the first two codes (name and explanation) are read on their own.
constexpr std::array<int, 14> INF_ITM_0{6, 6, 4, -3, -2, -2, 2, 1, -3, 2, 2, 2, 1, 2};
constexpr std::array<int, 12> INF_ITM_1{6, 6, 4, -3, -2, -2, 2, 1, -3, 2, 2, 2};
constexpr std::array<int, 2> INF_ITM_2{6, 6};
constexpr std::array<int, 5> INF_ITM_3{6, 6, 4, 3, 3};
constexpr std::array<int, 3> INF_ITM_4{6, 6, 4};
constexpr std::array<int, 4> INF_ITM_5{6, 6, 4, -2};
// The layout of an item kind 0-7; an empty span for a kind without one.
constexpr std::span<const int> itemLayout(int kind) {
    switch (kind) {
        case 0:
            return INF_ITM_0;
        case 1:
            return INF_ITM_1;
        case 2:
            return INF_ITM_2;
        case 3:
            return INF_ITM_3;
        case 4:
        case 6:
        case 7:
            return INF_ITM_4;
        case 5:
            return INF_ITM_5;
        default:
            return {};
    }
}
// Kind bytes 10-17 mark an inactive item of kind byte - 10.
constexpr int ITEM_INACTIVE = 10;

constexpr std::array<int, 19> INF_MGC{6, 6, 3, 2, 2, 1, 1, -2, -2, 2, 3, 2, 2, 2, 2, 2, -2, 2, 2};
constexpr std::array<int, 12> INF_JOB{6, -3, -3, -3, -2, 2, -3, -3, 3, 2, -2, -2};
constexpr std::array<int, 12> INF_ENE{3, 3, 2, 4, 3, -2, 3, -2, -3, -3, -2, -2};
constexpr std::array<int, 7> INF_MAP{1, 6, 2, 2, 6, -3, -2};
constexpr std::array<int, 4> INF_AREA{-3, -3, 3, 2};
constexpr std::array<int, 5> INF_RND{-3, -3, 3, -3, -3};
constexpr std::array<int, 6> GROUP_INF{3, 3, 3, 3, -3, 2};
// The first two codes (name and short name) are read on their own.
constexpr std::array<int, 11> INF_SICK{6, 1, 4, 2, 2, 2, 2, 1, -2, 2, 2};
constexpr std::array<int, 3> INF_BTL_ANM_FILE{2, 3, 3};
constexpr std::array<int, 2> INF_BTL_ANM_HEAD{2, 2};
constexpr std::array<int, 4> INF_BTL_ANM_SPR{2, 3, 2, 2};

// Sections in stream order, 1 to 14.
constexpr int SECTION_COUNT = 14;
constexpr std::array<std::string_view, SECTION_COUNT + 1> SECTION_NAMES{"",
                                                                        "battle animations",
                                                                        "maps",
                                                                        "encounter areas",
                                                                        "random floors",
                                                                        "enemy groups",
                                                                        "items",
                                                                        "magic",
                                                                        "jobs",
                                                                        "enemies",
                                                                        "ailments",
                                                                        "map blocks",
                                                                        "map events",
                                                                        "common scripts",
                                                                        "tile attribute tables"};

// Fewest bytes one row of a layout can take (texts 2, lists 1), used to refuse counts that the
// remaining data cannot hold before anything is allocated.
constexpr size_t minBytes(std::span<const int> codes) {
    size_t n = 0;
    for (int c : codes) n += c < 0 ? 1 : c == FLAG || c == BYTE ? 1 : c == SHORT ? 2 : c == INT ? 4 : 2;
    return n;
}

}  // namespace orv::layout
