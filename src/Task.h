#pragma once
#include <memory>
#include <string>

#include "List.h"
#include "Node.h"

namespace orv {

// A per-frame task: updated once in every frame while it runs, whether or not the scene pause is set.
class Task : public Node {
public:
    ORV_CLASS(Task)

    static void make(int suu);
    static List* getNodes() { return nodes.get(); }
    static void updateTask();
    static void traceDbg(const std::string& sub);

    virtual void start();
    virtual void startCd(int cd);
    virtual void startPrio(int prio);
    virtual void startPrioCd(int prio, int cd);
    virtual void stop();
    virtual void startSub() {}
    virtual void setCd(int val) { cd = val; }
    virtual int getCd() { return cd; }
    // Marks the task waited on; the caller sets the scene pause beside it.
    virtual void startWait() { waiting = true; }
    // Clears the mark and the scene pause when the task was waited on.
    virtual void endWait();
    virtual bool isWait() { return waiting; }

protected:
    virtual void update() {}

    int cd = 0;
    bool waiting = false;

private:
    static inline std::unique_ptr<List> nodes;
};

}  // namespace orv
