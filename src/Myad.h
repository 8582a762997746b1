#pragma once
// The promotion page: the maker's page in a web view under a header bar. After the page has
// loaded a countdown runs; the button then confirms (the reward), before that it cancels. Exactly
// one IMyad callback ends each showing. Without a web view (the desktop) it never shows.
#include <memory>
#include <string>

#include "Obj.h"

namespace plat {
class Container;
class Stage;
class Timer;
class WebView;
}  // namespace plat

namespace orv {

class IMyad;
class MvMyad;

class Myad : public Obj {
public:
    ORV_CLASS(Myad)
    // Kernels from this version on get the primary page.
    static constexpr int VER_PRIMARY = 3018;

    Myad(plat::Stage* stage, IMyad* orvel, plat::Container* mvLog);
    ~Myad() override;
    // False without a web view (then no callback follows); else true, and one callback follows.
    bool show(const std::string& lang, int tmMyad, const std::string& urlMyad2, const std::string& urlMyad);

    // The kernel version of an operating-system description such as "Linux 3.18.71" (3018); 0
    // when it does not start with "Linux" and a version.
    static int kernelVersion(const std::string& os);
    static std::string pageUrl(const std::string& os, const std::string& lang, const std::string& urlMyad2,
                               const std::string& urlMyad);
    // Only these leave the page for the system browser.
    static bool isWebAddress(const std::string& url);

    plat::WebView* getWebView() { return webView.get(); }
    MvMyad* getBar() { return bar; }

private:
    struct Showing;
    void trace(const std::string& text);
    // Closes the page and ends everything of the current showing.
    void close();
    void onButton();
    void onPageLoaded();
    void onNavigate(const std::string& location, bool& prevent);

    plat::Stage* stage;
    IMyad* orvel;
    plat::Container* mvLog;
    std::unique_ptr<plat::WebView> webView;
    std::unique_ptr<MvMyad> ownBar;
    MvMyad* bar = nullptr;
    std::unique_ptr<Showing> cur;
};

}  // namespace orv
