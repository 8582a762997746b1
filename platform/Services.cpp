/*
 * Keeps the application's listeners and runs them, decides which addresses may go to the browser,
 * and builds the page that carries a form POST. openLink and openPost check the address before the
 * browser in Env gets it, and RecordingBrowser applies the same checks itself. postPage writes the
 * form as HTML, and PostPageFile stores that page in a folder of its own.
 */
#include "Services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "Env.h"
#include "net/HttpClient.h"

namespace plat {

Application::Application() : runtime(runtimeVersion()) {}

// Adds the listener, then hands it the launch arguments if no listener had them yet. setLaunchArgs
// must therefore come before the first onInvoke, or that listener gets an empty list.
int Application::onInvoke(InvokeFn f) {
    int id = nextId_++;
    invoke_.push_back(Entry<InvokeFn>{id, f});
    if (!launchDelivered_) {
        // Set before the call, so a listener that registers another one does not deliver the
        // launch twice.
        launchDelivered_ = true;
        try {
            f(launchArgs_);
        } catch (...) {
        }
    }
    return id;
}

// The four lists share one id counter, so an id matches in at most one of them; an unknown id
// removes nothing.
void Application::removeListener(int id) {
    auto drop = [id](auto& v) { std::erase_if(v, [id](const auto& e) { return e.id == id; }); };
    drop(activate_);
    drop(deactivate_);
    drop(exiting_);
    drop(invoke_);
}

void Application::run(const std::vector<Entry<Fn>>& fs) {
    // Walks a copy because a listener may add or remove listeners, which would invalidate the
    // iterators; one removed meanwhile still runs in this round.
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
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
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

PostPageFile::~PostPageFile() {
    if (dir_.empty()) return;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::optional<std::filesystem::path> PostPageFile::write(const std::string& url,
                                                         const Browser::Fields& fields,
                                                         const std::filesystem::path& base) {
    std::error_code ec;
    // The folder is made once; later calls reuse it and ignore base.
    if (dir_.empty()) {
        const std::filesystem::path root = base.empty() ? std::filesystem::temp_directory_path(ec) : base;
        if (ec) return std::nullopt;
        // mkdtemp makes the folder with mode 0700.
        std::string tmpl = (root / "orvel-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return std::nullopt;
        dir_ = tmpl;
    }
    const std::filesystem::path file = dir_ / "post.html";
    // Made private before anything is written; an existing name that is not our plain file is refused.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The mode given to open counts just for a new file, so fchmod sets it on a file that was
    // already there.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fchmod(fd, 0600) == 0;
    const std::string page = postPage(url, fields);
    for (size_t at = 0; ok && at < page.size();) {
        const ssize_t n = ::write(fd, page.data() + at, page.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            at += static_cast<size_t>(n);
    }
    // close can report a late write failure, so its result counts too.
    if (::close(fd) != 0) ok = false;
    if (!ok) return std::nullopt;
    return file;
}

}  // namespace plat
