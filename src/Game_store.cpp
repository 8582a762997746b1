// Named local stores and the app-rating store.
#include <exception>
#include <optional>
#include <vector>

#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"

namespace orv {
namespace {

plat::Stores& platformStores() {
    plat::Stores* s = plat::env().stores;
    if (!s) throw GameError("no local stores");
    // What the stores do on their own (a damaged file moved aside) goes to the trace like the rest.
    s->setTrace([](const std::string& line) { Main::log(line); });
    return *s;
}

constexpr const char* HYOUKA = "hyouka";

}  // namespace

bool Game::isStoreName(const std::string& name) {
    if (name == "info" || name == "config" || name == HYOUKA) return true;
    return name.size() == 5 && name.compare(0, 4, "data") == 0 && name[4] >= '0' && name[4] <= '8';
}

plat::LocalStorePtr Game::loadObject(const std::string& name) {
    if (!isStoreName(name)) throw GameError("not a store name: " + name);
    plat::Stores& stores = platformStores();
    try {
        return stores.open(SAVE_PATH, name);
    } catch (const std::exception& e) {
        Main::log("<Game#loadObject> " + name + " " + e.what());
    }
    try {
        return stores.open(DEFAULT_PATH, name);
    } catch (const std::exception& e) {
        throw GameError("cannot open store " + name + ": " + e.what());
    }
}

int Game::saveObject(const plat::LocalStorePtr& store, std::function<void(int)> listener) {
    return saveObjects({store}, std::move(listener));
}

int Game::saveObjects(const std::vector<plat::LocalStorePtr>& stores, std::function<void(int)>) {
    try {
        std::vector<plat::LocalStore*> all;
        for (const auto& so : stores) {
            if (!so) throw GameError("no store");
            all.push_back(so.get());
        }
        // Only an answer of written counts as written.
        return platformStores().flushAll(all) == plat::Stores::WRITTEN ? 0 : 1;
    } catch (const std::exception& e) {
        Main::log(std::string("<Game#saveObject> ") + e.what());
        return 1;
    }
}

std::optional<std::string> Game::unusableStore() {
    plat::Stores* s = plat::env().stores;
    std::string file = s ? s->unusableFile() : std::string();
    if (file.empty()) return std::nullopt;
    return file;
}

void Game::traceStores() {
    // The first open runs before the parameters switch the trace on: its finding is told again.
    if (plat::Stores* s = plat::env().stores; s && !s->openNote().empty()) Main::log(s->openNote());
}

plat::LocalStorePtr Game::openHyouka() {
    // Under the default path, whatever the app's store path is.
    try {
        return platformStores().open(DEFAULT_PATH, HYOUKA);
    } catch (const std::exception& e) {
        Main::log(std::string("<Game#openHyouka> ") + e.what());
        return nullptr;
    }
}

int Game::getHyouka() {
    plat::LocalStorePtr so = openHyouka();
    return so ? so->get("val").toInt() : 0;
}

void Game::setHyouka(int v) {
    if (plat::LocalStorePtr so = openHyouka()) so->set("val", v);
}

int Game::getHyoukaSts() {
    plat::LocalStorePtr so = openHyouka();
    return so ? so->get("sts").toInt() : 0;
}

void Game::setHyoukaSts(int v) {
    if (plat::LocalStorePtr so = openHyouka()) so->set("sts", v);
}

}  // namespace orv
