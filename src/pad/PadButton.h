#pragma once
// What the pad's buttons share: the touch area `btn`, the pressed overlay `mvDown`, and the
// registration that turns their touches into a logical key.
#include <functional>

#include "Container.h"

namespace orv {

class HostApi;

class PadButton : public plat::Container {
public:
    int key() const { return key_; }
    plat::Container& getBtn() { return btn; }
    plat::Container& getDown() { return mvDown; }

protected:
    // The touch area shows art with its top left at (ox, oy) of the button.
    PadButton(int key, const plat::Bitmap& art, const plat::Bitmap& down, double ox, double oy);
    // With a host its touch router takes the button; without one the button presses through joy
    // itself: down presses, up and out release, and over presses too when overPresses.
    void attach(HostApi* host, std::function<void(bool)> joy, bool overPresses);
    // Puts the pressed overlay above the parts added after the touch area.
    void raiseDown() { addChild(&mvDown); }

    plat::Container btn{"btn"};
    plat::Container mvDown{"mvDown"};

private:
    int key_;
};

}  // namespace orv
