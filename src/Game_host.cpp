// Host lookups and device queries.
#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "Env.h"
#include "Game.h"
#include "HostApi.h"
#include "Main.h"
#include "Services.h"
#include "Stage.h"

namespace orv {

void Game::setRoot(HostApi* host) {
    flaRoot = host;
    hostApi = getAfa();
    Main::log("Game#setRoot root=" + (host ? host->toString() : std::string("null")) + " (" +
              (flaRoot ? flaRoot->toString() : std::string("null")) + ")");
}

// Compares long side to short side, so rotation does not matter: 1024x768 is 1.33 and passes,
// 1920x1080 is 1.78 and does not. A zero or negative side gives false before the division.
bool Game::isTablet(int w, int h) {
    int lo = std::min(w, h), hi = std::max(w, h);
    return lo > 0 && static_cast<double>(hi) / lo <= 1.6;
}

bool Game::isTablet() const {
    plat::Stage* st = plat::env().stage;
    return st && isTablet(st->stageWidth(), st->stageHeight());
}

// Takes text of the form "iPhone OS 10.3.2" and keeps major and minor only, here 10.3. Any other
// leading words, or fewer than three parts, give 0.
double Game::getVer_iOS(const std::string& os) {
    std::istringstream in(os);
    std::vector<std::string> parts;
    for (std::string p; in >> p;) parts.push_back(p);
    if (parts.size() < 3 || parts[0] != "iPhone" || parts[1] != "OS") return 0;
    const std::string& v = parts[2];
    size_t dot = v.find('.');
    std::string major = v.substr(0, dot);
    std::string minor;
    if (dot != std::string::npos) minor = v.substr(dot + 1, v.find('.', dot + 1) - dot - 1);
    std::string text = minor.empty() ? major : major + "." + minor;
    double d = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // The whole text must parse as a number; trailing characters, as in "10b", also give 0.
    if (ec != std::errc() || p != text.data() + text.size()) return 0;
    Main::log("iOS ver=" + text);
    return d;
}

double Game::getVer_iOS() {
    plat::Application* app = plat::env().app;
    return app ? getVer_iOS(app->os) : 0;
}

}  // namespace orv
