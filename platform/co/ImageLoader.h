#pragma once
// A picture fetch as a cooperative thread: reads one picture file of the asset root in its step.
// A missing or refused file raises IoError; a file the decoder refuses ends the thread without a
// picture.
#include <optional>
#include <string>

#include "Bitmap.h"
#include "co/Thread.h"

namespace plat::co {

class ImageLoader : public Thread {
public:
    explicit ImageLoader(std::string address) : address_(std::move(address)) {}
    const char* className() const override { return "Loader"; }
    const std::string& address() const { return address_; }
    // Ended with a complete picture.
    bool isComplete() const { return isEnded() && picture_.has_value(); }
    // The picture, moved out; nothing when there is none (or it was taken).
    std::optional<Bitmap> take();

protected:
    void run() override;

private:
    std::string address_;
    std::optional<Bitmap> picture_;
};

}  // namespace plat::co
