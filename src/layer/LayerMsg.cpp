#include "layer/LayerMsg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"
#include "edit/Editor.h"

namespace orv {
namespace {

constexpr std::array<std::string_view, 17> NO_RETURN{"、", "。", "」", "』", "】", "）", "”", "’", "？",
                                                     "！", ",",  ")",  "\"", "'",  "}",  "]", "."};
constexpr int COLNO_START = 14;

// Bytes of the UTF-8 character starting at i (1 for a stray byte).
size_t charLen(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return i + n <= s.size() ? n : 1;
}

// A number as the markup reads it: surrounding blanks allowed, a fraction cut toward zero, anything
// else 0.
int parseNum(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (t.empty()) return 0;
    if (t.front() == '+') t.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return 0;
    return num::toInt(v);
}

// The port's width of each character, measured once per drawing for the ASCII ones: the word
// test looks ahead over the characters the drawing measures next.
class Widths {
public:
    explicit Widths(JGraphics* g) : grp(g) { ascii.fill(-1); }
    int of(std::string_view ch) {
        if (ch.size() != 1 || static_cast<unsigned char>(ch[0]) >= ascii.size()) return grp->stringWidth(ch);
        int& w = ascii[static_cast<unsigned char>(ch[0])];
        if (w < 0) w = grp->stringWidth(ch);
        return w;
    }

private:
    JGraphics* grp;
    std::array<int, 128> ascii{};
};

// A line or page break escape at i: it needs no room, so a full line does not start a new, empty
// one before it.
bool isBreakMark(std::string_view s, size_t i) {
    return s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == 'p');
}

// Whether the word of s starting at i, up to the next blank, line break or gap, fits from pen x
// on without a character of it reaching past right: the test the drawing makes on each stored
// character, the backslash of an escape included.
bool wordFits(Widths& widths, std::string_view s, size_t i, size_t n, int x, int right) {
    int adv = 0;
    for (size_t k = i; k < n;) {
        const size_t len = charLen(s, k);
        const std::string_view ch = s.substr(k, len);
        if (ch == " " || ch == "\n" || isBreakMark(s, k)) return true;
        const int w = widths.of(ch);
        if (x + adv + w > right && !LayerMsg::isNoReturn(ch)) return false;
        k += len;
        if (ch != "\\") {
            adv += w;
            continue;
        }
        if (k >= n) return true;
        const size_t clen = charLen(s, k);
        const char c = clen == 1 ? s[k] : '\0';
        k += clen;
        if (c == '_' || c == '!' || c == '^') return true;
        if (c == '\\') adv += w;
        if (c == 'C' || c == 'S') LayerMsg::readArg(s, k);
    }
    return true;
}

}  // namespace

bool LayerMsg::isNoReturn(std::string_view ch) {
    for (auto c : NO_RETURN)
        if (c == ch) return true;
    return false;
}

int LayerMsg::readArg(std::string_view s, size_t& at) {
    if (at >= s.size() || s[at] != '[') return -1;
    size_t close = s.find(']', at + 1);
    if (close == std::string_view::npos) return -1;
    int n = parseNum(s.substr(at + 1, close - at - 1));
    at = close + 1;
    return n;
}

std::string LayerMsg::umekomi(std::string_view s) {
    const Main::MsgSource& src = Main::msgSource;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i++];
            continue;
        }
        const char c = s[i + 1];
        size_t at = i + 2;
        switch (c) {
            case 'Q':
                out += '"';
                i = at;
                continue;
            case 'I': {
                int n = readArg(s, at);
                if (src.itemName) out += src.itemName(n);
                break;
            }
            case 'i': {
                int n = readArg(s, at), v = 0;
                if (src.value && src.value(n, v) && src.itemName) out += src.itemName(v);
                break;
            }
            case 'N': {
                int n = readArg(s, at);
                const int suu = src.suuJob ? src.suuJob() : 0;
                if (n >= 0 && n < suu) {
                    if (src.jobName) out += src.jobName(n);
                } else if (n == 998) {
                    if (Main::editor) out += Main::editor->getAuthor();
                } else {
                    out += Main::playerNm;
                }
                break;
            }
            case 'J': {
                int n = readArg(s, at);
                if (src.hint) out += src.hint(n);
                break;
            }
            case 'M': {
                int n = readArg(s, at);
                const int suu = src.suuMap ? src.suuMap() : 0;
                if (n >= 0 && n < suu) {
                    if (src.mapName) out += src.mapName(n);
                } else if (Main::editor) {
                    out += Main::editor->getNm();
                }
                break;
            }
            case 'V': {
                int n = readArg(s, at), v = 0;
                if (src.value && src.value(n, v)) out += std::to_string(v);
                break;
            }
            case 'G': {
                int n = readArg(s, at), v = 0;
                if (src.value && src.value(n, v) && src.groupNames) out += src.groupNames(v);
                break;
            }
            default:
                // Drawing escapes (and an escaped backslash) stay for the drawing pass.
                out += s[i];
                out += s[i + 1];
                i += 2;
                continue;
        }
        i = at;
    }
    return out;
}

void LayerMsg::initMsg(const std::string& str, int ax, int ay, int w, int h) {
    init(ax, ay, w, h);
    // A line feed byte is the same line break as the markup's.
    std::string lf;
    lf.reserve(str.size());
    for (char c : str) {
        if (c == '\n')
            lf += "\\n";
        else
            lf += c;
    }
    std::string t;
    t.reserve(lf.size());
    for (size_t i = 0; i < lf.size();) {
        if (lf.compare(i, 4, "\\n\\p") == 0) {
            t += "\\p";
            i += 4;
        } else {
            t += lf[i++];
        }
    }
    msg = umekomi(t);
}

void LayerMsg::initByWinNormal(const std::string& str, Layer* win) {
    sprWin = win;
    if (!win) return;
    const int ix = Main::W_WAKU + Main::W_MOJI, iy = Main::H_WAKU + Main::H_MOJI;
    initMsg(str, win->getX() + ix, win->getY() + iy, win->getWidth() - 2 * ix, win->getHeight() - 2 * iy);
}

void LayerMsg::startMsg(int spd) {
    msgIxFrom = 0;
    msgIxLen = 0;
    msgSpd = spd;
    cd = 0;
    col = JGraphics::getColorOfNo(COLNO_START);
    nextPage();
    setAddPaint(true);
}

void LayerMsg::setAddPaint(bool v) {
    addPaint = v;
    if (v) {
        repaint();
        cd = 0;
    }
}

void LayerMsg::setMsgSpd(int ptn) {
    switch (ptn) {
        case 0:
            msgMojiLen = 0;
            msgWeight = 0;
            break;
        case 1:
            msgMojiLen = 100;
            msgWeight = 0;
            break;
        case 2:
            msgMojiLen = 3;
            msgWeight = 0;
            break;
        case 3:
            msgMojiLen = 1;
            msgWeight = 0;
            break;
        default:
            msgMojiLen = 1;
            msgWeight = 1;
            break;
    }
}

void LayerMsg::nextPage() {
    if (msgIxLen > 0) clearMsg();
    msgPosX = x;
    msgPosY = y;
    msgAfterBlank = false;
    msgIxFrom += msgIxLen;
    msgIxLen = 0;
    mojiLen = 0;
    initMsgSpd();
    colPage = col;
}

void LayerMsg::clearMsg() {
    if (sprWin) sprWin->repaint();
}

void LayerMsg::showRead(const LayerMsg& o, int prio) {
    init(o.x, o.y, o.width, o.height);
    msg = o.msg;
    sprWin = o.sprWin;
    msgIxFrom = o.msgIxFrom;
    msgIxLen = o.msgIxLen;
    mojiLen = o.mojiLen;
    col = o.col;
    colPage = o.colPage;
    cd = o.cd;
    addPaint = false;
    redrawShown = false;
    startPrio(prio);
    // Its pixels are on the port already; drawn over them once more, the letters' edges would
    // darken.
    clearFlags();
}

void LayerMsg::repaintCovered() {
    Layer::repaintCovered();
    redrawShown = true;
}

void LayerMsg::paintOfs(JGraphics* grp, int, int) {
    const bool redraw = redrawShown || !addPaint;
    redrawShown = false;
    if (redraw && msgIxLen > 0) {
        // A redraw shows what the page shows already, in the colours it had; the colour that the
        // steps have reached stays for the next step. Covered while it types, only what was drawn
        // beneath needs it.
        const int reached = col;
        col = colPage;
        Pass p{msgIxFrom, mojiLen, x, y, false};
        p.end = msgIxFrom + msgIxLen;
        const bool inPart = addPaint && !coveredBy.empty();
        if (inPart)
            grp->setRegion(coveredBy.l, coveredBy.t, coveredBy.r - coveredBy.l, coveredBy.b - coveredBy.t);
        paintMsg(grp, p);
        if (inPart) grp->clearRegion();
        col = reached;
    }
    if (addPaint) {
        addPaint = false;
        Pass p{msgIxFrom + msgIxLen, msgMojiLen, msgPosX, msgPosY, true};
        p.afterBlank = msgAfterBlank;
        cd = paintMsg(grp, p);
        msgIxLen = p.ix - msgIxFrom;
        mojiLen += p.counted;
        msgPosX = p.px;
        msgPosY = p.py;
        msgAfterBlank = p.afterBlank;
    }
}

int LayerMsg::paintMsg(JGraphics* grp, Pass& p) {
    const std::string_view s = msg;
    const size_t n = std::min(s.size(), p.end);
    const int textH = grp->stringHeight();
    // Languages written with spaces wrap at the blanks; Japanese and Chinese between characters.
    const bool byWord = !Game::isCjkLang();
    Widths widths(grp);
    int res = 0;
    std::string run;
    auto allows = [&] { return p.budget == 0 || p.counted < p.budget; };
    while (res == 0 && p.ix < n && allows()) {
        run.clear();
        int runW = 0, gap = 0;
        bool lineBreak = false;
        while (p.ix < n && allows()) {
            const size_t len = charLen(s, p.ix);
            const std::string_view ch = s.substr(p.ix, len);
            if (ch == "\n") {  // a line feed inserted with a name or a value
                ++p.ix;
                lineBreak = true;
                break;
            }
            const int w = widths.of(ch);
            const bool lineEmpty = run.empty() && p.px == x;
            // A character wider than the whole line is taken at the line's start, so a page always
            // moves on.
            if (p.px + runW + w > right && !isNoReturn(ch) && !lineEmpty && !isBreakMark(s, p.ix)) {
                lineBreak = true;
                if (byWord && ch == " ") {
                    // The blank the line breaks at is not carried to the next line's start.
                    ++p.counted;
                    ++p.ix;
                    p.afterBlank = true;
                }
                break;
            }
            // A word that would be cut starts the next line; only a word wider than a whole line
            // is cut. The whole word is measured, also by a redraw that stops inside it, so the
            // part typed so far stays on the line it was typed on.
            if (byWord && p.afterBlank && ch != " " && !lineEmpty &&
                !wordFits(widths, s, p.ix, s.size(), p.px + runW, right)) {
                lineBreak = true;
                break;
            }
            if (ch != "\\") {
                run += ch;
                ++p.counted;
                runW += w;
                p.ix += len;
                p.afterBlank = ch == " ";
                continue;
            }
            const size_t esc = p.ix;
            if (p.ix + 1 >= n) {  // a lone backslash at the very end
                p.ix = n;
                break;
            }
            const size_t clen = charLen(s, p.ix + 1);
            const char c = s[p.ix + 1];
            p.ix += 1 + clen;
            bool endRun = false;
            switch (clen == 1 ? c : '\0') {
                case 'n':
                    lineBreak = true;
                    endRun = true;
                    break;
                case 'p':
                    res = CD_PAGE;
                    endRun = true;
                    break;
                case '!': {
                    int a = readArg(s, p.ix);
                    if (p.step) {
                        val = a;
                        res = CD_PAUSE;
                    }
                    endRun = true;
                    break;
                }
                case '^':
                    if (p.step) res = CD_MARK_END;
                    endRun = true;
                    break;
                case 'S': {
                    int a = readArg(s, p.ix);
                    if (p.step && a >= 0) {
                        msgSpd = a;
                        setMsgSpd(a);
                        p.budget = msgMojiLen;
                    }
                    break;
                }
                case '>':
                    if (p.step) {
                        setMsgSpd(0);
                        p.budget = 0;
                    }
                    break;
                case '<':
                    if (p.step) {
                        initMsgSpd();
                        p.budget = msgMojiLen;
                    }
                    break;
                case '_': {
                    int a = readArg(s, p.ix);
                    gap = a >= 0 ? a : grp->stringWidth(" ") / 2;
                    endRun = true;
                    break;
                }
                case 'C': {
                    size_t at = p.ix;
                    int a = readArg(s, at);
                    if (at == p.ix) break;  // no number: nothing changes
                    if (a < 0) {
                        p.ix = at;
                        break;
                    }
                    if (runW > 0) {
                        // The characters before keep the old colour: read the escape again next run.
                        p.ix = esc;
                        endRun = true;
                        break;
                    }
                    p.ix = at;
                    col = JGraphics::getColorOfNo(a);
                    break;
                }
                case '\\':
                    run += '\\';
                    ++p.counted;
                    runW += w;
                    p.afterBlank = false;
                    break;
                default:
                    break;
            }
            if (endRun) break;
        }
        if (!run.empty()) {
            grp->setColor(JGraphics::BLACK);
            grp->drawString(run, p.px + 1, p.py + 1);
            grp->setColor(col);
            grp->drawString(run, p.px, p.py);
        }
        p.px = num::add(p.px, num::add(runW, gap));
        if (lineBreak) {
            p.px = x;
            p.py = num::add(p.py, textH + H_ROW);
            if (p.py + textH + H_ROW > bottom) {
                if (res == 0) res = CD_PAGE;
            } else if (p.step && p.budget == 100 && res == 0) {
                res = CD_CHUNK;
            }
        }
    }
    if (res == 0) res = p.ix >= n ? CD_END : CD_CHUNK;
    return res;
}

}  // namespace orv
