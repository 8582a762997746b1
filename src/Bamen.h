#pragma once
#include <string>
#include <vector>

#include "Obj.h"

namespace orv {

// A scene: a phase machine on the one scene stack; only the top scene is stepped.
class Bamen : public Obj {
public:
    ORV_CLASS(Bamen)
    explicit Bamen(bool skipLog = false) : skipLog(skipLog) {}
    // A scene that goes while still on the stack takes itself off it, wherever it stands.
    ~Bamen() override;
    Bamen(const Bamen&) = delete;
    Bamen& operator=(const Bamen&) = delete;

    static void make(int suuMax);
    static Bamen* getNowScene();
    static bool updateScene();
    static void setPause(bool val) { pause = val; }
    static bool isPause() { return pause; }
    static int getSuuNow() { return suuNow; }
    static Bamen* getScene(int ix) { return ix >= 0 && ix < suuNow ? scenes[ix] : nullptr; }

    virtual void start();
    // Goes on the stack directly below the top scene (phase 0, result -1), the pause untouched; as
    // start() on an empty stack.
    void startUnderTop();
    virtual void setPhase(int val) { phase = val; }
    virtual void nextPhase() { phase++; }
    virtual void setResult(int val) { result = val; }
    virtual int getResult() { return result; }
    virtual int getPhase() { return phase; }

protected:
    virtual void stop();
    // True: done for this frame. False: go on to the next phase at once.
    virtual bool update() { return true; }
    virtual void addLog(const std::string& str);

    int phase = 0;
    int result = -1;
    bool skipLog;

private:
    static inline std::vector<Bamen*> scenes;
    static inline int suuNow = 0;
    static inline bool pause = false;
};

}  // namespace orv
