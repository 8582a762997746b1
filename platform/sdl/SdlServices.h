#pragma once
#include <memory>

#include "Env.h"
#include "sdl/SdlImage.h"

namespace plat {
class SqliteStores;
class SdlSound;
}  // namespace plat

namespace plat::sdl {

class SdlText;

// Text and pictures (they need no display), and for the windowed game also sound and the player's
// stores, put into env() for the life of this object.
class SdlServices {
public:
    struct Options {
        bool sound = false;
        bool userStores = false;
    };
    // Raises FontError when a font is missing.
    explicit SdlServices(Options o);
    ~SdlServices();
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;

private:
    Env saved_;
    std::unique_ptr<SdlText> text_;
    SdlImage image_;
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<SqliteStores> stores_;
};

}  // namespace plat::sdl
