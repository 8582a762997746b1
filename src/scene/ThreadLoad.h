#pragma once
// The data loader: brings the app's own files into memory in one of four modes (the full start-up
// load, the font, the sound effects, or the monster pictures a screen needs), shows its progress on
// the loading bar and asks whether to try again when a picture or the font cannot be fetched.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ByteArray.h"
#include "scene/ThreadCommon.h"

namespace plat {
class Bitmap;
}
namespace plat::co {
class ImageLoader;
class ParallelExecutor;
}  // namespace plat::co

namespace orv {

class Bamen;
class TaskMenu;

class ThreadLoad : public ThreadCommon {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadLoad)
    static constexpr const char* FNM_PARAM = "./param170426.txt";
    static constexpr const char* EXT_FONT = ".ttf";

    // enes: the waiting list of monster picture groups (the registry's bmpEneWork), emptied at the
    // end. The scene that hosts the loader has no use here.
    explicit ThreadLoad(Bamen* snOya, bool onlySound = false, std::vector<int>* enes = nullptr,
                        bool onlyFont = false);

    // How many times in a row the same step has been retried.
    static inline int suuRetry = 0;
    static bool isOkLoaderThread(const plat::co::ImageLoader* t);
    // Fills Game::PARAMS from the parameter file's text.
    static void setParams(std::string_view text);

    // Steps, in the order the modes run them.
    void procStrings();
    void procParam();
    void procImgs();
    void procImgs2();
    void procSound();
    void procSound2();
    void procSoundEnd();
    void procData();
    void procData2();
    void procBin();
    void procEnesAll();
    void procEnesAll2();
    void procFont();
    void procFont2();
    void procEnes();
    void procEnes2();
    void procLoadError0();

protected:
    void run() override;

private:
    // The step's fetches may fail with the retry question from here until the loader's next step.
    void registerRetry(plat::co::Step step, const char* name);
    void procLoadError(const std::exception& e);
    // One picture loader per (what it serves, file under dirImg) with a file name, run at once as a
    // parallel group, which the loader joins.
    void startLoaders(const std::vector<std::pair<int, std::string_view>>& files);
    // Hands each loaded picture with what it serves to store, in loader order; false when a
    // loader had none and the retry question took over.
    bool storeLoaded(const std::function<void(int no, const plat::Bitmap& pic)>& store);
    // False after handing a loader that ended without a picture to the retry question.
    bool checkLoaders();
    // A retried step that succeeds lets the breadcrumb trail grow again.
    void thaw();
    // The address under the asset root; an address that would leave it is a data error.
    static std::string checked(const std::string& address);

    bool onlySound;
    bool onlyFont;
    std::vector<int>* needEnes;
    plat::co::Step funcRetry;
    std::string nmRetry;
    bool retryArmed = false;
    bool frozeTrail = false;
    // The retry question is up.
    bool asking = false;
    int ix = 0;
    std::vector<int> imgnos;
    std::vector<std::shared_ptr<plat::co::ImageLoader>> loaders;
    std::shared_ptr<plat::co::ParallelExecutor> group;
    std::vector<uint8_t> loaderTip;
    plat::ByteArray bin;
    int cntDt = 0;
    int suuDt = 0;
};

}  // namespace orv
