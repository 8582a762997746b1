/*
 * Fills the first three picture slots from the sample art and packs hand-made map blocks.
 */
#include "SampleMap.h"

#include <string>

#include "Env.h"
#include "ImageCodec.h"
#include "Main.h"
#include "SampleData.h"
#include "TextSupport.h"

namespace orv::test {

bool loadTileSheets() {
    // Sets up the text support only when no image loader is installed, then checks that one is
    // there.
    if (!plat::env().image) installText();
    if (!plat::env().image) return false;
    for (int slot = 0; slot < 3; ++slot) {
        auto b =
            plat::env().image->load((sampleAssetRoot() / "img" / std::string(Main::FNM_IMGS[slot])).string());
        if (!b) return false;
        Main::setBitmapData(slot, *b);
    }
    return true;
}

plat::ByteArray makeBlock(int w, int h, const std::vector<uint8_t>& layer0,
                          const std::vector<uint8_t>& layer1) {
    plat::ByteArray b;
    b.writeByte(w);
    b.writeByte(h);
    b.writeBytes(layer0);
    b.writeBytes(layer1);
    // The size bytes are compressed along with the layers, so a reader must unpack the block
    // before it can learn w and h.
    b.compress();
    return b;
}

}  // namespace orv::test
