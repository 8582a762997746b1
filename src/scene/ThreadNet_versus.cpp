// The versus requests: start (with the party), win, end, and the class records.
#include "Game.h"
#include "Main.h"
#include "scene/ThreadNet.h"

namespace orv {
namespace {

// Start, win and end share this script; their requests differ in the tr2_ name.
constexpr const char* SV_START = "start.php";
constexpr const char* SV_GET = "get2.php";
constexpr int NO_VAL_RANK = 16;

}  // namespace

// The form holds the rank first, then the fields of each battle member.
void ThreadNet::taijinStart() {
    Form f{{"rank", std::to_string(Main::getVal(NO_VAL_RANK))}};
    setTaijinParty(f);
    send({{"taijinStart", "taijinStart2", "taijinStart3"},
          SV_START,
          "tr2_start",
          std::move(f),
          &ThreadNet::taijinStart3});
}

void ThreadNet::taijinStart3(const Vars& vars) {
    // Checked before the reply is accepted: a bad opponent is a failure that may be retried.
    stackTaijinAite(vars);
    accept();
    // Drops the kept class records, so the next taijinRec asks the server again instead of
    // returning at once.
    Main::clss.reset();
}

void ThreadNet::taijinWin() {
    send({{"taijinWin", "taijinWin2", "taijinWin3"}, SV_START, "tr2_win", {}, &ThreadNet::taijinWin3});
}

// A win's reply carries an opponent in the same form as a start's, and it too is read before
// accept.
void ThreadNet::taijinWin3(const Vars& vars) {
    stackTaijinAite(vars);
    accept();
}

void ThreadNet::taijinEnd() {
    send({{"taijinEnd", "taijinEnd2", "taijinEnd3"}, SV_START, "tr2_end", {}, &ThreadNet::taijinEnd3});
}

void ThreadNet::taijinEnd3(const Vars&) {
    accept();
}

// Sends nothing while records are kept; only taijinStart3 clears them here.
void ThreadNet::taijinRec() {
    if (Main::clss) return;
    std::string cls;
    for (int r : Main::RANKS) cls += (cls.empty() ? "" : ",") + std::to_string(r);
    send({{"taijinRec", "taijinRec2", "taijinRec3"},
          SV_GET,
          "tr2_get",
          {{"nm", Main::playerNm}, {"chr", std::to_string(Main::playerChr)}, {"clss", cls}},
          &ThreadNet::taijinRec3});
}

void ThreadNet::taijinRec3(const Vars& vars) {
    auto dt = vars.find("dt");
    auto rows = readClss(dt == vars.end() ? std::string_view{} : std::string_view(dt->second));
    accept();
    // Set whatever the rows hold, even if dt was missing, so taijinRec does not ask again until a
    // reset.
    Main::clss = std::move(rows);
}

// Rows are split at commas and fields at >, and the first field of a row is skipped: x>5>7 gives
// 5, 7 and eight zeros. A field that is no number counts as 0, and rows beyond the number of RANKS
// are dropped.
std::vector<std::array<int, 10>> ThreadNet::readClss(std::string_view dt) {
    std::vector<std::array<int, 10>> out;
    for (std::string_view row : NetReply::split(dt, ',')) {
        if (out.size() >= Main::RANKS.size()) break;
        auto fields = NetReply::split(row, '>');
        std::array<int, 10> rec{};
        for (size_t j = 0; j < rec.size() && j + 1 < fields.size(); ++j)
            rec[j] = NetReply::toInt(fields[j + 1]).value_or(0);
        out.push_back(rec);
    }
    return out;
}

}  // namespace orv
