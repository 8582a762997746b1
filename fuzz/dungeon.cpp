// A downloaded player-made dungeon: the reply read as the request frame reads a form, then the
// model built from it and checked whole. A model accepted validates again, and a fault is a text,
// never an exception.
#include <string_view>

#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "NetReply.h"
#include "edit/Editor.h"
#include "scene/ThreadEdit.h"

using namespace orv;

ORV_FUZZ_TARGET(dungeon) {
    if (size < 1) return 0;
    fuzz::fresh();
    auto vars = NetReply::parseForm(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!vars) return 0;
    std::string why;
    auto ed = ThreadEdit::readDung(*vars, data[0] & 1, "Author", why);
    if (ed) {
        ORV_FUZZ_CHECK(why.empty());
        ORV_FUZZ_CHECK(ed->validate().empty());
    } else {
        ORV_FUZZ_CHECK(!why.empty());
    }
    return 0;
}
