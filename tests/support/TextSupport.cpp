/*
 * Supplies text and picture services to the environment and saves bitmaps through them; without
 * SDL, installText() changes nothing and reports false.
 */
#include "support/TextSupport.h"

#include <filesystem>
#include <memory>

#include "Env.h"
#include "ImageCodec.h"
#include "Text.h"
#ifdef ORV_HAVE_SDL
#include "sdl/SdlImage.h"
#include "sdl/SdlText.h"
#endif

namespace orv::test {

bool installText() {
#ifdef ORV_HAVE_SDL
    // The environment gets raw pointers, so the services are statics that outlast the call;
    // calling again installs the same objects.
    static std::unique_ptr<plat::sdl::SdlText> text = std::make_unique<plat::sdl::SdlText>();
    static plat::sdl::SdlImage image;
    plat::env().text = text.get();
    plat::env().image = &image;
    return true;
#else
    return false;
#endif
}

std::string writePng(const plat::Bitmap& bmp, const std::string& name) {
    // Installs the services only when no picture service is set, so one a test put there is kept.
    if (!plat::env().image) installText();
    if (!plat::env().image) return "";
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvel-test-out";
#ifdef ORV_BINARY_DIR
    dir = std::filesystem::path(ORV_BINARY_DIR) / "test-out";
#endif
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / name).string();
    return plat::env().image->savePng(bmp, path) ? path : "";
}

}  // namespace orv::test
