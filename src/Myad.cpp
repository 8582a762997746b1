#include "Myad.h"

namespace orv {

bool Myad::show(const std::string&, int, const std::string&, const std::string&) {
    return false;
}

}  // namespace orv
