#pragma once
// One condition of an event page: an item held, a companion slot filled or alive, a game value
// reached, a flag set or clear.
namespace orv {

class EveJouken {
public:
    void init(int kind, int no, int val);
    bool isTrue() const;
    int getKind() const { return kind; }
    int getNo() const { return no; }
    int getVal() const { return val; }

private:
    int kind = 0;
    int no = 0;
    int val = 0;
};

}  // namespace orv
