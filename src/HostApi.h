#pragma once
#include <array>
#include <string>

namespace orv {

// The host object's operations as the game calls them by name; the host implements it.
class HostApi {
public:
    virtual ~HostApi() = default;
    // Shows a trace line on the development panel (only while the host's debug log is on).
    virtual void log(const std::string& text) = 0;
    // The pad's seven logical keys as the host's touch routing holds them now.
    virtual std::array<bool, 7> getTouchs() = 0;

    // ---- Pad touch slots --------------------------------------------------------------------
    virtual void clearTouch(int) {}
    virtual void clearTouchs() {}
};

}  // namespace orv
