/*
 * Turns the text of a server reply into a map of decoded variables and offers small readers for
 * the values in it. read() trims line ends, parses strictly through parseVars and then requires a
 * whole-number ret; parseForm is the looser entry to the same parse(). Parsing is all or nothing:
 * one bad pair discards the whole map. The readers work on a finished map and answer a missing
 * value with an empty string or an empty optional.
 */
#include "NetReply.h"

#include <charconv>

#include "Game.h"
#include "U16.h"

namespace orv {
namespace {

// Well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF), without NUL unless
// allowed.
bool isText(std::string_view s, bool nul = false) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0 && !nul) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // n is the number of continuation bytes the lead byte announces. A stray continuation byte
        // (0x80-0xBF) gives 0 and is refused, as is a sequence that runs past the end.
        size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (n == 0 || c > 0xF4 || i + n >= s.size()) return false;
        // Keeps the lead byte's payload bits; each following byte then adds six more: E3 81 82
        // goes 0x3, 0xC1, 0x3042.
        uint32_t cp = c & (0x3F >> n);
        for (size_t k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest value that needs n continuation bytes, so C0 80, an overlong NUL, fails
        // even when nul is true.
        static constexpr uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

bool isWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A word, or with `indexed` also a word followed by digits in brackets.
bool isName(std::string_view k, bool indexed) {
    // The length limit counts the brackets and digits too.
    if (k.empty() || k.size() > NetReply::MAX_KEY) return false;
    size_t open = indexed ? k.find('[') : std::string_view::npos;
    std::string_view word = k.substr(0, open);
    if (word.empty()) return false;
    for (char c : word)
        if (!isWord(c)) return false;
    if (open == std::string_view::npos) return true;
    std::string_view ix = k.substr(open + 1);
    // At least one digit and the closing bracket must follow: "job[0]" leaves "0]", while "job[]"
    // leaves only "]" and is refused.
    if (ix.size() < 2 || ix.back() != ']') return false;
    ix.remove_suffix(1);
    for (char c : ix)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::map<std::string, std::string>> parse(std::string_view text, bool form, size_t maxVars) {
    std::map<std::string, std::string> vars;
    size_t at = 0;
    // The last part sets at to size + 1, which ends the loop. Empty text passes once with an empty
    // part and so gives an empty map, not nullopt.
    while (at <= text.size()) {
        size_t end = text.find('&', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(at, end - at);
        at = end + 1;
        // A trailing "&" is harmless.
        if (part.empty()) continue;
        size_t eq = part.find('=');
        // Splitting comes before decoding, so an escaped "&" or "=" cannot split a pair. A part
        // without "=" is a name with an empty value.
        auto k = plat::formDecode(part.substr(0, eq));
        auto v = plat::formDecode(eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1));
        if (!k || !v || !isName(*k, form) || !isText(*v, form) || vars.size() >= maxVars) return std::nullopt;
        // emplace does not overwrite: a repeated name fails the whole text.
        if (!vars.emplace(std::move(*k), std::move(*v)).second) return std::nullopt;
    }
    return vars;
}

}  // namespace

std::optional<std::map<std::string, std::string>> NetReply::parseVars(std::string_view text) {
    return parse(text, false, MAX_VARS);
}

// Line ends go first because parse() accepts control characters in form mode and would leave them
// in the last value.
std::optional<std::map<std::string, std::string>> NetReply::parseForm(std::string_view text, size_t maxVars) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return parse(text, true, maxVars);
}

std::string NetReply::cleanText(std::string_view s, size_t max) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // As unsigned, UTF-8 bytes from 0x80 up pass the test below; as a negative char they would
        // fall under 0x20.
        auto u = static_cast<unsigned char>(c);
        if (c != '\\' && u >= 0x20 && u != 0x7F) out.push_back(c);
    }
    // Cut last, so the removed characters do not count toward max.
    return u16::cut(out, max);
}

std::string NetReply::plainText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\\') out.push_back(c);
    return out;
}

NetReply NetReply::read(const plat::HttpReply& r) {
    // Starts as FAIL with ret -1, and each early return below leaves it so.
    NetReply out;
    out.msg = Game::getString(KEY_FAIL);
    if (!r.ok()) return out;
    std::string_view body(reinterpret_cast<const char*>(r.body.data()), r.body.size());
    // Server scripts often end their output with a line end.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    auto vars = parseVars(body);
    if (!vars) return out;
    auto ret = vars->find("ret");
    if (ret == vars->end()) return out;
    const auto n = toInt(ret->second);
    if (!n) return out;
    out.ret = *n;
    out.kind = *n < 0 ? NG : OK;
    out.vars = std::move(*vars);
    // A reply with a negative ret keeps the failure text unless msg holds something, while an OK
    // reply without msg shows nothing.
    if (auto m = out.vars.find("msg"); m != out.vars.end() && !m->second.empty())
        out.msg = plainText(m->second);
    else if (out.kind == OK)
        out.msg.clear();
    return out;
}

std::optional<int> NetReply::toInt(std::string_view s) {
    int n = 0;
    // from_chars skips no spaces and takes no "+", so "+5" is refused as well.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return n;
}

// The parts are views into s, so its characters must outlive them. "a,,b" gives "a", "" and "b".
std::vector<std::string_view> NetReply::split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t at = 0;
    for (;;) {
        size_t end = s.find(sep, at);
        out.push_back(s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return out;
        at = end + 1;
    }
}

const std::string& NetReply::varOf(const Vars& vars, const std::string& key) {
    // Static, so the returned reference stays valid when the key is absent.
    static const std::string none;
    auto it = vars.find(key);
    return it == vars.end() ? none : it->second;
}

std::optional<int> NetReply::numOf(const Vars& vars, const std::string& key) {
    auto it = vars.find(key);
    return it == vars.end() ? std::nullopt : toInt(it->second);
}

std::string NetReply::msgOf(const Vars& vars, size_t max) {
    return cleanText(varOf(vars, "msg"), max);
}

// Unlike varOf, this tells an absent key from one with an empty value.
std::optional<std::string> NetReply::get(const std::string& key) const {
    auto it = vars.find(key);
    if (it == vars.end()) return std::nullopt;
    return it->second;
}

}  // namespace orv
