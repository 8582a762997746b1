#pragma once
#include <string>

namespace orv {

// Told when the text input box closes, with the box's text.
class ListenerInput {
public:
    virtual ~ListenerInput() = default;
    virtual void endInput(const std::string& text) = 0;
};

}  // namespace orv
