#pragma once
// The stack of soft-key label pairs: the pair on top sets what the two soft-key buttons show and
// which of them react; a press becomes a result (0 left, 1 right) that the waiting scene reads.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Task.h"

namespace orv {

class Softkey : public Task {
public:
    ORV_CLASS(Softkey)
    using Label = std::optional<std::string>;

    // suu entries, an empty stack.
    static void make(int suu);
    // Covers the top with a new pair; none is a key that does nothing. A push onto a full stack is
    // refused and counted, and the pop that matches it removes nothing, so every screen still pops
    // its own pair.
    static void push(Label str0, Label str1);
    static void pop();
    // Removes the pair pushed at depth (0 the first held), wherever it lies now: pairs pushed on it
    // since stay, one lower. Nothing when no pair is held there.
    static void removeAt(int depth);
    // Empties the stack, refused pushes included; both soft keys are cleared.
    static void clear();
    // The top pair's result: 0 left, 1 right, -1 nothing yet or an empty stack.
    static int getResult();
    // Waits on the same pair again.
    static void reset();
    // The top pair's label on side sayuu (0 left, any other right) is str.
    static bool isSoft(int sayuu, const std::string& str);
    // Pushes not yet popped, refused ones included, so a screen can pop back to a depth it noted.
    static int getSuu() { return suuMember + suuOver; }
    // Pairs actually held.
    static int getSuuStack() { return suuMember; }

    const Label& getStr0() const { return str0; }
    const Label& getStr1() const { return str1; }

protected:
    void update() override;

private:
    // Shows this entry's labels on the buttons and starts its task.
    void init();
    static Softkey* top();

    Label str0;
    Label str1;
    int result = -1;

    static inline std::vector<std::unique_ptr<Softkey>> member;
    static inline int suuMember = 0;
    static inline int suuOver = 0;
};

}  // namespace orv
