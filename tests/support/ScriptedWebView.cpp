/*
 * Stands in as the environment's web view maker; create() gives the caller ownership, so view is
 * valid only while the caller keeps it.
 */
#include "ScriptedWebView.h"

#include "Env.h"

namespace orv::test {

ScriptedWebViews::ScriptedWebViews() : saved_(plat::env().webViews) {
    plat::env().webViews = this;
}

ScriptedWebViews::~ScriptedWebViews() {
    plat::env().webViews = saved_;
}

std::unique_ptr<plat::WebView> ScriptedWebViews::create() {
    ++creates;
    auto v = std::make_unique<ScriptedWebView>();
    view = v.get();
    return v;
}

}  // namespace orv::test
