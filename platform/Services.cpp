#include "Services.h"

#include "Env.h"

namespace plat {

int Application::onInvoke(InvokeFn f) {
    int id = nextId_++;
    invoke_.push_back(Entry<InvokeFn>{id, f});
    if (!launchDelivered_) {
        launchDelivered_ = true;
        try {
            f(launchArgs_);
        } catch (...) {
        }
    }
    return id;
}

void Application::removeListener(int id) {
    auto drop = [id](auto& v) { std::erase_if(v, [id](const auto& e) { return e.id == id; }); };
    drop(activate_);
    drop(deactivate_);
    drop(exiting_);
    drop(invoke_);
}

void Application::run(const std::vector<Entry<Fn>>& fs) {
    auto copy = fs;
    for (auto& e : copy) {
        try {
            e.f();
        } catch (...) {
        }
    }
}

void Application::activate() {
    run(activate_);
}

void Application::deactivate() {
    run(deactivate_);
}

void Application::exiting() {
    run(exiting_);
}

void Application::invoke(const std::vector<std::string>& args) {
    auto copy = invoke_;
    for (auto& e : copy) {
        try {
            e.f(args);
        } catch (...) {
        }
    }
}

bool RecordingBrowser::openUrl(const std::string& url) {
    if (!isHttpsUrl(url)) return false;
    links.push_back(url);
    return true;
}

bool isHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    char first = url[scheme.size()];
    if (first == '/' || first == '?' || first == '#') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool openLink(const std::string& url) {
    Browser* b = env().browser;
    return b && isHttpsUrl(url) && b->openUrl(url);
}

}  // namespace plat
