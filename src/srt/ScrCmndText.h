#pragma once
// Message: text 0 in the message window, read to its end before the script goes on; an empty text
// closes the window. A text beginning with the item-found key names what follows the key.
#include <string>

#include "ScrCmnd.h"

namespace orv {

class ScrCmndText : public ScrCmnd {
public:
    static constexpr const char* KEY_TENIIRE = "teniire";

    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_TEXT; }
    bool doStep() override;
    // The text as shown: the key's text for the item-found form, else str itself.
    static std::string resolve(const std::string& str);
};

}  // namespace orv
