// orvel: starts the game in a window, or headless with a virtual clock and scripted input.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AppHost.h"
#include "AssetRoot.h"
#include "BuildSettings.h"
#include "Env.h"
#include "Main.h"
#include "Png.h"
#include "Text.h"
#include "headless/HeadlessLoop.h"
#include "net/ServerBase.h"
#ifdef ORV_HAVE_SDL
#include "sdl/SdlPlatform.h"
#include "sdl/SdlServices.h"
#endif

namespace {

// Reads the command line into one options record, sets the asset root and server address that the
// run relies on, then plays the game in a window or headless. Both kinds of run set up the
// platform, hand over the launch arguments, and only then create the game host. After each frame
// they write the pictures due for it, and at the end they report pictures whose frame was never
// reached. The exit code is 0 for success, 1 for a failed run or picture, and 2 for a bad command
// line or input script.
void usage() {
    std::puts(
        "usage: orvel [options] [ARGUMENT]\n"
        "  --help               show this help\n"
        "  --headless           run without a window (virtual clock, 25 ms a frame)\n"
        "  --frames N           stop after N frames (headless default: 200)\n"
        "  --shot FRAME:FILE    write the game view as PNG after that frame (repeatable)\n"
        "  --shot-stage FRAME:FILE\n"
        "                       write the whole stage (view, pad, soft keys) as PNG after that frame\n"
        "                       (repeatable); a shot of a frame after the run has ended is an error\n"
        "  --input FILE         scripted input for a headless run, one event a line:\n"
        "                       FRAME key down|up NAME, FRAME touch down|move|up ID X Y,\n"
        "                       FRAME mouse down|move|up X Y, FRAME text TEXT, FRAME edit TEXT,\n"
        "                       FRAME clipboard TEXT, FRAME activate|deactivate|quit,\n"
        "                       FRAME invoke ARG...");
    // The key names, wrapped to the help's width.
    std::string line = "                       key NAME, in any case, \"ctrl+\" in front for Ctrl:";
    const std::string names = plat::HeadlessLoop::keyNames();
    for (size_t at = 0; at < names.size();) {
        size_t end = names.find(' ', at);
        std::string word = names.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The last name has no space after it. Adding 1 to npos would wrap round to 0 and start
        // the list again, so the end is set by hand.
        at = end == std::string::npos ? names.size() : end + 1;
        if (line.size() + 1 + word.size() > 99) {
            std::puts(line.c_str());
            // One space short of the help column, because each word brings its own leading space.
            line = "                      ";
        }
        line += " " + word;
    }
    // The loop prints a line only when the next word overflows it, so the last one is still
    // waiting here.
    std::puts(line.c_str());
    std::puts("  ARGUMENT             the launch argument (an invite link)");
    std::puts(
        "The game server's address is ORVEL_URL_CURRENT, else URL_CURRENT=... in\n"
        "$XDG_CONFIG_HOME/orvel/settings (~/.config/orvel/settings), else the build's; https only\n"
        "(plain http to a loopback host), ending in /.");
}

// The parse must consume the whole string, so "12x" fails, as do an empty string and an
// overflowing number. "-5" parses and is refused afterwards, with out already overwritten, so
// callers must not use out after false.
bool wholeNumber(const char* s, long& out) {
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == 0 && out >= 0;
}

struct Options {
    bool headless = false;
    // -1 means not given, which differs from an explicit 0; the headless run turns it into 200.
    long frames = -1;
    struct Shot {
        std::string file;
        bool stage;  // the whole stage, not only the game view
    };
    // Ordered by frame with duplicates allowed: one frame can have several pictures, and those
    // beyond the last frame form one range at the end.
    std::multimap<long, Shot> shots;
    std::string input;
    std::vector<std::string> args;
};

// 0 to run, else the exit code.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as an option. Null when the option came last.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (!std::strcmp(a, "--help")) {
            usage();
            // Negative rather than 0, since 0 means run; main turns it into exit code 0.
            return -1;
        } else if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--frames")) {
            const char* v = value();
            if (!v || !wholeNumber(v, o.frames)) {
                std::fprintf(stderr, "orvel: --frames needs a whole number\n");
                return 2;
            }
        } else if (!std::strcmp(a, "--shot") || !std::strcmp(a, "--shot-stage")) {
            const char* v = value();
            const char* colon = v ? std::strchr(v, ':') : nullptr;
            long fr = 0;
            // The first colon splits the value, so "12:a:b.png" is frame 12 and file "a:b.png".
            // The number is copied out because wholeNumber needs a terminated string.
            if (!colon || colon[1] == 0 || !wholeNumber(std::string(v, colon).c_str(), fr) || fr < 1) {
                std::fprintf(stderr, "orvel: %s needs FRAME:FILE.png with a frame from 1\n", a);
                return 2;
            }
            // Index 6 is the terminator in "--shot" and the second dash group in "--shot-stage",
            // which tells the two apart.
            o.shots.emplace(fr, Options::Shot{colon + 1, a[6] == '-'});
        } else if (!std::strcmp(a, "--input")) {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "orvel: --input needs a file\n");
                return 2;
            }
            o.input = v;
        } else if (a[0] == '-' && a[1] == '-') {
            std::fprintf(stderr, "orvel: unknown option %s\n", a);
            usage();
            return 2;
        } else {
            // Words with a single leading dash land here too, as only two dashes mark an option.
            o.args.push_back(a);
        }
    }
    // Checked after the loop so that --input may stand before --headless.
    if (!o.input.empty() && !o.headless) {
        std::fprintf(stderr, "orvel: --input works only with --headless\n");
        return 2;
    }
    return 0;
}

// Writes the shots due after frame n; false when one could not be written. write(file, stage).
template <class WriteFn>
bool shoot(const Options& o, long n, WriteFn write) {
    bool ok = true;
    auto range = o.shots.equal_range(n);
    for (auto it = range.first; it != range.second; ++it) {
        if (!write(it->second.file, it->second.stage)) {
            std::fprintf(stderr, "orvel: frame %ld: could not write %s (no game screen yet, or the file)\n",
                         n, it->second.file.c_str());
            // A failure is remembered but does not stop the other pictures of this frame.
            ok = false;
        }
    }
    return ok;
}

// Shots asked for frames that never ran: the run ended first.
bool noLateShots(const Options& o, long last) {
    bool ok = true;
    // Starts strictly after the last frame: with last 200, a shot at 200 is skipped and one at 250
    // is reported.
    for (auto it = o.shots.upper_bound(last); it != o.shots.end(); ++it) {
        std::fprintf(stderr, "orvel: no shot %s: frame %ld never ran (the run ended after frame %ld)\n",
                     it->second.file.c_str(), it->first, last);
        ok = false;
    }
    return ok;
}

int runHeadless(const Options& o) {
    plat::HeadlessLoop loop;
    if (!o.input.empty()) {
        std::ifstream in(o.input);
        std::string err;
        if (!in) {
            std::fprintf(stderr, "orvel: cannot read %s\n", o.input.c_str());
            return 2;
        }
        if (!loop.loadScript(in, err)) {
            std::fprintf(stderr, "orvel: %s: %s\n", o.input.c_str(), err.c_str());
            return 2;
        }
    }
    loop.app().setLaunchArgs(o.args);
#ifdef ORV_HAVE_SDL
    plat::sdl::SdlServices media({});
#endif
    // Declared last, so it is destroyed first, while the loop is still alive.
    orv::AppHost host;
    long frames = o.frames < 0 ? 200 : o.frames;
    bool ok = true;
    while (loop.frameNo() < frames && !loop.app().exitRequested()) {
        loop.frame();
        // The call stands left of && so that pictures are still written after an earlier failure;
        // with ok first, they would be skipped.
        ok = shoot(o, static_cast<long>(loop.frameNo()),
                   [&](const std::string& f, bool stage) {
                       return stage ? loop.writeStagePng(f) : loop.writeScreenPng(f);
                   }) &&
             ok;
    }
    ok = noLateShots(o, static_cast<long>(loop.frameNo())) && ok;
    return ok ? 0 : 1;
}

int runWindow(const Options& o) {
#ifdef ORV_HAVE_SDL
    plat::SdlPlatform sdl;
    std::string why;
    if (!sdl.open(why)) {
        std::fprintf(stderr, "orvel: cannot open a window (%s); use --headless to run without a display\n",
                     why.c_str());
        return 1;
    }
    sdl.app().setLaunchArgs(o.args);
    plat::sdl::SdlServices media({.sound = true, .userStores = true});
    orv::AppHost host;
    bool ok = true;
    // The frame limit goes in as parsed, -1 included; the default of 200 belongs to the headless
    // run only.
    sdl.run(o.frames, [&](int64_t n) {
        ok = shoot(o, static_cast<long>(n),
                   [&](const std::string& f, bool stage) {
                       if (!stage) return plat::writeNamedViewPng(sdl.stage(), "gamen", f);
                       // The whole stage has to be drawn into a bitmap of its own, filled first so
                       // that untouched pixels have a defined value.
                       plat::Bitmap all(sdl.stage().stageWidth(), sdl.stage().stageHeight(), 0xFF000000u);
                       plat::renderTree(sdl.stage(), all);
                       return plat::writePng(all, f);
                   }) &&
             ok;
    });
    ok = noLateShots(o, static_cast<long>(sdl.frameNo())) && ok;
    return ok ? 0 : 1;
#else
    (void)o;
    std::fprintf(stderr, "orvel: built without a window; use --headless to run without a display\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    int rc = parse(argc, argv, o);
    if (rc != 0) return rc < 0 ? 0 : rc;
    // The game's own files: the sample game the build wrote.
    plat::AssetRoot assets(ORV_ASSET_ROOT);
    // The environment keeps a bare pointer, so assets is declared outside the try block and
    // outlives either run.
    plat::env().assets = &assets;
    std::string warning;
    orv::Main::URL_CURRENT = plat::serverBase(orv::build::URL_CURRENT, &warning);
    // A warning about the address is only printed; the run goes on with the address that was
    // returned.
    if (!warning.empty()) std::fprintf(stderr, "orvel: %s\n", warning.c_str());
    try {
        return o.headless ? runHeadless(o) : runWindow(o);
    } catch (const plat::FontError& e) {
        std::fprintf(stderr, "orvel: %s\n", e.what());
        return 1;
    }
}
