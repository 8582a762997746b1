#pragma once
// A web view over the stage: attached, given an area and an address; it reports the page loaded,
// an error, and each navigation before it happens (which a listener may prevent). Neither desktop
// platform has one (env().webViews stays null); tests supply a scripted one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Stage;

struct LocationChange {
    std::string location;
    bool prevented = false;
    void preventDefault() { prevented = true; }
};

class WebView {
public:
    using Fn = std::function<void()>;
    using ErrorFn = std::function<void(const std::string& message)>;
    using LocationFn = std::function<void(LocationChange&)>;

    virtual ~WebView() = default;
    virtual void attach(Stage* stage) = 0;
    virtual void detach() = 0;
    // The area in stage pixels.
    virtual void setViewPort(int x, int y, int w, int h) = 0;
    virtual void loadUrl(const std::string& url) = 0;

    // Each returns an id for removeListener.
    int onLoaded(Fn f);
    int onError(ErrorFn f);
    int onLocationChanging(LocationFn f);
    void removeListener(int id);
    size_t listenerCount() const { return loaded_.size() + error_.size() + location_.size(); }

protected:
    // For implementations: listeners run in the order added; one removed meanwhile is skipped.
    void raiseLoaded();
    void raiseError(const std::string& message);
    // True when a listener prevented the navigation.
    bool raiseLocationChanging(const std::string& location);

private:
    template <class F>
    struct Entry {
        int id;
        F f;
    };
    template <class F, class... A>
    void run(std::vector<Entry<F>>& list, A&... args);
    std::vector<Entry<Fn>> loaded_;
    std::vector<Entry<ErrorFn>> error_;
    std::vector<Entry<LocationFn>> location_;
    int nextId_ = 1;
};

class WebViews {
public:
    virtual ~WebViews() = default;
    virtual bool isSupported() = 0;
    virtual std::unique_ptr<WebView> create() = 0;
};

}  // namespace plat
