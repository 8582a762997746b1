#pragma once
// Helpers for targets whose readers take zlib-packed bytes: a random input rarely inflates, so an
// input whose first byte is 0 is packed by the target and the rest of the range taken as it is.
#include <cstddef>
#include <cstdint>

#include "ByteArray.h"
#include "LocalStore.h"

namespace orv::fuzz {

inline plat::Bytes packedOrRaw(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 0) {
        plat::ByteArray ba(plat::Bytes(data + 1, data + size));
        ba.compress();
        return ba.bytes();
    }
    return plat::Bytes(data, data + size);
}

}  // namespace orv::fuzz
