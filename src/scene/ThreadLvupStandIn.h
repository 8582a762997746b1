#pragma once
// Stands in for the battle's level-up sequence until it is built: only its quiet form, which raises
// a companion at once to the level of its experience. It neither shows the level-up texts nor asks
// which magic to forget when more than the usable number is known.
#include <array>

#include "scene/ThreadCommon.h"

namespace orv {

class Pal;

class ThreadLvupStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadLvupStandIn)

    // The companion in party slot no; showText false is the quiet form.
    void init(int no, bool showText);
    // False at the top level or while the experience is short of the next level.
    static bool checkUp(const Pal& pal);
    // The seven stat gains of the level-up shown, all levels at once; the gains panel reads them.
    static inline std::array<int, 7> ups{};

protected:
    void run() override;

private:
    int noPal = 0;
    bool flgText = false;
};

}  // namespace orv
