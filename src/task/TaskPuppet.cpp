/*
 * Drives a Puppet from the task cycle: stop() halts both, while update() ends just the task once
 * the sequencer is disabled.
 */
#include "task/TaskPuppet.h"

namespace orv {

void TaskPuppet::startTask(PuppetListener* lis, Puppet::Ary ary) {
    pup.setAry(std::move(ary));
    pup.start(lis);
    start();
}

void TaskPuppet::stop() {
    pup.stop();
    Task::stop();
}

void TaskPuppet::update() {
    if (pup.isEnabled())
        pup.doNext();
    else
        Task::stop();
}

}  // namespace orv
