/*
 * Sets the static parameters and the title flag before it builds the game, and resets both when it
 * goes. Errors that reach the stage's sink are kept as text in `escaped_`.
 */
#include "support/FrameDriver.h"

#include "GameError.h"
#include "Main.h"

namespace orv::test {

FrameDriver::FrameDriver(std::map<std::string, std::string> params, const std::string& lang, bool title) {
    if (plantsSecrets()) params.emplace("trace", "true");
    Game::PARAMS = std::move(params);
    Main::startTitle = title;
    loop_.stage().setErrorSink([this](std::exception_ptr e) { escaped_.push_back(errorText(e, "")); });
    game_ = std::make_unique<Game>(lang);
    Game::setHostApi(&host_);
    if (plantsSecrets()) plantSecrets();
}

FrameDriver::~FrameDriver() {
    traceOut("breadcrumbs " + Main::getLogs());
    // The host is a member of this object, so the static pointer to it must not outlive it.
    Game::setHostApi(nullptr);
    game_.reset();
    Game::PARAMS.clear();
    Main::startTitle = true;
}

int64_t FrameDriver::frame(int n) {
    loop_.frames(n);
    return loop_.frameNo();
}

}  // namespace orv::test
