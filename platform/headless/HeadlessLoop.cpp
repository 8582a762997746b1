#include "HeadlessLoop.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace plat {
namespace {

std::filesystem::path makeTempDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "orvel-stores-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    return tmpl;
}

}  // namespace

HeadlessLoop::HeadlessLoop()
    : clock_(0), storeDir_(makeTempDir()), stores_(std::make_unique<SqliteStores>(storeDir_)), saved_(env()) {
    env().clock = &clock_;
    env().stage = &stage_;
    env().sound = &sound_;
    env().stores = stores_.get();
}

HeadlessLoop::~HeadlessLoop() {
    env() = saved_;
    stores_.reset();
    std::error_code ec;
    if (!storeDir_.empty()) std::filesystem::remove_all(storeDir_, ec);
}

void HeadlessLoop::frame() {
    // Sound completions arrive between frames, on this thread.
    if (Sound* s = env().sound) s->deliver();
    stage_.dispatchFrame();
    clock_.advance(FRAME_MS);
    ++frameNo_;
}

}  // namespace plat
