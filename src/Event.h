#pragma once
// A map event: up to eight pages, the first set page whose conditions hold being the active one,
// and the character that shows it. Made on first use and reused by later maps.
#include <array>

#include "EvePtn.h"

namespace orv {

class TaskChar;

class Event {
public:
    static constexpr int SUU_PTN = 8;

    Event() { clear(); }
    void clear();
    void init(int x, int y);
    bool isAlive() const { return enable; }
    void setAlive(bool val) { enable = val; }
    // Page no, of the copied event when a copy reference is set; null outside 0-7.
    EvePtn* getPtn(int no);
    // The own page, whatever the copy reference says.
    EvePtn* getOwnPtn(int no);
    int getPtnNo();
    void setCopy(int sou, int no) {
        copySou = sou;
        copyNo = no;
    }

    TaskChar* chr = nullptr;

private:
    bool enable = false;
    int copySou = -1, copyNo = -1;
    std::array<EvePtn, SUU_PTN> ptns{};
};

}  // namespace orv
