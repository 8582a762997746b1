#pragma once
// A soft-key button (index 0 soft key 1, 1 soft key 2): a key with the soft key's label, centred
// on its origin. A label wider than the button is squeezed to its width.
#include <string>

#include "Label.h"
#include "pad/PadButton.h"

namespace orv {

class Game;

class MvSoft : public PadButton {
public:
    static constexpr int TEXT_PX = 22;
    static constexpr int KEYS_PX = 11;
    // How far the label moves up for the keys' corner.
    static constexpr int KEYS_LIFT = 6;
    MvSoft(int ix, Game* game, HostApi* host);
    int getIx() const { return ix; }
    // Shows label on the button.
    void setText(const std::string& label);
    plat::Label& getTxt() { return txt; }
    // The keyboard keys that press this soft key, in the corner of a window build's button.
    plat::Label& getKeys() { return keys; }
    // Puts the label's centre on the button's origin at its present scale.
    void centreText();

    // The button's own width with its first label, and the label's base horizontal scale (0 until
    // the first label is set).
    int wBase = 0;
    double svTextScaleX = 0;

private:
    int ix;
    bool hasBase = false;
    plat::Label txt;
    plat::Label keys;
};

}  // namespace orv
