/*
 * Decodes one asset file in a single step and keeps the picture until it is taken.
 */
#include "co/ImageLoader.h"

#include <filesystem>

#include "AssetRoot.h"
#include "Env.h"
#include "ImageCodec.h"

namespace plat::co {

std::optional<Bitmap> ImageLoader::take() {
    std::optional<Bitmap> p = std::move(picture_);
    // A moved-from optional still holds a value; without the reset isComplete() would stay true.
    picture_.reset();
    return p;
}

void ImageLoader::run() {
    const AssetRoot* assets = env().assets;
    if (!assets) throw IoError("no asset root for " + address_);
    std::filesystem::path p = assets->path(address_);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) throw IoError("cannot read " + address_);
    if (ImageCodec* codec = env().image) picture_ = codec->load(p.string());
}

}  // namespace plat::co
