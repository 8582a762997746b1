#pragma once
// Shared by the cooperative thread tests: a thread whose steps are lambdas, and a fixture that
// drives numbered passes on a manual clock and records what the steps did in which pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "co/Executor.h"
#include "co/Thread.h"

namespace plat::co::test {

class Probe : public Thread {
public:
    using Body = std::function<void(Probe&)>;
    explicit Probe(Body run = {}) : run_(std::move(run)) {}

    // The protected operations, opened for the step bodies.
    using Thread::checkInterrupted;
    using Thread::error;
    using Thread::errorAll;
    using Thread::interrupted;
    using Thread::join;
    using Thread::next;
    using Thread::wait;

    // Names a lambda as the next step.
    void then(Body b, const char* name = nullptr) {
        next([this, b = std::move(b)] { b(*this); }, name);
    }
    std::vector<std::string> names;  // what next() reported, in order

protected:
    void run() override {
        if (run_) run_(*this);
    }
    void onNext(const char* name) override { names.emplace_back(name); }

private:
    Body run_;
};

using ProbePtr = std::shared_ptr<Probe>;

class CoTest : public ::testing::Test {
protected:
    void SetUp() override {
        initialize(std::make_unique<Executor>(clock));
        ex = executor();
    }
    void TearDown() override { shutdown(); }
    // A fresh executor, clock and log, for the next case of a table.
    void restart() {
        shutdown();
        clock.set(0);
        tick = 25;
        frame = 0;
        log.clear();
        SetUp();
    }

    // One pass, numbered from 1; the clock moves on by `tick` after it, as the frame loop does.
    void pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            ex->pass();
            clock.advance(tick);
        }
    }
    void rec(const std::string& what) { log.push_back(std::to_string(frame) + " " + what); }

    ProbePtr probe(Probe::Body run) { return std::make_shared<Probe>(std::move(run)); }
    ProbePtr started(Probe::Body run) {
        ProbePtr p = probe(std::move(run));
        p->start();
        return p;
    }
    // A body that records `name` and names itself again, for good.
    Probe::Body ticker(std::string name) {
        return [this, name](Probe& p) {
            rec(name);
            p.then(ticker(name));
        };
    }
    // A body of n steps recording name.1 .. name.n; the last names nothing.
    Probe::Body steps(std::string name, int n, int k = 1) {
        return [this, name, n, k](Probe& p) {
            rec(name + "." + std::to_string(k));
            if (k < n) p.then(steps(name, n, k + 1));
        };
    }

    plat::ManualClock clock;
    int64_t tick = 25;
    Executor* ex = nullptr;
    int frame = 0;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace plat::co::test
