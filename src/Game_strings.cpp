// String tables, the language in use.
#include <fstream>
#include <sstream>

#include "Game.h"
#include "GameError.h"
#include "Locale.h"
#include "Main.h"
#include "StringXml.h"

namespace orv {
namespace {

// White space at either end of a text is not part of it.
std::string trimXml(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// Empty fields are kept: "a,,b" gives three items, and an empty text gives one empty item, so the
// result is never an empty list.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        if (at == std::string::npos) {
            out.push_back(s.substr(from));
            return out;
        }
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
}

// The order is fixed: Main::lang is a 1-based index into this list.
constexpr const char* LANGS[] = {"en", "ja", "zh", "zht", "es", "id"};

}  // namespace

// The new table is built completely before it replaces the old one, so a malformed document throws
// and leaves the current strings in use.
void Game::setString(std::string_view xml) {
    plat::StringXml doc = plat::readStringXml(xml);
    if (!doc.ok()) throw GameError("malformed string table: " + doc.error);
    auto table = std::make_shared<StrTable>();
    table->reserve(doc.entries.size());
    // Each key is meant to occur once; a doubled key keeps its first text.
    for (auto& [name, text] : doc.entries) table->emplace(name, trimXml(text));
    xmlStrings = std::move(table);
}

void Game::loadString(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GameError("string table not found: " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw GameError("string table unreadable: " + path);
    setString(ss.str());
}

// Falls back to the key itself, silently when no table is loaded and with a trace line when the
// text is missing or empty.
std::string Game::getString(const std::string& key, const std::vector<StrArg>& args) {
    if (!xmlStrings) return key;
    std::string text;
    if (auto it = xmlStrings->find(key); it != xmlStrings->end()) text = it->second;
    if (!text.empty()) {
        // Since trimXml strips the ends, a text marks a wanted space there with an underscore:
        // "_OK_" becomes " OK ". Underscores further in stay.
        if (text.front() == '_') text.front() = ' ';
        if (text.back() == '_') text.back() = ' ';
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string ph = "%" + std::to_string(i + 1) + "$s";
        // The first argument fills "%1$s", the second "%2$s". Only the first occurrence is
        // replaced, and an argument without a placeholder is dropped.
        size_t at = text.find(ph);
        if (at != std::string::npos) text.replace(at, ph.size(), args[i].s);
    }
    if (text.empty()) {
        Main::log("Game#getString key=" + key + " NG" + std::string(18, '!'));
        return key;
    }
    return text;
}

// With a table loaded, a missing key comes back from getString as the text to split, so the list
// then holds the key rather than being empty.
std::vector<std::string> Game::getStrAry0(const std::string& key) {
    if (!xmlStrings) return {};
    return split(getString(key), ',');
}

// Without a table the result is a made-up name, such as "menu2" for "menu" and 2; with one, an
// index outside the list gives nullopt.
std::optional<std::string> Game::getStrAry(const std::string& key, int ix) {
    if (!xmlStrings) return key + std::to_string(ix);
    std::vector<std::string> ary = getStrAry0(key);
    if (ix < 0 || static_cast<size_t>(ix) >= ary.size()) return std::nullopt;
    return ary[static_cast<size_t>(ix)];
}

// A Main::lang from 1 to 6 wins, so 3 gives "zh". Otherwise langStart decides, or the system
// language if that is empty.
std::string Game::getLang() {
    if (Main::lang >= 1 && Main::lang <= 6) return LANGS[Main::lang - 1];
    std::string code = langStart.empty() ? plat::systemLanguage() : langStart;
    // These codes must be handled before the cut to two letters, which would turn "zh-TW" into
    // "zh" and "in-ID" into "in", a code not in the list.
    if (code == "in-ID")
        code = "id";
    else if (code == "zh-TW" || code == "zh-HK")
        code = "zht";
    else if (code.size() > 2)
        code = code.substr(0, 2);
    for (const char* l : LANGS)
        if (code == l) return code;
    return "en";
}

}  // namespace orv
