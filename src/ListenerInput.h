#pragma once
#include <string>

namespace orv {

// Told when the text input box closes, with the box's text.
class ListenerInput {
public:
    // A listener that goes closes its box without being told.
    virtual ~ListenerInput();
    virtual void endInput(const std::string& text) = 0;
};

}  // namespace orv
