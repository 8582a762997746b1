#pragma once
// What each monster picture shows, and which lineage each body belongs to. The art generator draws
// picture group g by LOOKS[g]; the data builder holds every job's first lineage to the family of
// the picture it is shown with, so a name, its lineage and its picture never disagree.
#include <array>

namespace orv::looks {

// Body plans the generator draws.
enum Plan { SLIME, BEAST, BIRD, IMP, BUG, PLANT, GHOST, DRAGON, EYE, GOLEM, SERPENT, SHROOM, PLAN_COUNT };

// The families a lineage is drawn in; a family may have more than one plan.
enum class Family { NONE, SLIME, BEAST, BIRD, HUMANOID, BUG, PLANT, SPIRIT, DRAGON, EYE, STONE, SERPENT };

constexpr Family familyOf(Plan p) {
    switch (p) {
        case SLIME:
            return Family::SLIME;
        case BEAST:
            return Family::BEAST;
        case BIRD:
            return Family::BIRD;
        case IMP:
            return Family::HUMANOID;
        case BUG:
            return Family::BUG;
        case PLANT:
        case SHROOM:
            return Family::PLANT;
        case GHOST:
            return Family::SPIRIT;
        case DRAGON:
            return Family::DRAGON;
        case EYE:
            return Family::EYE;
        case GOLEM:
            return Family::STONE;
        case SERPENT:
            return Family::SERPENT;
        default:
            return Family::NONE;
    }
}

// By lineage number (the NM_KEITOU list of the string tables); NONE for numbers without a name.
// clang-format off
inline constexpr std::array<Family, 37> LINEAGE_FAMILY{
    Family::NONE,       //  0 none
    Family::BEAST,      //  1 beast
    Family::BIRD,       //  2 bird
    Family::PLANT,      //  3 plant
    Family::SLIME,      //  4 slime
    Family::STONE,      //  5 stone
    Family::SPIRIT,     //  6 spirit
    Family::BUG,        //  7 bug
    Family::DRAGON,     //  8 dragon
    Family::HUMANOID,   //  9 fairy
    Family::HUMANOID,   // 10 titan
    Family::DRAGON,     // 11 wyvern
    Family::SERPENT,    // 12 hydra
    Family::SPIRIT,     // 13 shade
    Family::HUMANOID,   // 14 knight
    Family::SERPENT,    // 15 fish
    Family::SERPENT,    // 16 serpent
    Family::NONE,       // 17 (none)
    Family::STONE,      // 18 colossus
    Family::SPIRIT,     // 19 frost
    Family::EYE,        // 20 gazer
    Family::BUG,        // 21 crawler
    Family::BIRD,       // 22 feather
    Family::STONE,      // 23 golem
    Family::HUMANOID,   // 24 smith
    Family::SPIRIT,     // 25 undead
    Family::HUMANOID,   // 26 archer
    Family::HUMANOID,   // 27 brawler
    Family::SPIRIT,     // 28 cloud
    Family::HUMANOID,   // 29 elder
    Family::HUMANOID,   // 30 lancer
    Family::SPIRIT,     // 31 comet
    Family::SPIRIT,     // 32 hollow
    Family::BIRD,       // 33 dawn
    Family::BEAST,      // 34 wolf
    Family::BEAST,      // 35 lynx
    Family::BIRD,       // 36 harpy
};
// clang-format on

// Details of a plan: BEAST 1 long ears, 2 great ears, 3 tusks, 4 shell, 5 hound, 6 badger; BIRD 1 bat, 2 owl;
// BUG 1 crab, 2 striped flier; PLANT 1 sprout, 2 bramble; GHOST 1 flame; SERPENT 1 three heads.
struct Look {
    Plan plan;
    int hue;  // body hue in degrees, or -1 for one drawn from the picture's code
    int style;
};

// By picture group.
// clang-format off
inline constexpr std::array<Look, 160> LOOKS{{
    /*   0 */ {SLIME, 205, 0},
    /*   1 */ {PLANT, 100, 1},
    /*   2 */ {BIRD, 275, 1},
    /*   3 */ {GOLEM, 30, 0},
    /*   4 */ {BEAST, 38, 2},
    /*   5 */ {BEAST, 25, 1},
    /*   6 */ {BEAST, 110, 4},
    /*   7 */ {GHOST, 18, 1},
    /*   8 */ {BIRD, 210, 0},
    /*   9 */ {PLANT, 95, 2},
    /*  10 */ {GOLEM, 20, 0},
    /*  11 */ {GHOST, 185, 1},
    /*  12 */ {BUG, 8, 1},
    /*  13 */ {BIRD, 30, 2},
    /*  14 */ {BUG, 60, 2},
    /*  15 */ {BEAST, 20, 3},
    /*  16 */ {BEAST, -1, 0},
    /*  17 */ {BIRD, -1, 0},
    /*  18 */ {PLANT, -1, 0},
    /*  19 */ {SLIME, -1, 0},
    /*  20 */ {GOLEM, 220, 0},
    /*  21 */ {GHOST, 55, 1},
    /*  22 */ {BUG, 345, 0},
    /*  23 */ {DRAGON, -1, 0},
    /*  24 */ {BEAST, -1, 0},
    /*  25 */ {BIRD, -1, 0},
    /*  26 */ {PLANT, -1, 0},
    /*  27 */ {SLIME, -1, 0},
    /*  28 */ {GHOST, 195, 0},
    /*  29 */ {GHOST, -1, 0},
    /*  30 */ {BUG, -1, 0},
    /*  31 */ {DRAGON, 50, 0},
    /*  32 */ {BEAST, -1, 0},
    /*  33 */ {BIRD, -1, 0},
    /*  34 */ {PLANT, -1, 0},
    /*  35 */ {SLIME, -1, 0},
    /*  36 */ {GOLEM, -1, 0},
    /*  37 */ {GHOST, -1, 0},
    /*  38 */ {BUG, -1, 0},
    /*  39 */ {DRAGON, -1, 0},
    /*  40 */ {BEAST, 0, 0},
    /*  41 */ {BIRD, 15, 0},
    /*  42 */ {PLANT, -1, 0},
    /*  43 */ {SLIME, -1, 0},
    /*  44 */ {GOLEM, -1, 0},
    /*  45 */ {GHOST, -1, 0},
    /*  46 */ {BUG, -1, 0},
    /*  47 */ {DRAGON, -1, 0},
    /*  48 */ {BEAST, -1, 0},
    /*  49 */ {BIRD, -1, 0},
    /*  50 */ {PLANT, -1, 0},
    /*  51 */ {SLIME, -1, 0},
    /*  52 */ {GOLEM, -1, 0},
    /*  53 */ {GHOST, -1, 0},
    /*  54 */ {BUG, -1, 0},
    /*  55 */ {DRAGON, -1, 0},
    /*  56 */ {BEAST, -1, 0},
    /*  57 */ {BIRD, -1, 0},
    /*  58 */ {PLANT, -1, 0},
    /*  59 */ {SLIME, -1, 0},
    /*  60 */ {GOLEM, 40, 0},
    /*  61 */ {GHOST, 260, 0},
    /*  62 */ {BUG, 48, 2},
    /*  63 */ {DRAGON, 95, 0},
    /*  64 */ {BEAST, -1, 0},
    /*  65 */ {BIRD, -1, 0},
    /*  66 */ {PLANT, -1, 0},
    /*  67 */ {SLIME, -1, 0},
    /*  68 */ {GOLEM, -1, 0},
    /*  69 */ {GHOST, -1, 0},
    /*  70 */ {BUG, -1, 0},
    /*  71 */ {DRAGON, -1, 0},
    /*  72 */ {BEAST, -1, 0},
    /*  73 */ {BIRD, -1, 0},
    /*  74 */ {PLANT, -1, 0},
    /*  75 */ {SLIME, -1, 0},
    /*  76 */ {IMP, -1, 0},
    /*  77 */ {GHOST, -1, 0},
    /*  78 */ {BEAST, 30, 5},
    /*  79 */ {DRAGON, -1, 0},
    /*  80 */ {BEAST, -1, 0},
    /*  81 */ {PLANT, 320, 0},
    /*  82 */ {PLANT, -1, 0},
    /*  83 */ {BIRD, -1, 0},
    /*  84 */ {PLANT, -1, 0},
    /*  85 */ {GHOST, -1, 0},
    /*  86 */ {BEAST, -1, 0},
    /*  87 */ {IMP, -1, 0},
    /*  88 */ {DRAGON, -1, 0},
    /*  89 */ {BIRD, -1, 0},
    /*  90 */ {PLANT, -1, 0},
    /*  91 */ {SLIME, -1, 0},
    /*  92 */ {IMP, -1, 0},
    /*  93 */ {GHOST, -1, 0},
    /*  94 */ {BUG, -1, 0},
    /*  95 */ {DRAGON, -1, 0},
    /*  96 */ {BEAST, -1, 0},
    /*  97 */ {BIRD, -1, 0},
    /*  98 */ {DRAGON, -1, 0},
    /*  99 */ {SLIME, -1, 0},
    /* 100 */ {SLIME, -1, 0},
    /* 101 */ {GHOST, -1, 0},
    /* 102 */ {BUG, -1, 0},
    /* 103 */ {IMP, -1, 0},
    /* 104 */ {BEAST, -1, 0},
    /* 105 */ {BIRD, -1, 0},
    /* 106 */ {DRAGON, -1, 0},
    /* 107 */ {SLIME, -1, 0},
    /* 108 */ {BEAST, -1, 0},
    /* 109 */ {GHOST, -1, 0},
    /* 110 */ {BIRD, -1, 0},
    /* 111 */ {DRAGON, -1, 0},
    /* 112 */ {BEAST, -1, 0},
    /* 113 */ {BIRD, -1, 0},
    /* 114 */ {BIRD, -1, 0},
    /* 115 */ {SLIME, -1, 0},
    /* 116 */ {GOLEM, -1, 0},
    /* 117 */ {GHOST, -1, 0},
    /* 118 */ {BUG, -1, 0},
    /* 119 */ {DRAGON, -1, 0},
    /* 120 */ {BEAST, -1, 0},
    /* 121 */ {SLIME, 300, 0},
    /* 122 */ {BEAST, -1, 0},
    /* 123 */ {GOLEM, 200, 0},
    /* 124 */ {BEAST, -1, 0},
    /* 125 */ {IMP, -1, 0},
    /* 126 */ {BUG, -1, 0},
    /* 127 */ {DRAGON, -1, 0},
    /* 128 */ {BEAST, -1, 0},
    /* 129 */ {GHOST, 150, 0},
    /* 130 */ {PLANT, -1, 0},
    /* 131 */ {SLIME, -1, 0},
    /* 132 */ {GOLEM, -1, 0},
    /* 133 */ {GHOST, -1, 0},
    /* 134 */ {SERPENT, -1, 0},
    /* 135 */ {DRAGON, -1, 0},
    /* 136 */ {IMP, -1, 0},
    /* 137 */ {BIRD, -1, 0},
    /* 138 */ {IMP, -1, 0},
    /* 139 */ {IMP, -1, 0},
    /* 140 */ {GOLEM, -1, 0},
    /* 141 */ {GHOST, -1, 0},
    /* 142 */ {BUG, -1, 0},
    /* 143 */ {EYE, -1, 0},
    /* 144 */ {IMP, -1, 0},
    /* 145 */ {BIRD, -1, 0},
    /* 146 */ {BUG, -1, 0},
    /* 147 */ {GHOST, -1, 0},
    /* 148 */ {GOLEM, -1, 0},
    /* 149 */ {IMP, -1, 0},
    /* 150 */ {GOLEM, 95, 0},
    /* 151 */ {BIRD, 330, 0},
    /* 152 */ {GHOST, 120, 0},
    /* 153 */ {SERPENT, 170, 1},
    /* 154 */ {BEAST, 30, 6},
    /* 155 */ {BIRD, -1, 0},
    /* 156 */ {GOLEM, -1, 0},
    /* 157 */ {GOLEM, -1, 0},
    /* 158 */ {GHOST, -1, 0},
    /* 159 */ {DRAGON, -1, 0},
}};
// clang-format on

}  // namespace orv::looks
