#pragma once
// The step sequencer: plays a frame-timed integer array. Waits, loops and stops are its own; every
// other value is a command its listener carries out.
#include <memory>
#include <vector>

namespace orv {

class Puppet;

class PuppetListener {
public:
    virtual ~PuppetListener() = default;
    // True while the owner is busy: the sequencer neither runs nor counts its wait down.
    virtual bool isMoving() = 0;
    // Carries out the command at srt[ix] with its operands; returns the index of the next entry.
    virtual int puppet(Puppet& pup, const std::vector<int>& srt, int ix) = 0;
    // Told when the sequencer stops.
    virtual void delPuppet() {}
};

class Puppet {
public:
    static constexpr int CMND_WAIT = -1;
    static constexpr int CMND_LOOP = -2;
    static constexpr int CMND_DEL = -3;
    // A frame's run ends after this many entries, so an array that loops without waiting cannot
    // hold the frame.
    static constexpr int MAX_RUN = 1000;

    // Arrays are shared, so the one being run outlives a replacement made inside the listener.
    using Ary = std::shared_ptr<const std::vector<int>>;
    static Ary makeAry(std::vector<int> v) { return std::make_shared<const std::vector<int>>(std::move(v)); }

    void setAry(Ary ary);
    void setAry(std::vector<int> ary) { setAry(makeAry(std::move(ary))); }
    const Ary& getAry() const { return srt; }
    void start(PuppetListener* lis);
    void stop();
    bool isEnabled() const { return active; }
    void setEnabled(bool val) { active = val; }
    void startWait(int val) { cntWait = val; }
    bool isWait() const { return cntWait > 0; }
    void setID(int val) { id = val; }
    int getID() const { return id; }
    // The index of the next entry.
    int getCnt() const { return cnt; }
    // One frame of work.
    void doNext();

private:
    void run();

    Ary srt;
    int len = 0;
    int cnt = 0;
    PuppetListener* chr = nullptr;
    int cntWait = 0;
    int id = 0;
    bool active = false;
    // Counts setAry calls, so a replacement made inside the listener is seen.
    unsigned gen = 0;
};

}  // namespace orv
