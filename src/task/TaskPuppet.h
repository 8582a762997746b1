#pragma once
// A task that owns one step sequencer and steps it once a frame; it ends in the frame after its
// sequencer stopped.
#include "Puppet.h"
#include "Task.h"

namespace orv {

class Layer;

class TaskPuppet : public Task {
public:
    ORV_CLASS(TaskPuppet)

    void startTask(PuppetListener* lis, Puppet::Ary ary);
    void startTask(PuppetListener* lis, std::vector<int> ary) {
        startTask(lis, Puppet::makeAry(std::move(ary)));
    }
    void stop() override;
    Puppet& getPup() { return pup; }
    // A layer the listener may attach and read back; the task does not use it.
    void setSpr(Layer* val) { spr = val; }
    Layer* getSpr() const { return spr; }

protected:
    void update() override;

private:
    Puppet pup;
    Layer* spr = nullptr;
};

}  // namespace orv
