#pragma once
// The message text layer: one text with markup inside a rectangle, drawn page by page, either in
// steps for the message driver or, undriven, its first page at once.
#include <string>
#include <string_view>

#include "Layer.h"

namespace orv {

class LayerMsg : public Layer {
public:
    ORV_CLASS(LayerMsg)
    static constexpr int H_ROW = 2;

    // Result codes of a step.
    static constexpr int CD_REQUESTED = 0;
    static constexpr int CD_END = -1;
    static constexpr int CD_CHUNK = -3;
    static constexpr int CD_PAGE = -4;
    static constexpr int CD_PAUSE = -5;
    static constexpr int CD_MARK_END = -6;

    void initMsg(const std::string& str, int x, int y, int w, int h);
    // The window's rectangle inset by frame and margin on every side.
    void initByWinNormal(const std::string& str, Layer* win);
    void setWin(Layer* win) { sprWin = win; }
    Layer* getWin() const { return sprWin; }
    void startMsg(int spd);
    void setAddPaint(bool val);
    int getMsgCd() const { return cd; }
    int getVal() const { return val; }
    int getWeight() const { return msgWeight; }
    int getSuuMoji() const { return mojiLen; }
    bool isStarted() const { return msgIxLen > 0; }
    // The budget and weight of pattern ptn, for the current page only.
    void setMsgSpd(int ptn);
    void initMsgSpd() { setMsgSpd(msgSpd); }
    int getMsgSpd() const { return msgSpd; }
    void nextPage();
    void clearMsg();
    const std::string& getMsg() const { return msg; }
    // Takes the place of text in the layer list at priority prio, showing the page that text shows,
    // without drawing it again now.
    void showRead(const LayerMsg& text, int prio);
    int getColor() const { return col; }

    // The set-up expansion of the insert escapes, in one pass; inserted texts are not scanned again.
    static std::string umekomi(std::string_view str);
    // The number in brackets directly after position at (the escape's letter + 1): -1 without one.
    // Moves at past the closing bracket when there is a number.
    static int readArg(std::string_view str, size_t& at);
    static bool isNoReturn(std::string_view ch);

    void repaintCovered() override;

protected:
    void paintOfs(JGraphics* grp, int x, int y) override;

private:
    struct Pass {
        size_t ix;   // next stored byte
        int budget;  // 0: no limit
        int px, py;
        bool step;
        int counted = 0;
        size_t end = std::string::npos;  // a redraw stops where the steps got to
        bool afterBlank = false;         // the last character drawn was a blank: a word starts
    };
    int paintMsg(JGraphics* grp, Pass& p);

    std::string msg;
    Layer* sprWin = nullptr;
    int val = -1;
    size_t msgIxFrom = 0;
    size_t msgIxLen = 0;
    int mojiLen = 0;
    int msgPosX = 0, msgPosY = 0;
    bool msgAfterBlank = false;
    int msgSpd = 0;
    int msgMojiLen = 0;
    int msgWeight = 0;
    bool addPaint = false;
    // A step's drawing adds to what is on screen; once covered, the shown part goes first.
    bool redrawShown = false;
    int cd = 0;
    int col = 0xFFFFFF;
    int colPage = 0xFFFFFF;
};

}  // namespace orv
