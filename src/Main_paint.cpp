// Drawing helpers shared by the rows and panels: window frames, texts fitted into a width, gauges,
// item icons and rows, the shop's quantity box and the record lines.
#include <algorithm>
#include <vector>

#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"

namespace orv {

namespace {

constexpr int NO_IMG_ICON = 15;
constexpr int SIZE_ICON = 12;
constexpr int ROW_ICON_OTHER = 5;

// Byte offsets of the starts of the characters of s, and s.size() last: whole code points, so a
// cut never splits a UTF-8 sequence (a surrogate pair is one code point here).
std::vector<size_t> charStarts(std::string_view s) {
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    out.push_back(s.size());
    return out;
}

// The length in bytes of the longest prefix of s, on whole characters, no wider than w. Widths grow
// with the prefix, so a binary search gives what removing the last character until it fits gives.
size_t fittingPrefix(JGraphics* grp, std::string_view s, int w) {
    const std::vector<size_t> starts = charStarts(s);
    size_t lo = 0, hi = starts.size() - 1;  // counts of characters; 0 always "fits" as the fallback
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (grp->stringWidth(s.substr(0, starts[mid])) <= w)
            lo = mid;
        else
            hi = mid - 1;
    }
    return starts[lo];
}

bool okItem(int no, const char* who) {
    if (no >= 0 && no < Main::SUU_KIND_ITEM && static_cast<size_t>(no) < Main::INF_ITM.size()) return true;
    Main::log(std::string("<Main#") + who + "> no item: no=" + std::to_string(no), true);
    return false;
}

}  // namespace

// ---- Windows ---------------------------------------------------------------------------------

void Main::paintWin(JGraphics* grp, int x, int y, int w, int h) {
    paintWin2(grp, x, y, w, h, 0);
}

void Main::paintWinWaku(JGraphics* grp, int x, int y, int w, int h) {
    const plat::Bitmap* win = imgs[NO_IMG_WIN].get();
    if (!grp || !win) return;
    const int r = x + w - W_WAKU, b = y + h - H_WAKU, iw = w - 2 * W_WAKU, ih = h - 2 * H_WAKU;
    // Corners and edges clockwise from the top left, each one copy from the skin's border.
    const int px[8]{x, x + W_WAKU, r, r, r, x + W_WAKU, x, x};
    const int py[8]{y, y, y, y + H_WAKU, b, b, b, y + H_WAKU};
    const int pw[8]{W_WAKU, iw, W_WAKU, W_WAKU, W_WAKU, iw, W_WAKU, W_WAKU};
    const int ph[8]{H_WAKU, H_WAKU, H_WAKU, ih, H_WAKU, H_WAKU, H_WAKU, ih};
    for (size_t i = 0; i < 8; ++i) grp->drawImageRange(win, px[i], py[i], SRC_X[i], SRC_Y[i], pw[i], ph[i]);
}

void Main::paintBitmap(JGraphics* grp, const plat::Bitmap* bmp, int x, int y, int sx, int sy, int w, int h) {
    if (grp) grp->drawImageRange(bmp, x, y, sx, sy, w, h);
}

// ---- Texts -----------------------------------------------------------------------------------

std::string Main::getLimitW(JGraphics* grp, const std::string& str, int w) {
    if (!grp || grp->stringWidth(str) <= w) return str;
    return str.substr(0, fittingPrefix(grp, str, w));
}

void Main::paintStringW(JGraphics* grp, const std::string& str, int w, int x, int y) {
    if (!grp) return;
    int size = JGraphics::SIZE_DEFO;
    while (!str.empty() && size > 0 && grp->stringWidth(str) > w) grp->setFontSize(--size);
    // Size 0 would draw nothing the player can see.
    if (size > 0) grp->drawString(str, x, y);
    if (size != JGraphics::SIZE_DEFO) grp->setFontSizeDefo();
}

int Main::paintTextCR(JGraphics* grp, int x, int y, int w, int ny, const std::string& str, int maxLines) {
    if (!grp) return 1;
    std::string text = str;
    int lines = 0;
    for (;;) {
        text = Game::getStrTrim(text);
        // A line feed ends the line; what follows it starts the next one.
        std::string after;
        const size_t nl = text.find('\n');
        if (nl != std::string::npos) {
            after = Game::getStrTrim(text.substr(nl + 1));
            text = Game::getStrTrim(text.substr(0, nl));
        }
        const bool fed = !after.empty();
        if (grp->stringWidth(text) <= w) {
            grp->drawString(text, x, y);
            if (!fed) return lines + 1;
            y = num::add(y, ny);
            if (++lines >= maxLines) return lines;
            text = std::move(after);
            continue;
        }
        std::string rest = text, carry;
        // Break at the last space that makes the line fit, searching leftwards.
        size_t from = rest.size();
        while (from > 0 && grp->stringWidth(rest) > w) {
            const size_t sp = rest.rfind(' ', from - 1);
            if (sp == std::string::npos) break;
            carry.insert(0, rest, sp, std::string::npos);
            rest.resize(sp);
            from = sp;
        }
        // No space helps: between characters (nothing left to move ends it, even for a width below 0).
        if (grp->stringWidth(rest) > w) {
            const size_t keep = fittingPrefix(grp, rest, w);
            carry.insert(0, rest, keep, std::string::npos);
            rest.resize(keep);
        }
        grp->drawString(rest, x, y);
        y = num::add(y, ny);
        if (++lines >= maxLines) return lines;
        text = std::move(carry);
        if (fed) text += "\n" + after;
    }
}

// ---- Gauges ----------------------------------------------------------------------------------

void Main::paintZan(JGraphics* grp, int hp, int mhp, int x, int y, int w, int h) {
    if (!grp || mhp <= 0 || w <= 0) return;
    const long long v = std::clamp(hp, 0, mhp);
    const int len = static_cast<int>(v * w / mhp);
    if (len > 0) grp->fillRect(x, y, len, h);
}

void Main::paintZanWaku(JGraphics* grp, int hp, int mhp, int x, int y, int w, int h, int col, int colWaku) {
    if (!grp) return;
    grp->setColor(colWaku);
    grp->drawRect(x, y, w - 1, h - 1);
    grp->setColor(col);
    paintZan(grp, hp, mhp, x + 2, y + 2, w - 4, h - 4);
}

// ---- Items -----------------------------------------------------------------------------------

void Main::paintItmIcon(JGraphics* grp, int x, int y, int noItm) {
    if (!grp || !okItem(noItm, "paintItmIcon")) return;
    int row = ROW_ICON_OTHER;
    switch (getItmCol(noItm, II_KIND)) {
        case 0:
            row = 0;
            break;
        case 1:
            row = getItmCol(noItm, II_POS);
            break;
        default:
            break;
    }
    if (row < 0 || row > ROW_ICON_OTHER) return;
    grp->drawImageRange(getBitmapData(NO_IMG_ICON), x, y, 0, row * SIZE_ICON, SIZE_ICON, SIZE_ICON);
}

void Main::paintItmMenu(JGraphics* grp, int x, int y, int w, int h, int noItm, int col, bool skipIcon) {
    if (!grp || !okItem(noItm, "paintItmMenu")) return;
    const int ty = y + (h - JGraphics::SIZE_DEFO) / 2;
    int nx = x + W_MOJI;
    if (!skipIcon) {
        paintItmIcon(grp, nx, ty, noItm);
        nx += SIZE_ICON + 2;
    }
    grp->setColor(col);
    const std::string& nm =
        static_cast<size_t>(noItm) < NM_ITM.size() ? NM_ITM[static_cast<size_t>(noItm)] : "";
    // The worn count takes the last column; the owned count stands left of it, and the name ends
    // before both even in a half-width cell of a two-column list.
    const int kind = getItmCol(noItm, II_KIND);
    const bool worn = kind == 0 || kind == 1;
    int right = x + w - W_MOJI;
    grp->drawStringW(nm, nx, ty, std::min(x + w / 2 + 24, right - (worn ? 26 : 0) - 30 - 2) - nx);
    if (worn) {
        const std::string e = "E" + std::to_string(getSuuItmEquip(noItm));
        grp->drawStringRight(e, right - 24, ty, 24);
        right -= 26;
    }
    const std::string owned = Game::getString("kakeru") + std::to_string(getItem(noItm));
    grp->drawStringRight(owned, right - 30, ty, 30);
}

// ---- Shop quantity box -----------------------------------------------------------------------

void Main::paintSelSuu(JGraphics* grp, int price, const std::string& msg, int x, int y, int w, int h) {
    if (!grp) return;
    paintWin(grp, x, y, w, h);
    const int tx = x + W_WAKU + W_MOJI, tw = w - 2 * (W_WAKU + W_MOJI);
    int ty = y + H_WAKU + H_MOJI;
    grp->setColor(JGraphics::WHITE);
    if (okItem(noItmPaint, "paintSelSuu")) {
        paintItmIcon(grp, tx, ty, noItmPaint);
        const std::string& nm =
            static_cast<size_t>(noItmPaint) < NM_ITM.size() ? NM_ITM[static_cast<size_t>(noItmPaint)] : "";
        grp->setColor(JGraphics::WHITE);
        grp->drawStringW(nm, tx + SIZE_ICON + 2, ty, tw / 2 - SIZE_ICON - 2);
    }
    const std::string kakeru = Game::getString("kakeru");
    const int wk = grp->stringWidth(kakeru);
    grp->drawStringRight(std::to_string(price) + " G", tx, ty, tw - wk - 2);
    grp->drawString(kakeru, tx + tw - wk, ty);
    ty += NY_LINE;
    grp->drawString("\xEF\xBC\x9D", tx, ty);  // the full-width equals sign
    ty += 2 * NY_LINE;
    grp->drawString(msg, tx, ty);
}

void Main::paintSelSuuKei(JGraphics* grp, int price, int x, int y, int w, int h) {
    if (!grp) return;
    paintWinBack(grp, x, y, w, h);
    grp->setColor(JGraphics::WHITE);
    const long long total = static_cast<long long>(price) * suuItmPaint;
    grp->drawStringRight(std::to_string(total) + " G", x, y + (h - JGraphics::SIZE_DEFO) / 2, w - W_MOJI);
}

// ---- Record lines ----------------------------------------------------------------------------

void Main::paintReki1(JGraphics* grp, int x, int y, const std::string& sub, int val, const std::string& foot,
                      int wLeft) {
    if (!grp) return;
    grp->drawStringRight(sub, x, y, wLeft);
    paintReki2(grp, x, y, val, foot, 54 + wLeft);
}

void Main::paintReki2(JGraphics* grp, int x, int y, int val, const std::string& foot, int w) {
    if (!grp) return;
    grp->drawStringRight(val < 0 ? std::string("---") : std::to_string(val), x, y, w);
    grp->drawString(foot, x + w + 2, y);
}

}  // namespace orv
