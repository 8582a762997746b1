#pragma once
// A scripted web view: records what it is asked to do; the test raises the page's events (loaded,
// an error, a navigation). Installs itself as env().webViews while it lives.
#include <memory>
#include <string>
#include <vector>

#include "WebView.h"

namespace orv::test {

class ScriptedWebView : public plat::WebView {
public:
    void attach(plat::Stage* s) override {
        stage = s;
        ++attaches;
    }
    void detach() override {
        stage = nullptr;
        ++detaches;
    }
    void setViewPort(int ax, int ay, int aw, int ah) override {
        x = ax;
        y = ay;
        w = aw;
        h = ah;
    }
    void loadUrl(const std::string& url) override { loads.push_back(url); }

    // The page's events.
    void finishLoad() { raiseLoaded(); }
    void fail(const std::string& message = "failed") { raiseError(message); }
    // A tap on a link: true when the view went there (nobody prevented it).
    bool navigate(const std::string& url) { return !raiseLocationChanging(url); }

    plat::Stage* stage = nullptr;
    int attaches = 0, detaches = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::string> loads;
};

class ScriptedWebViews : public plat::WebViews {
public:
    ScriptedWebViews();
    ~ScriptedWebViews() override;
    ScriptedWebViews(const ScriptedWebViews&) = delete;
    ScriptedWebViews& operator=(const ScriptedWebViews&) = delete;

    bool supported = true;
    int creates = 0;
    // The last view made (owned by the game).
    ScriptedWebView* view = nullptr;

    bool isSupported() override { return supported; }
    std::unique_ptr<plat::WebView> create() override;

private:
    plat::WebViews* saved_;
};

}  // namespace orv::test
