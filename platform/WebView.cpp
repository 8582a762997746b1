/*
 * Keeps listeners for three page events and calls them in the order they were added. One id
 * counter serves all three lists, so removeListener can search them all for an id.
 */
#include "WebView.h"

#include <algorithm>

namespace plat {

int WebView::onLoaded(Fn f) {
    loaded_.push_back({nextId_, std::move(f)});
    return nextId_++;
}

int WebView::onError(ErrorFn f) {
    error_.push_back({nextId_, std::move(f)});
    return nextId_++;
}

int WebView::onLocationChanging(LocationFn f) {
    location_.push_back({nextId_, std::move(f)});
    return nextId_++;
}

void WebView::removeListener(int id) {
    auto drop = [id](auto& v) { std::erase_if(v, [id](const auto& e) { return e.id == id; }); };
    drop(loaded_);
    drop(error_);
    drop(location_);
}

// Works from a snapshot of ids and looks each up again, so handlers may add or remove listeners
// meanwhile: removed ones are skipped, new ones wait for the next event. The handler is copied
// because the list may move its entries.
template <class F, class... A>
void WebView::run(std::vector<Entry<F>>& list, A&... args) {
    std::vector<int> ids;
    for (const auto& e : list) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.id == id; });
        if (it == list.end()) continue;
        F f = it->f;
        f(args...);
    }
}

void WebView::raiseLoaded() {
    run(loaded_);
}

void WebView::raiseError(const std::string& message) {
    run(error_, message);
}

bool WebView::raiseLocationChanging(const std::string& location) {
    LocationChange e{location};
    run(location_, e);
    return e.prevented;
}

}  // namespace plat
