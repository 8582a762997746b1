/*
 * Chooses the server's base address for a run from the environment, the settings file or the
 * caller's fallback, in that order. serverBase asks readSetting for the file's value only when the
 * environment gave no usable one, and each candidate has to pass isServerBase. Nothing is cached,
 * so each call looks at the sources again.
 */
#include "net/ServerBase.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <system_error>

#include "LineReader.h"
#include "net/HttpClient.h"

namespace plat {
namespace {

// Returns a view into the caller's text, valid only as long as that text. The "\r" is dropped at
// the end for files with CRLF line ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::filesystem::path settingsFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "orvel" / "settings";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "orvel" / "settings";
}

std::optional<std::string> readSetting(const std::filesystem::path& file, std::string_view key) {
    // A settings file is a few short lines in a regular file: a device, a pipe or a huge file is
    // none, and is never opened.
    std::error_code ec;
    // With ec a missing file gives false instead of an exception.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > MAX_SETTINGS_FILE) return std::nullopt;
    std::ifstream in(file);
    std::string line;
    for (;;) {
        LineRead got = readBoundedLine(in, line, MAX_SETTING_LINE);
        if (got == LineRead::END) break;
        if (got == LineRead::TOO_LONG) {
            // A longer line is no setting: its rest is skipped.
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            continue;
        }
        std::string_view l = trim(line);
        if (l.empty() || l.front() == '#') continue;
        size_t eq = l.find('=');
        if (eq == std::string_view::npos || trim(l.substr(0, eq)) != key) continue;
        // Copied because the view points into line, which ends with this function. The first
        // matching line wins, only the first "=" splits it ("A=b=c" gives "b=c"), and "A=" gives
        // an empty text, not none.
        return std::string(trim(l.substr(eq + 1)));
    }
    return std::nullopt;
}

std::string serverBase(const std::string& fallback, std::string* warning) {
    auto refuse = [&](const std::string& from, const std::string& v) {
        if (warning)
            *warning =
                from + " is not an https address ending in / (plain http only to a loopback host): " + v;
    };
    // An empty variable counts as unset and causes no warning.
    if (const char* v = std::getenv("ORVEL_URL_CURRENT"); v && *v) {
        if (isServerBase(v)) return v;
        refuse("ORVEL_URL_CURRENT", v);
    }
    std::filesystem::path f = settingsFile();
    if (auto v = readSetting(f, "URL_CURRENT")) {
        if (isServerBase(*v)) return *v;
        refuse(f.string() + " URL_CURRENT", *v);
    }
    return fallback;
}

}  // namespace plat
