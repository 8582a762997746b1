#pragma once
// A plain layer whose drawing is a lambda, for tests and benchmarks.
#include <functional>
#include <utility>

#include "Layer.h"

namespace orv::test {

struct TestLayer : Layer {
    using Body = std::function<void(JGraphics* grp, int x, int y, TestLayer& self)>;
    Body body;
    int painted = 0;
    int lastX = 0, lastY = 0;
    TestLayer() = default;
    explicit TestLayer(Body b) : body(std::move(b)) {}
    using Layer::getNeedPaint;

protected:
    void paintOfs(JGraphics* grp, int x, int y) override {
        ++painted;
        lastX = x;
        lastY = y;
        if (body) body(grp, x, y, *this);
    }
};

}  // namespace orv::test
