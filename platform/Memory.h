#pragma once
#include <cstdint>

namespace plat {

// The process's resident memory in bytes; 0 when the system does not tell.
int64_t residentMemory();

}  // namespace plat
