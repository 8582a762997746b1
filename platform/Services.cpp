#include "Services.h"

#include "Env.h"
#include "net/HttpClient.h"

namespace plat {

Application::Application() : runtime(runtimeVersion()) {}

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
    if (!isHttpsUrl(url) && !isMailtoUrl(url)) return false;
    links.push_back(url);
    return true;
}

bool RecordingBrowser::openPost(const std::string& url, const Fields& fields) {
    if (!isAllowedUrl(url)) return false;
    posts.emplace_back(url, fields);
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

bool isMailtoUrl(std::string_view url) {
    constexpr std::string_view scheme = "mailto:";
    if (url.substr(0, scheme.size()) != scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool openLink(const std::string& url) {
    Browser* b = env().browser;
    return b && (isHttpsUrl(url) || isMailtoUrl(url)) && b->openUrl(url);
}

bool openPost(const std::string& url, const Browser::Fields& fields) {
    Browser* b = env().browser;
    return b && isAllowedUrl(url) && b->openPost(url, fields);
}

namespace {

std::string escapeHtml(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string postPage(const std::string& url, const Browser::Fields& fields) {
    std::string h =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
        "<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\"" +
        escapeHtml(url) + "\">\n";
    for (const auto& [k, v] : fields)
        h += "<input type=\"hidden\" name=\"" + escapeHtml(k) + "\" value=\"" + escapeHtml(v) + "\">\n";
    h += "<noscript><input type=\"submit\"></noscript>\n</form></body></html>\n";
    return h;
}

}  // namespace plat
