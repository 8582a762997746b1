#pragma once
// Party formation. Only what its side panel reads is here so far; the screen that sets them is not
// built yet.
#include <string>
#include <vector>

namespace orv {

class ThreadFormation {
public:
    // "frmsnk" while the battle members are chosen, "fsnk" while the reserve is ordered.
    static inline std::string strTitle;
    // The companion slots chosen so far, in order.
    static inline std::vector<int> aryPals;
};

}  // namespace orv
