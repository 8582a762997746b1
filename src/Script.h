#pragma once
// An event script: its commands in order, its integer variables and the step counter.
#include <map>
#include <memory>
#include <vector>

namespace orv {

class ScrCmnd;

class Script {
public:
    // The three sizes only reserve room; no script is limited by them.
    Script(int maxCmnds, int maxVals, int maxSteps);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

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
