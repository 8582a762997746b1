// Game values and flags, and the timed drop-rate bonus kept in values 42-44.
#include "Clock.h"
#include "Env.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"

namespace orv {

namespace {

constexpr int VAL_DROP_MIN = 42, VAL_DROP_ZAN = 43, VAL_DROP_PER = 44;
constexpr int FLG_DROP_OFFER = 136;

// False (with a trace line) for a negative number; GameError from the limit on, which is the
// largest count a load reads back.
bool okNo(int no, const char* what, bool write) {
    if (no >= Main::MAX_NO_VAL_FLG)
        throw GameError(std::string(what) + " number out of range: " + std::to_string(no));
    if (no >= 0) return true;
    if (write) Main::log(std::string("<Main#set") + what + "> NG no=" + std::to_string(no));
    return false;
}

int64_t wallMs() {
    const plat::Clock* c = plat::env().clock;
    return c ? c->nowMs() : 0;
}

int64_t monoMs() {
    const plat::Clock* c = plat::env().clock;
    return c ? c->monoMs() : 0;
}

}  // namespace

int Main::getVal(int no) {
    if (!okNo(no, "Val", false)) return 0;
    return static_cast<size_t>(no) < vals.size() ? vals[static_cast<size_t>(no)] : 0;
}

void Main::setVal(int no, int val) {
    if (!okNo(no, "Val", true)) return;
    if (static_cast<size_t>(no) >= vals.size()) vals.resize(static_cast<size_t>(no) + 1, 0);
    vals[static_cast<size_t>(no)] = val;
}

int Main::getSuuClr() {
    return getVal(37);
}

bool Main::getFlg(int no) {
    if (!okNo(no, "Flg", false)) return false;
    return static_cast<size_t>(no) < flgs.size() && flgs[static_cast<size_t>(no)];
}

void Main::setFlg(int no, bool val) {
    if (!okNo(no, "Flg", true)) return;
    auto put = [](int n, bool v) {
        if (static_cast<size_t>(n) >= flgs.size()) flgs.resize(static_cast<size_t>(n) + 1, false);
        flgs[static_cast<size_t>(n)] = v;
    };
    put(no, val);
    if (!val) return;
    if (no == 72) {
        put(650, true);
        put(667, false);
    } else if (no == 119) {
        put(659, true);
        put(669, false);
    }
}

void Main::initVals() {
    vals.assign(SUU_VAL, 0);
    for (int i = 0; i < 10; ++i) vals[static_cast<size_t>(128 + i)] = i;
}

void Main::initFlgs() {
    flgs.assign(SUU_FLG, false);
}

// ---- Drop-rate bonus -------------------------------------------------------------------------

void Main::startDropUp(int zan, int upPer) {
    setVal(VAL_DROP_MIN, static_cast<int>(wallMs() / 60000));
    setVal(VAL_DROP_ZAN, num::add(getVal(VAL_DROP_ZAN), zan));
    setVal(VAL_DROP_PER, upPer);
    startDropUpPlay();
}

void Main::startDropUpPlay() {
    tmStartDropUp = monoMs();
}

int Main::getDropUpZan() {
    const int zan = getVal(VAL_DROP_ZAN);
    if (zan == 0) return 0;
    // Whole seconds, floored; only they are taken off, so the fraction counts at the next reading.
    const int64_t d = monoMs() - tmStartDropUp;
    const int64_t elapsed = d >= 0 ? d / 1000 : -((-d + 999) / 1000);
    const int64_t rest = zan - elapsed;
    if (rest <= 0) {
        setVal(VAL_DROP_ZAN, 0);
        setVal(VAL_DROP_PER, 0);
        return -1;
    }
    setVal(VAL_DROP_ZAN, static_cast<int>(rest));
    tmStartDropUp += elapsed * 1000;
    return static_cast<int>(rest);
}

int Main::getDropUpPer() {
    return getVal(VAL_DROP_PER);
}

bool Main::isStartDropUp() {
    if (!getFlg(FLG_DROP_OFFER)) return false;
    const double nowMin = static_cast<double>(wallMs()) / 60000.0;
    // Once the offer is opened, a bonus may be offered again once 480 minutes have passed since
    // the last one began; nothing else holds it back.
    return nowMin - getVal(VAL_DROP_MIN) > SERVICE_DROP_UP;
}

}  // namespace orv
