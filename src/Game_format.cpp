// Text forms of numbers, dates and play time; text cuts; small helpers of the painters.
#include <cmath>

#include "Clock.h"
#include "Game.h"
#include "JGraphics.h"
#include "Label.h"
#include "Main.h"
#include "Num.h"
#include "U16.h"

namespace orv {
namespace {

// Pads 0 to 9 only: 5 gives "05", while 12 and negative values keep their plain form.
std::string two(int v) {
    return v >= 0 && v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

bool startsWith(const std::string& s, size_t at, std::string_view p) {
    return s.compare(at, p.size(), p) == 0;
}

}  // namespace

std::string Game::getMae0(int val, int keta) {
    std::string s = std::to_string(val);
    if (keta > static_cast<int>(s.size())) s.insert(0, static_cast<size_t>(keta) - s.size(), '0');
    return s;
}

std::string Game::getFmtDate(const plat::LocalDate& dt) {
    return std::to_string(dt.year) + "/" + two(dt.month) + "/" + two(dt.day) + " " + two(dt.hour) + ":" +
           two(dt.minute) + ":" + two(dt.second);
}

// val is in milliseconds and leftover seconds are dropped: 3725000 gives m = 62, h = 1 and r = 2.
// Below one hour the hours part is left out; NaN and infinity count as 0.
std::string Game::getFmtTime(double val) {
    if (!std::isfinite(val)) val = 0;
    const double m = std::floor(val / 60000);
    const double h = std::floor(m / 60);
    const double r = m - 60 * h;
    auto text = [](double v) { return std::to_string(static_cast<long long>(v)); };
    std::string s;
    if (h > 0) s = text(h) + getString("hours");
    return s + text(r) + getString("min");
}

std::string Game::getStrCut(const std::string& str, int keta) {
    // Without this a negative keta would become a huge size_t below and str would come back uncut.
    if (keta < 0) keta = 0;
    if (u16::length(str) > static_cast<size_t>(keta)) return u16::cut(str, static_cast<size_t>(keta));
    return str;
}

// Moves byte offsets a and b inward past any mix of the two spaces; a never passes b, so a string
// of spaces alone gives an empty result. The size checks keep the three-byte U+3000 from matching
// outside the remaining range.
std::string Game::getStrTrim(const std::string& str) {
    static constexpr std::string_view SP = " ", IDSP = "\xE3\x80\x80";  // U+0020, U+3000
    size_t a = 0, b = str.size();
    for (;;) {
        if (a < b && startsWith(str, a, SP))
            a += SP.size();
        else if (b - a >= IDSP.size() && startsWith(str, a, IDSP))
            a += IDSP.size();
        else
            break;
    }
    for (;;) {
        if (b > a && str[b - 1] == ' ')
            --b;
        else if (b - a >= IDSP.size() && startsWith(str, b - IDSP.size(), IDSP))
            b -= IDSP.size();
        else
            break;
    }
    return str.substr(a, b - a);
}

// Adds in 64 bits so the sum cannot overflow before it is compared: 95 + 10 with max 99 gives 99.
// There is no lower limit here.
int Game::addLimit(int val, int zoubun, int max) {
    const long long sum = static_cast<long long>(val) + zoubun;
    return sum > max ? max : num::wrap(sum);
}

// Pairs 0 with 2 and 1 with 3, so applying it twice to 0-3 gives the start value.
int Game::getMukiHantai(int muki) {
    return muki < 2 ? num::add(muki, 2) : num::add(muki, -2);
}

void Game::paintTextRight(JGraphics* grp, std::string_view str, int x, int y, int w) {
    if (grp) grp->drawStringRight(str, x, y, w);
}

void Game::paintTextCenter(JGraphics* grp, std::string_view str, int x, int y, int w) {
    if (grp) grp->drawStringCenter(str, x, y, num::add(w, -(Main::W_WAKU + Main::W_MOJI)));
}

void Game::setText(plat::Label& txt, const std::string& str) {
    txt.setText(str);
}

}  // namespace orv
