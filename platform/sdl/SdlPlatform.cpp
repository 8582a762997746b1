#include "SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "FrameStep.h"
#include "Sound.h"
#include "TreeChanges.h"
#include "net/HttpClient.h"

namespace plat {
namespace {

constexpr int64_t MOUSE_FINGER = -1;

class SdlClipboard : public Clipboard {
public:
    void setText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    std::optional<std::string> getText() override {
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* t = SDL_GetClipboardText();
        if (!t) return std::nullopt;
        std::string s = t;
        SDL_free(t);
        if (s.empty()) return std::nullopt;
        return s;
    }
};

class SdlBrowser : public Browser {
public:
    bool openUrl(const std::string& url) override {
        return (isHttpsUrl(url) || isMailtoUrl(url)) && SDL_OpenURL(url.c_str()) == 0;
    }
    // A browser opens no POST by address: the post goes as a page that submits itself.
    bool openPost(const std::string& url, const Fields& fields) override {
        if (!isAllowedUrl(url)) return false;
        const auto file = page.write(url, fields);
        return file && SDL_OpenURL(("file://" + file->string()).c_str()) == 0;
    }

private:
    PostPageFile page;
};

int keyCode(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return key::BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key::ENTER;
        case SDLK_SPACE:
            return key::SPACE;
        case SDLK_BACKSPACE:
            return key::BACKSPACE;
        case SDLK_DELETE:
            return key::DELETE;
        case SDLK_LEFT:
            return key::LEFT;
        case SDLK_RIGHT:
            return key::RIGHT;
        case SDLK_UP:
            return key::UP;
        case SDLK_DOWN:
            return key::DOWN;
        case SDLK_HOME:
            return key::HOME;
        case SDLK_END:
            return key::END;
        case SDLK_F1:
            return key::F1;
        case SDLK_F2:
            return key::F2;
        default:
            break;
    }
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<int>(k);
    return -1;
}

}  // namespace

struct SdlPlatform::Impl {
    bool sdlUp = false;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    SDL_Texture* tex = nullptr;
    // The stage's picture: only what changed is drawn again and uploaded.
    Compositor frame;
    int texW = 0, texH = 0;
    bool textInputOn = true;
    bool focused = true;
    bool minimized = false;
    bool active = true;
    bool exposed = false;
    bool hidden = false;
    // The renderer draws into a picture the window keeps from one present to the next (SDL's
    // software renderer), so a present may draw only what changed.
    bool kept = false;
    // The stage's scale on the window: 1 shows stage pixels as they are.
    double shown = 1;
};

void SdlPlatform::windowFor(int areaW, int areaH, int refW, int refH, int& w, int& h, double& scale) {
    w = refW;
    h = refH;
    scale = 1;
    const int aw = areaW, ah = areaH - TITLE_BAR;
    if (refW <= 0 || refH <= 0 || aw <= 0 || ah <= 0) return;
    const int k = std::min(aw / refW, ah / refH);
    if (k >= 1) {
        w = refW * k;
        h = refH * k;
        scale = k;
        return;
    }
    // Steps that keep the reference's proportions in whole pixels, so the stage stays the reference.
    const int g = std::gcd(refW, refH), uw = refW / g, uh = refH / g;
    const int n = std::max(1, std::min(aw / uw, ah / uh));
    w = uw * n;
    h = uh * n;
    scale = double(w) / refW;
}

namespace {

// The display the window opens on: the one under the mouse pointer, where the player is looking,
// else the first.
int openingDisplay() {
    int mx = 0, my = 0;
    SDL_GetGlobalMouseState(&mx, &my);
    const int n = SDL_GetNumVideoDisplays();
    for (int d = 0; d < n; ++d) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(d, &b) == 0 && mx >= b.x && mx < b.x + b.w && my >= b.y && my < b.y + b.h)
            return d;
    }
    return 0;
}

// Whether ren is a GL renderer whose GL draws on the processor.
bool glInSoftware(SDL_Renderer* ren) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(ren, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is the current one once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER = 0x1F01;
    const unsigned char* name = get ? get(GL_RENDERER) : nullptr;
    return name && SdlPlatform::softwareRasteriser(reinterpret_cast<const char*>(name));
}

}  // namespace

bool SdlPlatform::softwareRasteriser(const std::string& glRenderer) {
    for (const char* s : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (glRenderer.find(s) != std::string::npos) return true;
    return false;
}

void SdlPlatform::stageFor(int w, int h, int refW, int refH, int& sw, int& sh, double& shown) {
    sw = w;
    sh = h;
    shown = 1;
    if (w <= 0 || h <= 0 || refW <= 0 || refH <= 0) return;
    const double fx = double(w) / refW, fy = double(h) / refH, s = std::min(fx, fy);
    const double k = std::max(1.0, std::floor(s + 1e-9));
    if (std::fabs(s - k) < 1e-9) return;
    shown = s / k;
    if (fx <= fy) {
        sw = static_cast<int>(refW * k);
        sh = std::max(static_cast<int>(refH * k), static_cast<int>(std::lround(h / shown)));
    } else {
        sh = static_cast<int>(refH * k);
        sw = std::max(static_cast<int>(refW * k), static_cast<int>(std::lround(w / shown)));
    }
}

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()), saved_(env()) {}

SdlPlatform::~SdlPlatform() {
    env() = saved_;
    if (impl_->tex) SDL_DestroyTexture(impl_->tex);
    if (impl_->ren) SDL_DestroyRenderer(impl_->ren);
    if (impl_->win) SDL_DestroyWindow(impl_->win);
    if (impl_->sdlUp) SDL_Quit();
}

bool SdlPlatform::open(std::string& error) {
    Impl& im = *impl_;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // smooth when the stage is not shown 1:1
    // With no desktop session only the console's display is worth probing; the others would only
    // print warnings of their own before failing.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool noSession = !asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
    if (noSession) SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = noSession ? "no display found" : SDL_GetError();
        return false;
    }
    im.sdlUp = true;
    // Without a display SDL falls back on its windowless drivers; only an explicit request for
    // one of them (tests) counts as a display.
    const char* drv = SDL_GetCurrentVideoDriver();
    std::string d = drv ? drv : "";
    if ((d == "offscreen" || d == "dummy") && !(asked && d == asked)) {
        error = "no display found";
        return false;
    }
    // The largest whole multiple of the reference screen that the usable area of the window's display
    // holds with room for the title bar, or a smaller window on a small display.
    int w = refShort_, h = refLong_;
    double scale = 1;
    const int disp = openingDisplay();
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(disp, &area) == 0)
        windowFor(area.w, area.h, refShort_, refLong_, w, h, scale);
    im.win =
        SDL_CreateWindow("orvel", SDL_WINDOWPOS_CENTERED_DISPLAY(disp), SDL_WINDOWPOS_CENTERED_DISPLAY(disp),
                         w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!im.win) {
        error = SDL_GetError();
        return false;
    }
    im.ren = SDL_CreateRenderer(im.win, -1, 0);
    if (im.ren && glInSoftware(im.ren)) {
        // A GL on the processor draws and sends the whole window at every present, waking a thread
        // on every core; SDL's software renderer on the window's own shared picture redraws only what
        // changed. Where the window system has no such picture (the hint forbids emulating one on
        // GL), the GL stays.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_DestroyRenderer(im.ren);
        im.ren = SDL_CreateRenderer(im.win, -1, SDL_RENDERER_SOFTWARE);
        if (!im.ren) im.ren = SDL_CreateRenderer(im.win, -1, 0);
    }
    if (!im.ren) im.ren = SDL_CreateRenderer(im.win, -1, SDL_RENDERER_SOFTWARE);
    if (!im.ren) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    im.kept = SDL_GetRendererInfo(im.ren, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    fitStage();
    w = stage_.stageWidth();
    h = stage_.stageHeight();
    im.tex = SDL_CreateTexture(im.ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!im.tex) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(im.tex, im.shown == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    im.texW = w;
    im.texH = h;
    // A desktop turns by resizing its window between portrait and landscape.
    stage_.setResizeHook([win = im.win](int nw, int nh) { SDL_SetWindowSize(win, nw, nh); });
    SDL_StopTextInput();
    im.textInputOn = false;

    Env& e = env();
    clipboard_ = std::make_unique<SdlClipboard>();
    browser_ = std::make_unique<SdlBrowser>();
    e.clock = &clock_;
    e.stage = &stage_;
    e.app = &app_;
    e.clipboard = clipboard_.get();
    e.browser = browser_.get();
    http_ = std::make_unique<CurlHttpClient>();
    e.http = http_.get();
    app_.windowed = true;
    app_.languages = preferredLanguages();
    if (!app_.languages.empty()) app_.language = app_.languages.front();
    return true;
}

std::vector<std::string> SdlPlatform::preferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* loc = SDL_GetPreferredLocales();
    if (!loc) return out;
    for (SDL_Locale* l = loc; l->language; ++l) {
        // The country tells traditional from simplified Chinese; "C" and "POSIX" name no language.
        std::string tag = l->language;
        if (tag.empty() || tag == "C" || tag == "POSIX") continue;
        if (l->country && *l->country) tag += std::string("-") + l->country;
        out.push_back(tag);
    }
    SDL_free(loc);
    return out;
}

void SdlPlatform::fitStage() {
    Impl& im = *impl_;
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(im.ren, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    // The fit lies the reference down on a window wider than high, as the game's fit does.
    const bool lying = pw > ph;
    int sw, sh;
    stageFor(pw, ph, lying ? refLong_ : refShort_, lying ? refShort_ : refLong_, sw, sh, im.shown);
    SDL_RenderSetLogicalSize(im.ren, sw, sh);
    if (im.tex) SDL_SetTextureScaleMode(im.tex, im.shown == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    im.frame.invalidate();
    stage_.resized(sw, sh);
}

void SdlPlatform::fitDisplay() {
    Impl& im = *impl_;
    const int d = SDL_GetWindowDisplayIndex(im.win);
    SDL_Rect area;
    if (d < 0 || SDL_GetDisplayUsableBounds(d, &area) != 0) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(im.win, &ww, &wh);
    if (ww <= area.w && wh <= area.h - TITLE_BAR) return;
    // The window keeps its turn: a lying window fits the reference lying down.
    const bool lying = ww > wh;
    int w, h;
    double scale;
    windowFor(area.w, area.h, lying ? refLong_ : refShort_, lying ? refShort_ : refLong_, w, h, scale);
    SDL_SetWindowSize(im.win, w, h);
}

void SdlPlatform::windowSize(int& w, int& h) const {
    w = h = 0;
    if (impl_->win) SDL_GetWindowSize(impl_->win, &w, &h);
}

void SdlPlatform::handleEvents() {
    Impl& im = *impl_;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                app_.exiting();
                app_.exit();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The texture's pixels may be gone: the next picture is uploaded whole.
                im.frame.invalidate();
                im.exposed = true;
                break;
            case SDL_WINDOWEVENT: {
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        im.focused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        im.focused = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        im.minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        im.minimized = false;
                        im.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        im.hidden = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        im.hidden = false;
                        im.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        im.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        fitStage();
                        im.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        // Another size or pixel density: the window fits the new display, the stage
                        // the window's new drawable size.
                        fitDisplay();
                        fitStage();
                        im.exposed = true;
                        break;
                    default:
                        break;
                }
                bool active = im.focused && !im.minimized;
                if (active != im.active) {
                    im.active = active;
                    if (active) {
                        app_.activate();
                    } else {
                        fingers_.liftAll(stage_);
                        app_.deactivate();
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int code = keyCode(ev.key.keysym.sym);
                if (code < 0) break;
                KeyEvent k;
                k.code = code;
                k.down = ev.type == SDL_KEYDOWN;
                k.repeat = ev.key.repeat != 0;
                k.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
                deliverKey(k);
                break;
            }
            case SDL_TEXTINPUT:
                stage_.dispatchText(ev.text.text);
                break;
            case SDL_TEXTEDITING:
                stage_.dispatchEditing(ev.edit.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (int id = fingers_.down(MOUSE_FINGER); id >= 0)
                    stage_.touchBegin(id, ev.button.x, ev.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                if (int id = fingers_.find(MOUSE_FINGER); id >= 0)
                    stage_.touchMove(id, ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (int id = fingers_.up(MOUSE_FINGER); id >= 0)
                    stage_.touchEnd(id, ev.button.x, ev.button.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(im.win, &ww, &wh);
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(im.ren, static_cast<int>(ev.tfinger.x * ww),
                                          static_cast<int>(ev.tfinger.y * wh), &lx, &ly);
                // Fingers get small ids of their own, so that two never share a pad slot.
                int64_t raw = static_cast<int64_t>(ev.tfinger.fingerId);
                if (ev.type == SDL_FINGERDOWN) {
                    if (int id = fingers_.down(raw); id >= 0) stage_.touchBegin(id, lx, ly);
                } else if (ev.type == SDL_FINGERMOTION) {
                    if (int id = fingers_.find(raw); id >= 0) stage_.touchMove(id, lx, ly);
                } else if (int id = fingers_.up(raw); id >= 0) {
                    stage_.touchEnd(id, lx, ly);
                }
                break;
            }
            default:
                break;
        }
    }
    // Text input (and with it an input method) is on only while a text field has the focus.
    Container* f = stage_.focus();
    bool wantText = f && f->isTextInput();
    if (wantText != im.textInputOn) {
        im.textInputOn = wantText;
        if (wantText) {
            // The input method's window goes next to the field, in window coordinates.
            Affine m = f->globalMatrix();
            int x0, y0, x1, y1;
            SDL_RenderLogicalToWindow(im.ren, static_cast<float>(m.tx), static_cast<float>(m.ty), &x0, &y0);
            SDL_RenderLogicalToWindow(im.ren, static_cast<float>(m.tx + f->contentWidth()),
                                      static_cast<float>(m.ty + f->contentHeight()), &x1, &y1);
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

void SdlPlatform::present() {
    Impl& im = *impl_;
    // Nobody can see a hidden or minimised window: the game goes on, the picture waits.
    if (im.hidden || im.minimized) return;
    int w = stage_.stageWidth(), h = stage_.stageHeight();
    if ((w != im.texW || h != im.texH) && w > 0 && h > 0) {
        // The stage has turned or follows a resized window: the texture and the logical size follow.
        if (SDL_Texture* t =
                SDL_CreateTexture(im.ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h)) {
            SDL_DestroyTexture(im.tex);
            im.tex = t;
            SDL_SetTextureScaleMode(im.tex, im.shown == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            im.texW = w;
            im.texH = h;
            SDL_RenderSetLogicalSize(im.ren, w, h);
            im.frame.invalidate();
        }
    }
    const TreeChanges::Rect r = im.frame.compose(stage_, im.texW, im.texH);
    const SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    // Only the changed rectangle is drawn when the window kept the last picture (not uncovered) and
    // shows the stage's pixels as they are.
    int pw = 0, ph = 0;
    const bool inPart = im.kept && !im.exposed && !r.empty() &&
                        (r.x1 - r.x0 < im.texW || r.y1 - r.y0 < im.texH) &&
                        SDL_GetRendererOutputSize(im.ren, &pw, &ph) == 0 && pw == im.texW && ph == im.texH;
    if (!r.empty()) {
        const Bitmap& pic = im.frame.picture();
        SDL_UpdateTexture(im.tex, &area, pic.data() + size_t(r.y0) * pic.width() + r.x0, pic.width() * 4);
        ++composited_;
    } else if (!im.exposed) {
        return;  // the window still shows this picture
    }
    im.exposed = false;
    ++presented_;
    if (inPart) {
        SDL_RenderCopy(im.ren, im.tex, &area, &area);
        ++presentedInPart_;
    } else {
        SDL_SetRenderDrawColor(im.ren, 0, 0, 0, 255);
        SDL_RenderClear(im.ren);
        SDL_RenderCopy(im.ren, im.tex, nullptr, nullptr);
    }
    SDL_RenderPresent(im.ren);
}

Bitmap SdlPlatform::shownPicture() const {
    const Impl& im = *impl_;
    int w = 0, h = 0;
    if (!im.ren || SDL_GetRendererOutputSize(im.ren, &w, &h) != 0 || w != im.texW || h != im.texH) return {};
    Bitmap out(w, h);
    if (SDL_RenderReadPixels(im.ren, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0) return {};
    return out;
}

void SdlPlatform::run(int64_t maxFrames, const std::function<void(int64_t)>& after) {
    uint64_t next = SDL_GetTicks64();
    while (!app_.exitRequested() && (maxFrames < 0 || frameNo_ < maxFrames)) {
        handleEvents();
        if (app_.exitRequested()) break;
        uint64_t now = SDL_GetTicks64();
        if (now < next) {
            // Presentation is apart from the logic step: a window uncovered or resized between
            // frames is drawn again at once.
            if (impl_->exposed) present();
            SDL_WaitEventTimeout(nullptr, static_cast<int>(next - now));
            continue;
        }
        stepFrame(stage_);
        ++frameNo_;
        if (after) after(frameNo_);
        present();
        // One logic frame per tick: a late frame moves the schedule rather than doubling up.
        next += FRAME_MS;
        uint64_t done = SDL_GetTicks64();
        if (next < done) next = done;
    }
}

}  // namespace plat
