#pragma once
// Stand-in for what the online services hand the battle until they land: the friend battle's flag
// and the opponent's party and name, empty here.
#include <memory>
#include <string>
#include <vector>

#include "Pal.h"

namespace orv {

class BtlOnlineStandIn {
public:
    // A friend versus battle runs (the field map stays shown under it).
    static inline bool isBtl = false;
    // The opponent's companions and name.
    static inline std::vector<std::unique_ptr<Pal>> aitePts;
    static int aiteSuuPt() { return static_cast<int>(aitePts.size()); }
    static inline std::string aiteNm;
};

}  // namespace orv
