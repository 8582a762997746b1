#pragma once
// What the game server answered: URL-encoded variables, `ret` below 0 on failure and `msg` the
// text shown to the player. The reply is checked whole before anything reads it; a failed transfer
// or a reply that does not check out is a failure with the string table's "netfail" text.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/HttpClient.h"

namespace orv {

class NetReply {
public:
    enum Kind { OK, NG, FAIL };
    // Pairs a reply may hold: every flow's largest legal reply fits MAX_VARS (a list page of nine
    // rows has 139), except the download of a dungeon at the editor's limits: 20 roster monsters of
    // 9 pairs, 10 floors of 9, 100 boxes of 2 and 9 more, 480 in all.
    static constexpr size_t MAX_VARS = 256;
    static constexpr size_t MAX_VARS_DUNG_GET = 512;
    static constexpr size_t MAX_KEY = 32;
    static constexpr const char* KEY_FAIL = "netfail";

    static NetReply read(const plat::HttpReply& r);
    // The variables of a reply; none when it is malformed: a bad escape, an empty, long or repeated
    // name, a name outside [A-Za-z0-9_], a value that is not UTF-8 or holds a NUL, too many.
    static std::optional<std::map<std::string, std::string>> parseVars(std::string_view text);
    // The request frame's reading of a reply body: as parseVars, but a name may end in an index in
    // brackets ("job[0]") and a value may hold control characters, which whoever shows it removes
    // (cleanText). A line end after the last pair is dropped. At most maxVars pairs.
    static std::optional<std::map<std::string, std::string>> parseForm(std::string_view text,
                                                                       size_t maxVars = MAX_VARS);
    // A server text as shown: without backslashes and control characters, cut to max UTF-16 units.
    static std::string cleanText(std::string_view s, size_t max);
    // A server text as shown: without the backslashes that would start message markup.
    static std::string plainText(std::string_view s);

    // ---- Reading the variables of a reply -----------------------------------------------------
    using Vars = std::map<std::string, std::string>;
    // A whole decimal number ("5", "-3"); none for " 5", "1e3", "", "5x" or out of int range.
    static std::optional<int> toInt(std::string_view s);
    // The parts of s between the separators ("" gives one empty part).
    static std::vector<std::string_view> split(std::string_view s, char sep);
    // The value of key, "" when absent.
    static const std::string& varOf(const Vars& vars, const std::string& key);
    // The value of key as a whole number; none when absent or not one.
    static std::optional<int> numOf(const Vars& vars, const std::string& key);
    // The reply's msg as shown, cut to max characters ("" when absent).
    static std::string msgOf(const Vars& vars, size_t max);

    Kind kind = FAIL;
    // The server's number; -1 for a failure.
    int ret = -1;
    // The text to show: the server's without markup, or the failure text.
    std::string msg;
    std::map<std::string, std::string> vars;

    bool isOk() const { return kind == OK; }
    std::optional<std::string> get(const std::string& key) const;
};

}  // namespace orv
