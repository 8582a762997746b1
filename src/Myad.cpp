/*
 * Runs one showing of a web page under a header bar, with a countdown that decides what the bar's
 * button reports. show() fills cur, places the bar and starts the load; the first finished load
 * moves the phase from LOADING to COUNTING, and the end of the timer moves it to READY. The
 * button, a web view error and a second show() all go through close(), which empties cur, before
 * the IMyad callback is made. The handlers test cur first, so an event that arrives between
 * showings does nothing.
 */
#include "Myad.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "Ads.h"
#include "Env.h"
#include "Main.h"
#include "MvMyad.h"
#include "Services.h"
#include "Stage.h"
#include "Timer.h"
#include "WebView.h"

namespace orv {

// State of one showing, replaced as a whole each time. For loadedListener and locationListener 0
// means none is registered, which close() relies on.
struct Myad::Showing {
    enum Phase { LOADING, COUNTING, READY };
    std::string url;
    int tm = 0;
    Phase phase = LOADING;
    std::unique_ptr<plat::Timer> timer;
    int btnListener = 0;
    int loadedListener = 0;
    int locationListener = 0;
};

Myad::Myad(plat::Stage* stage, IMyad* orvel, plat::Container* mvLog)
    : stage(stage), orvel(orvel), mvLog(mvLog) {}

Myad::~Myad() {
    // A showing still open is closed without a callback, and the bar leaves the stage before
    // ownBar destroys it.
    if (cur) close();
    if (ownBar && ownBar->parent()) ownBar->parent()->removeChild(ownBar.get());
}

void Myad::trace(const std::string& text) {
    Main::log("Myad " + text);
}

// ---- The page ---------------------------------------------------------------------------------

int Myad::kernelVersion(const std::string& os) {
    std::istringstream in(os);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() < 2 || words[0] != "Linux") return 0;
    std::vector<int> pieces;
    const std::string& v = words[1];
    // Reads at most two dotted numbers and joins them as first * 1000 + second: "3.18.71" gives 3
    // and 18, so 3018, and "4" alone gives 4000.
    for (size_t at = 0;;) {
        size_t dot = v.find('.', at);
        std::string piece = v.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        int n = 0;
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // A piece that is not a plain number counts as 0, so "3.18-rc1" gives 3000. The limit of
        // 999999 keeps the joined result within int.
        if (ec != std::errc() || p != piece.data() + piece.size() || n < 0 || n > 999999) n = 0;
        pieces.push_back(n);
        if (dot == std::string::npos || pieces.size() == 2) break;
        at = dot + 1;
    }
    return pieces[0] * 1000 + (pieces.size() > 1 ? pieces[1] : 0);
}

std::string Myad::pageUrl(const std::string& os, const std::string& lang, const std::string& urlMyad2,
                          const std::string& urlMyad) {
    // Another system or an unreadable version gives 0, which is below VER_PRIMARY, so it gets
    // urlMyad2, as does an empty urlMyad.
    const std::string& base = !urlMyad.empty() && kernelVersion(os) >= VER_PRIMARY ? urlMyad : urlMyad2;
    return base + "?l=" + lang;
}

bool Myad::isWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return plat::isHttpsUrl(url);
    // The same checks as for https: a host part, no blanks or control characters.
    if (url.rfind("http://", 0) == 0) return plat::isHttpsUrl("https://" + url.substr(7));
    return false;
}

// ---- A showing ----------------------------------------------------------------------------------

bool Myad::show(const std::string& lang, int tmMyad, const std::string& urlMyad2,
                const std::string& urlMyad) {
    plat::WebViews* views = plat::env().webViews;
    bool supported = false;
    try {
        supported = views && stage && views->isSupported();
    } catch (...) {
    }
    if (!supported) return false;
    // A showing still open (the caller always waits for its callback) ends as a cancel.
    if (cur) {
        close();
        if (orvel) orvel->myadCancel();
    }
    if (!webView) {
        webView = views->create();
        if (!webView) return false;
        // Registered once with the web view and kept across showings, so it has to look at cur
        // each time it runs.
        webView->onError([this](const std::string& message) {
            if (!cur) return;
            trace("error " + message);
            close();
            if (orvel) orvel->myadError();
        });
    }
    cur = std::make_unique<Showing>();
    cur->tm = tmMyad;
    const plat::Application* app = plat::env().app;
    cur->url = pageUrl(app ? app->os : "", lang, urlMyad2, urlMyad);

    webView->attach(stage);
    // A bar already on the stage under this name is used in place of a new one; ownBar is made
    // once and kept for later showings.
    bar = dynamic_cast<MvMyad*>(stage->getChildByName("mvMyad"));
    if (!bar) {
        if (!ownBar) ownBar = std::make_unique<MvMyad>();
        bar = ownBar.get();
        stage->addChild(bar);
    }
    int sw = stage->stageWidth(), sh = stage->stageHeight();
    // The bar is scaled to the longer screen side and centred, so in portrait it overhangs both
    // edges: at 1080x1920 k is 4, the bar is 1920 wide and x is -420.
    double k = static_cast<double>(std::max(sw, sh)) / MvMyad::W;
    bar->scaleX = bar->scaleY = k;
    bar->x = (sw - MvMyad::W * k) / 2;
    bar->y = 0;
    // The button at the right edge of the screen, which may lie inside the scaled bar.
    bar->btn.x = (sw - bar->x) / k - MvMyad::W_BTN - 2;
    bar->visible = true;
    bar->txt.visible = false;
    bar->prog.visible = true;

    cur->btnListener = bar->btn.addTouchListener([this](const plat::TouchEvent& e) {
        if (e.type == plat::TouchEvent::BEGIN) onButton();
    });
    cur->loadedListener = webView->onLoaded([this] { onPageLoaded(); });
    int barH = static_cast<int>(MvMyad::H * k);
    webView->setViewPort(0, barH, sw, sh - barH);
    webView->loadUrl(cur->url);
    return true;
}

void Myad::onButton() {
    if (!cur) return;
    // Must be read before close(), which empties cur.
    bool confirm = cur->phase == Showing::READY;
    close();
    if (!orvel) return;
    if (confirm)
        orvel->myadLoaded();
    else
        orvel->myadCancel();
}

void Myad::onPageLoaded() {
    if (!cur || cur->phase != Showing::LOADING) return;
    // Only the first load starts the countdown; the page loaded again after a link does not.
    webView->removeListener(cur->loadedListener);
    cur->loadedListener = 0;
    cur->phase = Showing::COUNTING;
    bar->txt.setText(std::to_string(cur->tm));
    bar->txt.visible = true;
    bar->prog.visible = false;
    // Registered only now, so navigation during the first load, such as a redirect, does not reach
    // onNavigate.
    cur->locationListener = webView->onLocationChanging([this](plat::LocationChange& e) {
        bool prevent = false;
        onNavigate(e.location, prevent);
        if (prevent) e.preventDefault();
    });
    // At least one tick is asked for, so a tm of 0 or less still gets to READY through onComplete.
    cur->timer = std::make_unique<plat::Timer>(1000, std::max(cur->tm, 1));
    cur->timer->onTimer([this] {
        if (cur) bar->txt.setText(std::to_string(cur->tm - cur->timer->currentCount()));
    });
    cur->timer->onComplete([this] {
        if (!cur) return;
        cur->phase = Showing::READY;
        bar->txt.setText("OK");
    });
    cur->timer->start();
}

void Myad::onNavigate(const std::string& location, bool& prevent) {
    // The page's own address is let through; otherwise the reload at the end would be blocked and
    // start yet another one.
    if (!cur || location == cur->url) return;
    prevent = true;
    if (isWebAddress(location)) {
        if (!plat::openLink(location)) trace("not opened " + location.substr(0, location.find(':')));
    } else {
        // Never the address itself: it may carry anything.
        trace("link dropped, scheme " + location.substr(0, std::min<size_t>(location.find(':'), 16)));
    }
    // Puts the promotion page back after the link; the countdown goes on, since its timer is
    // untouched.
    webView->loadUrl(cur->url);
}

void Myad::close() {
    if (!cur) return;
    // cur is emptied before anything is torn down, so a handler called meanwhile sees no showing
    // and returns.
    std::unique_ptr<Showing> s = std::move(cur);
    if (s->timer) s->timer->stop();
    if (bar) {
        bar->btn.removeListener(s->btnListener);
        bar->visible = false;
    }
    if (webView) {
        if (s->loadedListener) webView->removeListener(s->loadedListener);
        if (s->locationListener) webView->removeListener(s->locationListener);
        webView->detach();
    }
    // The timer may be the one ticking now; its state outlives it safely.
}

}  // namespace orv
