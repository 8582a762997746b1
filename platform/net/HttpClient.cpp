/*
 * Checks addresses and converts form text for the HTTP client, with no state and no network
 * access. isAllowedUrl takes an address apart by hand, scheme first, then host and port, and
 * isServerBase builds on it. formQuery joins pairs encoded by formEncode, and formDecode reverses
 * the encoding of a single text.
 */
#include "net/HttpClient.h"

#include <sys/utsname.h>

#include <charconv>

namespace plat {
namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isLoopback(std::string_view host) {
    return host == "127.0.0.1" || host == "[::1]" || sameNoCase(host, "localhost");
}

}  // namespace

bool isAllowedUrl(std::string_view url) {
    bool plain = false;
    std::string_view rest;
    if (url.substr(0, 8) == "https://") {
        rest = url.substr(8);
    } else if (url.substr(0, 7) == "http://") {
        rest = url.substr(7);
        plain = true;
    } else {
        return false;
    }
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '#' || c == '?' || c == '\\') return false;
    }
    std::string_view authority = rest.substr(0, rest.find('/'));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority, port;
    if (authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        // The brackets stay part of the host, as isLoopback expects them in "[::1]".
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (host.empty() || host == "[]") return false;
    if (!port.empty()) {
        // The port text includes its colon, so 6 characters allow five digits. The parse must
        // reach the end, which refuses ":80a" and the second colon of "a:1:2".
        if (port.front() != ':' || port.size() < 2 || port.size() > 6) return false;
        unsigned n = 0;
        auto [p, ec] = std::from_chars(port.data() + 1, port.data() + port.size(), n);
        if (ec != std::errc() || p != port.data() + port.size() || n == 0 || n > 65535) return false;
    }
    return !plain || isLoopback(host);
}

bool isServerBase(std::string_view url) {
    // back() needs a non-empty text, which the isAllowedUrl test before it ensures.
    return isAllowedUrl(url) && url.back() == '/' &&
           url.find('/', url.find("//") + 2) != std::string_view::npos;
}

std::string formEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, because a negative char would index outside hex. The byte 0xC3 becomes "%C3",
        // and a blank becomes "%20", not "+".
        auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        }
    }
    return out;
}

std::optional<std::string> formDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: in "%41" i + 2 is 2 and the size 3, giving 4 *
            // 16 + 1 = 65, "A"; "%4" yields none.
            if (i + 2 >= s.size() || hexDigit(s[i + 1]) < 0 || hexDigit(s[i + 2]) < 0) return std::nullopt;
            out.push_back(static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string formQuery(const std::vector<std::pair<std::string, std::string>>& query) {
    std::string out;
    for (const auto& [k, v] : query) {
        // Each pair adds at least "=", so out is empty only before the first one, even when keys
        // and values are empty.
        if (!out.empty()) out.push_back('&');
        out += formEncode(k);
        out.push_back('=');
        out += formEncode(v);
    }
    return out;
}

std::string runtimeVersion() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace plat
