// orv_mkdata <sources folder> <asset root>: writes the sample game's data files.
#include <cstdio>
#include <exception>

#include "Builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_mkdata <data/src> <asset root>\n");
        return 2;
    }
    try {
        orv::mkdata::build(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_mkdata: %s\n", e.what());
        return 1;
    }
    return 0;
}
