#pragma once
// An event script: its commands in order, its integer variables and the step counter.
#include <map>
#include <memory>
#include <vector>

namespace plat {
class ByteArray;
}

namespace orv {

class ScrCmnd;

class Script {
public:
    // The three sizes only reserve room; no script is limited by them.
    Script(int maxCmnds, int maxVals, int maxSteps);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Commands run by one update at most; a circle without a yield is ended there.
    static constexpr int MAX_RUN = 100000;

    // The command object of a loadable opcode, null for any other.
    static std::unique_ptr<ScrCmnd> makeCmnd(Script* script, int asrt);
    // Appends the commands of bin, read from its first byte. Stops at an opcode without a layout
    // or a command cut short by the end, keeping the commands before it, and reports
    // "bad opcode n at byte b" to the trace and the breadcrumb trail; returns false then.
    bool setByData(plat::ByteArray& bin);
    // Runs commands until one yields (true) or the script ends (false); after either, the event
    // map's pages are chosen again and its view is redrawn when a command marked it.
    bool update();

    void addScrCmnd(std::unique_ptr<ScrCmnd> cmnd);
    int getSuuStep() const { return static_cast<int>(cmnds.size()); }
    // Command ix, null outside the list.
    ScrCmnd* getScrCmnd(int ix) const;
    void setStep(int val) { stepCtr = val; }
    int getStep() const { return stepCtr; }
    void setEnd() { stepCtr = getSuuStep(); }
    // A variable never written reads 0.
    int getVal(int ix) const;
    void setVal(int ix, int val) { valTab[ix] = val; }
    // Variables written so far.
    size_t countVals() const { return valTab.size(); }
    // Variables and step counter reset; a pending tap is dropped so it does not answer the script.
    void init();
    // Drops every command, then init().
    void clear();

private:
    std::vector<std::unique_ptr<ScrCmnd>> cmnds;
    std::map<int, int> valTab;
    int stepCtr = 0;
};

}  // namespace orv
