#include "support/FieldPlay.h"

#include <stdexcept>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"

namespace orv::test {

// Sits below the field as the title does and keeps the result the field gives it.
struct FieldPlay::Title : Bamen {
    ORV_CLASS(TitleOfPlay)
    bool update() override { return true; }
};

FieldPlay::FieldPlay(std::map<std::string, std::string> params) {
    // The loader of monster pictures reads the sample game's folder.
    assets = std::make_unique<plat::AssetRoot>(sampleAssetRoot());
    plat::env().assets = assets.get();
    params.emplace("dirImg", "img/");
    // Before the registry is built, as in the app: it decodes the built-in system picture, and
    // without it every window would paint nothing and the screen under it would keep old pixels.
    if (!installText()) throw std::runtime_error("no text and picture services");
    fd = std::make_unique<FrameDriver>(std::move(params));
    if (!Main::getBitmapData(Main::NO_IMG_WIN)) throw std::runtime_error("no window skin");
    if (!loadSampleData()) throw std::runtime_error("the sample data has not been built");
    const auto root = sampleAssetRoot();
    Game::loadString((root / "xml/110/str_en.xml").string());
    for (int slot = 0; slot < Main::SUU_IMGS; ++slot) {
        const std::string name(Main::FNM_IMGS[static_cast<size_t>(slot)]);
        if (name.empty()) continue;
        if (auto b = plat::env().image->load((root / "img" / name).string())) Main::setBitmapData(slot, *b);
    }
    title = std::make_unique<Title>();
    title->start();
}

FieldPlay::~FieldPlay() {
    SceneField::drop();
    title.reset();
    fd.reset();
    Main::clearData();
    if (plat::env().assets == assets.get()) plat::env().assets = nullptr;
}

void FieldPlay::newGame() {
    Main::initGame();
    Main::makeGrowJob();
}

void FieldPlay::placeAt(int map, int x, int y, int muki) {
    Main::nowMap = map;
    Main::nowPosX = x;
    Main::nowPosY = y;
    Main::mukiControl = muki;
}

void FieldPlay::start(int frames) {
    SceneField::startPlay();
    fd->frame(frames);
}

void FieldPlay::tap(int k) {
    fd->key(k, true);
    fd->frame();
    fd->key(k, false);
    fd->frame();
}

const plat::Bitmap& FieldPlay::screen() {
    return fd->game().getGrp()->getBitmapData();
}

int FieldPlay::phase() {
    SceneField* f = SceneField::get();
    return f && Bamen::getNowScene() == f ? f->getPhase() : -1;
}

int FieldPlay::titleResult() const {
    return title->getResult();
}

bool FieldPlay::traced(const std::string& part) const {
    for (const auto& t : fd->host().traces)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace orv::test
