/*
 * Loads the game's assets as a chain of short steps, each naming the next. A full load goes
 * through strings, parameters, pictures, sounds if switched on, data and, if flgIkkatsu is set,
 * all monster pictures; other runs load only sounds, a font or a given list of monster pictures.
 * Picture steps come in pairs: one starts parallel loaders and joins them, the next checks and
 * stores the results. An I/O error in a step armed by registerRetry asks the player whether to
 * repeat that step. Parameters must come early, as later steps take folders and counts from them.
 */
#include "scene/ThreadLoad.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "AssetRoot.h"
#include "Env.h"
#include "Game.h"
#include "GameData.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Memory.h"
#include "Num.h"
#include "Sound.h"
#include "Text.h"
#include "co/ImageLoader.h"
#include "co/ParallelExecutor.h"
#include "scene/SceneThread.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"

namespace orv {
namespace {

const plat::AssetRoot& assets() {
    const plat::AssetRoot* a = plat::env().assets;
    if (!a) throw plat::IoError("no asset root");
    return *a;
}

TaskLoad& bar() {
    if (!Main::taskLoad) throw GameError("no loading bar");
    return *Main::taskLoad;
}

void startBar(int count, const std::string& text) {
    bar().init(count, text);
    bar().start();
}

// A whole number of the text, truncated; 0 when the text is no number.
int toCount(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12.9" gives 12, but "12a" gives 0.
    if (ec != std::errc() || p != s.data() + s.size()) return 0;
    return num::toInt(v);
}

// Each file with its number in the list.
template <size_t N>
std::vector<std::pair<int, std::string_view>> numbered(const std::array<std::string_view, N>& names) {
    std::vector<std::pair<int, std::string_view>> files;
    for (size_t i = 0; i < N; ++i) files.emplace_back(static_cast<int>(i), names[i]);
    return files;
}

}  // namespace

// The list of monster groups is kept as a pointer, not owned. It must outlive the thread, which
// empties it after a successful load.
ThreadLoad::ThreadLoad(Bamen*, bool onlySound, std::vector<int>* enes, bool onlyFont)
    : onlySound(onlySound), onlyFont(onlyFont), needEnes(enes) {}

bool ThreadLoad::isOkLoaderThread(const plat::co::ImageLoader* t) {
    return t && t->isComplete();
}

void ThreadLoad::setParams(std::string_view text) {
    Game::PARAMS.clear();
    size_t pos = 0;
    // The test includes the end of the text, so text ending in a line break yields one last empty
    // line, stored under an empty key.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // The carriage return is dropped only from lines closed by a line break; a last line
        // without one keeps it.
        if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
        size_t c1 = line.find(':');
        std::string key(line.substr(0, c1));
        std::string val;
        if (c1 != std::string_view::npos) {
            // The value ends at a second colon: "a:b:c" stores "b" under "a". A line without a
            // colon becomes a key with an empty value.
            size_t c2 = line.find(':', c1 + 1);
            val = line.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
        }
        // A repeated key overwrites the earlier value.
        Game::PARAMS[key] = val;
        pos = end + 1;
    }
}

std::string ThreadLoad::checked(const std::string& address) {
    // Thrown as a GameError, so a bad address does not lead to the retry question.
    if (!assets().resolve(address)) throw GameError("address outside the asset root: " + address);
    return address;
}

void ThreadLoad::run() {
    // Before the generic trap: an I/O error of a picture or font fetch asks the player.
    error<plat::IoError>([this](plat::IoError& e, plat::co::Thread& t) {
        // Outside an armed step, and with no question open, an I/O error is handled like any other
        // error.
        if (retryArmed || asking)
            procLoadError(e);
        else
            procError(std::make_exception_ptr(e), t);
    });
    ThreadCommon::run();
    // When several options are given, the monster list goes before sounds and sounds before the
    // font.
    if (needEnes)
        NEXT(procEnes);
    else if (onlySound)
        NEXT(procSound);
    else if (onlyFont)
        NEXT(procFont);
    else
        NEXT(procStrings);
}

// ---- Retry question ------------------------------------------------------------------------------

void ThreadLoad::registerRetry(plat::co::Step step, const char* name) {
    // The count grows only when the same step registers again: 0 on the first try of procImgs, 1
    // on its first repeat, and back to 0 when another step registers.
    suuRetry = nmRetry == name ? suuRetry + 1 : 0;
    nmRetry = name;
    funcRetry = std::move(step);
    retryArmed = true;
}

void ThreadLoad::procLoadError(const std::exception& e) {
    // Logs and asks only once, however many errors arrive while the question is open.
    if (!asking) {
        addLog(errorText(std::make_exception_ptr(plat::IoError(e.what())), className()));
        // Remembers that this loader froze the log, so that thaw does not lift a freeze set
        // elsewhere.
        if (!Main::flgSkipLog) frozeTrail = true;
        Main::flgSkipLog = true;
        SceneThread::startMenuConfirm(Game::getString("rtrycnf"));
        asking = true;
    }
    // A second failure of the same step while the question is up only waits on for the answer.
    wait();
    NEXT(procLoadError0);
}

void ThreadLoad::procLoadError0() {
    retryArmed = false;
    const int answer = SceneThread::stopMenuConfirm();
    asking = false;
    Layer::repaintAll();
    if (answer == 0) {
        // The repeated step arms itself again through registerRetry.
        next(funcRetry, nmRetry.c_str());
        return;
    }
    Main::msgErr = "ThreadLoad#procLoadError0 retry=" + std::to_string(suuRetry) +
                   " mem=" + std::to_string(plat::residentMemory());
    // The log stays frozen from here on: with the mark gone, a later thaw does nothing.
    frozeTrail = false;
    std::shared_ptr<plat::co::Thread> screen = Main::startThreadError(true);
    next(nullptr);
    // If the error screen cannot be joined, the long wait holds this thread in its place.
    if (!join(screen)) wait(std::numeric_limits<int>::max());
}

void ThreadLoad::thaw() {
    if (!frozeTrail) return;
    frozeTrail = false;
    Main::flgSkipLog = false;
}

// ---- Picture loaders -----------------------------------------------------------------------------

void ThreadLoad::startLoaders(const std::vector<std::pair<int, std::string_view>>& files) {
    const std::string dir = Game::getParam("dirImg", "");
    // The two lists run in parallel: loaders[k] fetches the picture whose number is imgnos[k].
    loaders.clear();
    imgnos.clear();
    group = std::make_shared<plat::co::ParallelExecutor>();
    for (const auto& [no, file] : files) {
        // Files without a name are left out, but the others keep their own number, so pictures
        // still reach the right slot.
        if (file.empty()) continue;
        auto l = std::make_shared<plat::co::ImageLoader>(checked(dir + std::string(file)));
        loaders.push_back(l);
        imgnos.push_back(no);
        group->addThread(l);
    }
    group->start();
    // The following step runs once the group has ended, and only there may the results be read.
    join(group);
}

bool ThreadLoad::storeLoaded(const std::function<void(int no, const plat::Bitmap& pic)>& store) {
    // False means that the retry question has been started and the next step is set. Callers must
    // return without naming another.
    if (!checkLoaders()) return false;
    // Nothing is stored until all loaders have passed the check, so a failed group leaves no
    // half-filled set.
    for (size_t k = 0; k < loaders.size(); ++k) store(imgnos[k], *loaders[k]->take());
    loaders.clear();
    thaw();
    return true;
}

bool ThreadLoad::checkLoaders() {
    // Disarmed once the group is done, so that errors of later steps do not offer to repeat this
    // one.
    retryArmed = false;
    group.reset();
    for (const auto& l : loaders) {
        if (isOkLoaderThread(l.get())) continue;
        // Ended without a picture and without an I/O error: the file is there but not a picture.
        retryArmed = true;
        // Called directly instead of thrown; the first bad loader is enough to repeat the whole
        // group.
        procLoadError(plat::IoError("no picture in " + l->address()));
        return false;
    }
    return true;
}

// ---- Full start-up load --------------------------------------------------------------------------

void ThreadLoad::procStrings() {
    // Strings already present end the thread here, and the rest of the full load is skipped as
    // well.
    if (Game::isLoadedStrings()) {
        next(nullptr);
        return;
    }
    std::string addr = checked(std::string("./xml/") + Game::VER_XML + "/str_" + Game::getLang() + ".xml");
    Game::setString(assets().readText(addr));
    NEXT(procParam);
}

void ThreadLoad::procParam() {
    // Must come before the picture and sound steps, which look up their folders in these
    // parameters.
    setParams(assets().readText(checked(FNM_PARAM)));
    Game::traceStores();
    Game::makeDirData();
    NEXT(procImgs);
}

void ThreadLoad::procImgs() {
    startBar(10, "Loading images ...");
    registerRetry([this] { procImgs(); }, "procImgs");
    startLoaders(numbered(Main::FNM_IMGS));
    NEXT(procImgs2);
}

void ThreadLoad::procImgs2() {
    if (!storeLoaded(Main::setBitmapData)) return;
    if (Main::flgSound)
        NEXT(procSound);
    else
        NEXT(procData);
}

void ThreadLoad::procSound() {
    startBar(static_cast<int>(Main::SOUND_FILE.size()) * 10, "Loading sounds ...");
    ix = 0;
    NEXT(procSound2);
}

void ThreadLoad::procSound2() {
    // Only entries below BGM_NO are loaded here. Were there 30 files and a BGM_NO of 20, the bar
    // would stand at 200 of 300 and setComp would finish it. Entries without a name just move the
    // bar on.
    const int last = std::min(static_cast<int>(Main::SOUND_FILE.size()), Main::BGM_NO);
    while (ix < last && Main::SOUND_FILE[static_cast<size_t>(ix)].empty()) bar().setCnt(++ix * 10);
    if (ix >= last) {
        Game::loadedSound = true;
        bar().setComp();
        wait();
        NEXT(procSoundEnd);
        return;
    }
    std::string addr = checked(Game::getParam("dirSound", "") +
                               std::string(Main::SOUND_FILE[static_cast<size_t>(ix)]) + ".mp3");
    std::string path = assets().path(addr).string();
    plat::SoundClipPtr clip;
    if (plat::Sound* s = plat::env().sound) {
        clip = s->load(path);
        // Without a sound device the game is silent, not broken: the slot stays empty.
        if (!clip && s->silentReason().empty()) throw plat::IoError("cannot load sound " + addr);
    }
    // The slot number must be used before the next line raises ix.
    Game::setSound(ix, std::move(clip));
    bar().setCnt(++ix * 10);
    // One sound per step, so control goes back to the step loop between files.
    NEXT(procSound2);
}

void ThreadLoad::procSoundEnd() {
    if (onlySound)
        next(nullptr);
    else
        NEXT(procData);
}

void ThreadLoad::procData() {
    suuDt = toCount(Game::getParam("suuData", "0"));
    startBar(num::mul(suuDt, 10), "Loading data ...");
    bin.clear();
    cntDt = 0;
    NEXT(procData2);
}

void ThreadLoad::procData2() {
    std::string addr = checked(Game::dirDt + "dt" + std::to_string(cntDt) + ".png");
    addLog(addr);
    // The parts are appended in number order to one buffer, as raw bytes in spite of their picture
    // ending.
    bin.writeBytes(assets().readBytes(addr));
    ++cntDt;
    if (cntDt < suuDt) {
        bar().setCnt(num::mul(cntDt, 10));
        NEXT(procData2);
        return;
    }
    bar().setComp();
    NEXT(procBin);
}

void ThreadLoad::procBin() {
    // Writing left the position at the end, so it goes back to the start before reading.
    bin.setPosition(0);
    GameData::read(bin, [] {
        if (!Main::flgIkkatsu) return;
        // Never smaller than the picture list, so every group has its slot.
        const size_t n = std::max(Main::ENE_INF.size(), Main::FNM_ENES.size() - 1);
        Main::initBmpEne(static_cast<int>(n));
    });
    // The raw bytes are no longer needed once the tables are read.
    bin.clear();
    bar().setComp();
    wait();
    if (Main::flgIkkatsu)
        NEXT(procEnesAll);
    else
        next(nullptr);
}

void ThreadLoad::procEnesAll() {
    startBar(10, "Loading enemies ...");
    registerRetry([this] { procEnesAll(); }, "procEnesAll");
    startLoaders(numbered(Main::FNM_ENES));
    NEXT(procEnesAll2);
}

void ThreadLoad::procEnesAll2() {
    if (!storeLoaded(Main::setEneBmpAt)) return;
    bar().setComp();
    wait();
    next(nullptr);
}

// ---- Font only -----------------------------------------------------------------------------------

void ThreadLoad::procFont() {
    // The ordinary font's name comes from the parameters; if it is empty there is nothing to load
    // and the thread ends.
    const std::string name = Game::isFontHankaku() ? "fontHankaku" : Game::getParam("mvFont", "");
    if (name.empty()) {
        next(nullptr);
        return;
    }
    // Fonts come only from the app's own folder, never from another host.
    std::string addr = checked("font/" + name + EXT_FONT);
    startBar(10, "Loading font ...");
    if (!Game::loadedFont) {
        // Armed before the read, because the fetch happens in this very step and may throw at
        // once.
        registerRetry([this] { procFont(); }, "procFont");
        loaderTip = assets().readBytes(addr);
    }
    NEXT(procFont2);
}

void ThreadLoad::procFont2() {
    retryArmed = false;
    bar().setComp();
    // Tests the same flag as procFont, so bytes are registered only if they were fetched there.
    if (!Game::loadedFont) {
        plat::TextEngine* te = plat::env().text;
        if (!te) throw GameError("no text engine for the font");
        // FontUmekomi: the font inside the fetched file, registered as data.
        const std::string nm = te->registerFont(std::move(loaderTip));
        loaderTip.clear();
        JGraphics* grp = Main::game ? Main::game->getGrp() : nullptr;
        if (Game::isFontHankaku()) {
            if (grp) grp->setFontHankaku(nm, true);
        } else {
            if (grp) grp->setFont(nm, true);
            // Only the ordinary font is noted by name; the other branch leaves nmFont as it was.
            Game::nmFont = nm;
        }
        Game::loadedFont = true;
        thaw();
    }
    wait();
    next(nullptr);
}

// ---- Monster pictures ----------------------------------------------------------------------------

void ThreadLoad::procEnes() {
    startBar(10, "Loading enemies ...");
    registerRetry([this] { procEnes(); }, "procEnes");
    // Groups past the list, or without a file, are skipped.
    std::vector<std::pair<int, std::string_view>> files;
    // The number handed on is the place in the list, not the group. A list of 7, -1, 3 gives the
    // numbers 0 and 2, and procEnes2 turns them back into groups 7 and 3.
    for (size_t k = 0; k < needEnes->size(); ++k) {
        const int g = (*needEnes)[k];
        if (g >= 0 && static_cast<size_t>(g) < Main::FNM_ENES.size())
            files.emplace_back(static_cast<int>(k), Main::FNM_ENES[static_cast<size_t>(g)]);
    }
    startLoaders(files);
    NEXT(procEnes2);
}

void ThreadLoad::procEnes2() {
    if (!storeLoaded([this](int k, const plat::Bitmap& pic) {
            Main::putEneBmp((*needEnes)[static_cast<size_t>(k)], pic);
        }))
        return;
    // Emptied only after success, since a repeated procEnes reads the same list again.
    needEnes->clear();
    bar().stop();
    next(nullptr);
}

void ThreadLoad::clearStatics() {
    suuRetry = 0;
}

}  // namespace orv
