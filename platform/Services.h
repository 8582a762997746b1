#pragma once
// The platform services the host object uses: the application's lifecycle, the clipboard and
// the system browser.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// Lifecycle of the application: activate, deactivate, exiting, invocations with arguments, exit.
// Listeners are trapped one by one: an exception ends only that listener.
class Application {
public:
    using Fn = std::function<void()>;
    using InvokeFn = std::function<void(const std::vector<std::string>&)>;
    Application();

    // Each returns an id for removeListener.
    int onActivate(Fn f) { return add(activate_, std::move(f)); }
    int onDeactivate(Fn f) { return add(deactivate_, std::move(f)); }
    int onExiting(Fn f) { return add(exiting_, std::move(f)); }
    // The launch itself counts as an invocation: the first listener gets it at once.
    int onInvoke(InvokeFn f);
    void removeListener(int id);

    void activate();
    void deactivate();
    void exiting();
    void invoke(const std::vector<std::string>& args);
    void setLaunchArgs(std::vector<std::string> args) { launchArgs_ = std::move(args); }

    // Asks the platform loop to end after the current frame.
    void exit() { exit_ = true; }
    bool exitRequested() const { return exit_; }

    // The user's preferred languages, first first (may be empty), and the device language.
    std::vector<std::string> languages;
    std::string language = "en";
    // The operating system's text.
    std::string os = "Linux";
    // The app runs in a desktop window, whose keyboard works the pad.
    bool windowed = false;
    // The version text of the runtime the app runs on, as reports carry it: the system's name and
    // release (runtimeVersion()) unless set otherwise.
    std::string runtime;

private:
    template <class F>
    struct Entry {
        int id;
        F f;
    };
    int add(std::vector<Entry<Fn>>& v, Fn f) {
        v.push_back(Entry<Fn>{nextId_, std::move(f)});
        return nextId_++;
    }
    static void run(const std::vector<Entry<Fn>>& fs);
    std::vector<Entry<Fn>> activate_, deactivate_, exiting_;
    std::vector<Entry<InvokeFn>> invoke_;
    int nextId_ = 1;
    std::vector<std::string> launchArgs_;
    bool launchDelivered_ = false;
    bool exit_ = false;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
    // Null when the clipboard holds no text.
    virtual std::optional<std::string> getText() = 0;
};

class MemoryClipboard : public Clipboard {
public:
    void setText(const std::string& text) override { text_ = text; }
    std::optional<std::string> getText() override {
        if (!text_ || text_->empty()) return std::nullopt;
        return text_;
    }

private:
    std::optional<std::string> text_;
};

class Browser {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    virtual ~Browser() = default;
    // Opens an https address (or a "mailto:" address, for the mail composer) in the system
    // browser; false when it was not opened.
    virtual bool openUrl(const std::string& url) = 0;
    // Opens the reply to a form POST of fields to url in the system browser; false when not opened.
    virtual bool openPost(const std::string& url, const Fields& fields) = 0;
};

// Records links and posts instead of opening them.
class RecordingBrowser : public Browser {
public:
    bool openUrl(const std::string& url) override;
    bool openPost(const std::string& url, const Fields& fields) override;
    std::vector<std::string> links;
    std::vector<std::pair<std::string, Fields>> posts;
};

// The page a browser is handed for a form POST, kept in one folder of this run that only the user
// can enter (the fields carry the player's ids): made on the first write, the page rewritten in
// place by later ones, and removed with the folder when this object goes (at exit).
class PostPageFile {
public:
    PostPageFile() = default;
    ~PostPageFile();
    PostPageFile(const PostPageFile&) = delete;
    PostPageFile& operator=(const PostPageFile&) = delete;
    // Writes postPage(url, fields) (mode 0600, in a folder of mode 0700 under base, by default the
    // system's temporary folder); the page's path, or none when it could not be written.
    std::optional<std::filesystem::path> write(const std::string& url, const Browser::Fields& fields,
                                               const std::filesystem::path& base = {});
    // The folder, empty before the first write.
    const std::filesystem::path& folder() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Only https addresses with a host part and no control characters or blanks are opened.
bool isHttpsUrl(std::string_view url);
// A "mailto:" address without blanks or control characters.
bool isMailtoUrl(std::string_view url);
// Opens the link through the platform's browser; false when refused or nothing opened it.
bool openLink(const std::string& url);
// A form POST opened in the platform's browser: the address must be one the HTTP client would
// reach (https, or plain http to a loopback host).
bool openPost(const std::string& url, const Browser::Fields& fields);
// A page that posts fields to url as soon as it loads (texts escaped for HTML).
std::string postPage(const std::string& url, const Browser::Fields& fields);

}  // namespace plat
