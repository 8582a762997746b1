// Script byte code as an event page holds it, loaded and run on the live field as the event's root
// script, with a player reading every message and answering every question. The loader keeps whole
// commands only; the run lets no error escape the frame, and what fails in a command is the
// error screen's, never an exception past it.
#include <memory>

#include "ByteArray.h"
#include "FuzzField.h"
#include "FuzzTarget.h"
#include "Main.h"
#include "Script.h"
#include "scene/SceneField.h"

using namespace orv;

ORV_FUZZ_TARGET(script) {
    // The script outlives the field, which still points at it while it ends.
    auto root = std::make_unique<Script>(16, 16, 16);
    auto play = fuzz::field();
    plat::ByteArray bin(plat::Bytes(data, data + size));
    root->setByData(bin);
    // Every command takes at least its two-byte opcode.
    ORV_FUZZ_CHECK(static_cast<size_t>(root->getSuuStep()) * 2 <= size);
    if (root->getSuuStep() > 0) {
        Main::startEventSrt(root.get(), nullptr, SceneField::chrControl, SceneField::getMap());
        Main::step1();
        fuzz::answer(*play, 300, [] { return Main::isEvent(); });
    }
    ORV_FUZZ_CHECK(play->driver().escaped().empty());
    play.reset();
    return 0;
}
