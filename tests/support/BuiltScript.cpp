#include "support/BuiltScript.h"

#include "ScrCmnd.h"
#include "Script.h"

namespace orv::test {

std::vector<int> ops(const Script& s) {
    std::vector<int> v;
    for (int i = 0; i < s.getSuuStep(); ++i) v.push_back(s.getScrCmnd(i)->getAsrt());
    return v;
}

std::vector<int> args(const Script& s, int ix) {
    const ScrCmnd* c = s.getScrCmnd(ix);
    std::vector<int> v;
    for (int i = 0; i < c->getSuuArgs(); ++i) v.push_back(c->getArg(i));
    return v;
}

}  // namespace orv::test
