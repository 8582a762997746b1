/*
 * Lends env() pointers to services this object owns, and its destructor puts the earlier pointers
 * back before the members are freed.
 */
#include "sdl/SdlServices.h"

#include "SqliteStores.h"
#include "sdl/SdlSound.h"
#include "sdl/SdlText.h"

namespace plat::sdl {

SdlServices::SdlServices(Options o) : saved_(env()), text_(std::make_unique<SdlText>()) {
    Env& e = env();
    e.text = text_.get();
    e.image = &image_;
    if (o.sound) {
        sound_ = std::make_unique<SdlSound>();
        e.sound = sound_.get();
    }
    if (o.userStores) {
        stores_ = std::make_unique<SqliteStores>(defaultStoreFolder());
        e.stores = stores_.get();
    }
}

SdlServices::~SdlServices() {
    Env& e = env();
    e.text = saved_.text;
    e.image = saved_.image;
    // Sound and stores go back only if the constructor replaced them, so a pointer set elsewhere
    // meanwhile is kept.
    if (sound_) e.sound = saved_.sound;
    if (stores_) e.stores = saved_.stores;
}

}  // namespace plat::sdl
