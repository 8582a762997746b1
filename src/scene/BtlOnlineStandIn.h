#pragma once
// Stand-in for what the friend battles hand the battle until they land: whether one runs.

namespace orv {

class BtlOnlineStandIn {
public:
    // A friend versus battle runs (the field map stays shown under it).
    static inline bool isBtl = false;
};

}  // namespace orv
