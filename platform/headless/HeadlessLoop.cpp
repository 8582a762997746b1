/*
 * Drives an app and its stage frame by frame from a timed script of input events. The constructor
 * points the shared environment at this object's own clock, stage, stores and other services, and
 * the destructor puts the earlier environment back. loadScript parses text lines into closures
 * queued by frame number through at, and frame runs those due, steps the stage and then advances
 * the clock. The render and PNG methods can be called between frames to capture the result.
 */
#include "HeadlessLoop.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "FrameStep.h"
#include "LineReader.h"
#include "Png.h"

namespace plat {
namespace {

std::filesystem::path makeTempDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "orvel-stores-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, so the string returned below is the name of the
    // directory it made.
    if (!mkdtemp(tmpl.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    return tmpl;
}

// The named keys of the input script, in the order the help lists them.
const std::vector<std::pair<std::string, int>>& namedKeys() {
    static const std::vector<std::pair<std::string, int>> named{
        {"up", key::UP},         {"down", key::DOWN},   {"left", key::LEFT},
        {"right", key::RIGHT},   {"enter", key::ENTER}, {"space", key::SPACE},
        {"escape", key::BACK},   {"back", key::BACK},   {"backspace", key::BACKSPACE},
        {"delete", key::DELETE}, {"home", key::HOME},   {"end", key::END},
        {"f1", key::F1},         {"f2", key::F2}};
    return named;
}

// Returns -1 for an unknown name. Case is ignored and one leading "ctrl+" is cut off: "Ctrl+A"
// gives 'a' with ctrl true, while "ctrl+" alone leaves an empty name and gives -1.
int keyCode(const std::string& name, bool& ctrl) {
    ctrl = false;
    std::string n = name;
    for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (n.rfind("ctrl+", 0) == 0) {
        ctrl = true;
        n = n.substr(5);
    }
    for (const auto& [k, code] : namedKeys())
        if (k == n) return code;
    if (n.size() == 1 && ((n[0] >= 'a' && n[0] <= 'z') || (n[0] >= '0' && n[0] <= '9'))) return n[0];
    return -1;
}

// Succeeds only when the whole string is consumed, so "12x" and an empty string both fail.
template <class T>
bool number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

HeadlessLoop::HeadlessLoop()
    : clock_(0), storeDir_(makeTempDir()), stores_(std::make_unique<SqliteStores>(storeDir_)), saved_(env()) {
    Env& e = env();
    e.clock = &clock_;
    e.stage = &stage_;
    e.app = &app_;
    e.clipboard = &clipboard_;
    e.browser = &browser_;
    e.sound = &sound_;
    e.http = &http_;
    e.stores = stores_.get();
}

HeadlessLoop::~HeadlessLoop() {
    // The environment is restored first so that it no longer points at the stores about to be
    // destroyed, and the stores go before the directory that holds their files.
    env() = saved_;
    stores_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!storeDir_.empty()) std::filesystem::remove_all(storeDir_, ec);
}

void HeadlessLoop::frame() {
    int64_t n = frameNo_ + 1;
    auto range = script_.equal_range(n);
    std::vector<std::function<void()>> due;
    // The due events are moved out and erased before any runs, so an event may itself call at
    // without disturbing this walk. One it adds for frame n is not picked up by this pass.
    for (auto it = range.first; it != range.second; ++it) due.push_back(std::move(it->second));
    script_.erase(range.first, range.second);
    for (auto& f : due) f();
    stepFrame(stage_);
    // Time moves only after the step, so events and stage in the first frame still see the clock
    // at 0.
    clock_.advance(FRAME_MS);
    frameNo_ = n;
}

void HeadlessLoop::at(int64_t frameNo, std::function<void()> f) {
    script_.emplace(frameNo, std::move(f));
}

void HeadlessLoop::key(int code, bool down, bool ctrl) {
    KeyEvent e;
    e.code = code;
    e.down = down;
    e.ctrl = ctrl;
    deliverKey(e);
}

// Phase 0 is down, 1 is move and anything else is up. fingers_ turns the raw id into the stage's
// touch id, and a negative result drops the event.
void HeadlessLoop::touch(int phase, int64_t rawId, double sx, double sy) {
    if (phase == 0) {
        int id = fingers_.down(rawId);
        if (id >= 0) stage_.touchBegin(id, sx, sy);
    } else if (phase == 1) {
        int id = fingers_.find(rawId);
        if (id >= 0) stage_.touchMove(id, sx, sy);
    } else {
        int id = fingers_.up(rawId);
        if (id >= 0) stage_.touchEnd(id, sx, sy);
    }
}

void HeadlessLoop::deactivate() {
    // Held touches are ended before the app hears of the deactivation.
    fingers_.liftAll(stage_);
    app_.deactivate();
}

void HeadlessLoop::quit() {
    app_.exiting();
    app_.exit();
}

// Stops at the first bad line, with its number in error. Events from earlier lines stay queued.
bool HeadlessLoop::loadScript(std::istream& in, std::string& error) {
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    for (;;) {
        ++lineNo;
        LineRead got = readBoundedLine(in, line, MAX_SCRIPT_LINE);
        if (got == LineRead::TOO_LONG)
            return fail("longer than " + std::to_string(MAX_SCRIPT_LINE) + " bytes");
        // A folder or a failing device: an error, never a short script.
        if (in.bad()) return fail("cannot be read");
        if (got == LineRead::END) break;
        // A # opens a comment only as the first non-blank character, so "3 text a#b" keeps its #.
        if (size_t hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash)
            continue;
        std::istringstream ls(line);
        std::string frameText, cmd;
        if (!(ls >> frameText)) continue;
        int64_t fr = 0;
        if (!number(frameText, fr) || fr < 1) return fail("the frame must be a whole number from 1");
        if (!(ls >> cmd)) return fail("no event");
        // The text after the event name and one blank, as it stands.
        auto rest = [&]() {
            std::string r;
            std::getline(ls, r);
            if (!r.empty() && r[0] == ' ') r.erase(0, 1);
            return r;
        };
        if (cmd == "key") {
            std::string dir, name;
            ls >> dir >> name;
            bool ctrl;
            int code = keyCode(name, ctrl);
            if ((dir != "down" && dir != "up") || code < 0) return fail("key down|up NAME");
            bool down = dir == "down";
            // The closures copy their values because they run in a later frame, when these locals
            // are gone.
            at(fr, [this, code, down, ctrl] { key(code, down, ctrl); });
        } else if (cmd == "touch" || cmd == "mouse") {
            std::string dir, a, b, c;
            ls >> dir;
            // A mouse line has no ID word and keeps this id, as in "5 mouse down 10 20".
            int64_t raw = MOUSE_FINGER;
            if (cmd == "touch") {
                ls >> a;
                if (!number(a, raw) || raw < 0) return fail("touch down|move|up ID X Y");
            }
            // Missing words leave b or c empty, which number then refuses.
            ls >> b >> c;
            double x = 0, y = 0;
            int phase = dir == "down" ? 0 : dir == "move" ? 1 : dir == "up" ? 2 : -1;
            if (phase < 0 || !number(b, x) || !number(c, y)) return fail(cmd + " down|move|up ... X Y");
            at(fr, [this, phase, raw, x, y] { touch(phase, raw, x, y); });
        } else if (cmd == "text") {
            std::string t = rest();
            at(fr, [this, t] { stage_.dispatchText(t); });
        } else if (cmd == "edit") {
            std::string t = rest();
            at(fr, [this, t] { stage_.dispatchEditing(t); });
        } else if (cmd == "clipboard") {
            std::string t = rest();
            at(fr, [this, t] { clipboard_.setText(t); });
        } else if (cmd == "activate") {
            at(fr, [this] { app_.activate(); });
        } else if (cmd == "deactivate") {
            at(fr, [this] { deactivate(); });
        } else if (cmd == "invoke") {
            std::vector<std::string> args;
            for (std::string a; ls >> a;) args.push_back(a);
            at(fr, [this, args] { app_.invoke(args); });
        } else if (cmd == "quit") {
            at(fr, [this] { quit(); });
        } else {
            return fail("unknown event " + cmd);
        }
    }
    return true;
}

std::string HeadlessLoop::keyNames() {
    std::string s;
    // Each name brings its own trailing separator, so the fixed ending joins on directly.
    for (const auto& [k, code] : namedKeys()) s += k + ", ";
    return s + "a-z, 0-9";
}

Bitmap HeadlessLoop::renderStage() {
    // Starts from opaque black, so whatever the tree leaves undrawn comes out black.
    Bitmap out(stage_.stageWidth(), stage_.stageHeight(), 0xFF000000u);
    renderTree(stage_, out);
    return out;
}

bool HeadlessLoop::writeScreenPng(const std::string& path) {
    return writeNamedViewPng(stage_, "gamen", path);
}

bool HeadlessLoop::writeStagePng(const std::string& path) {
    return writePng(renderStage(), path);
}

}  // namespace plat
