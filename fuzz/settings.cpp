// The user's settings file: a value found holds no line end and no blank at either end.
#include <fstream>

#include "FuzzTarget.h"
#include "net/ServerBase.h"
#include "support/TempDir.h"

using namespace orv;

ORV_FUZZ_TARGET(settings) {
    static test::TempDir dir;
    const std::filesystem::path file = dir.path() / "settings";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (auto v = plat::readSetting(file, "URL_CURRENT")) {
        ORV_FUZZ_CHECK(v->find('\n') == std::string::npos);
        ORV_FUZZ_CHECK(v->size() <= plat::MAX_SETTING_LINE);
        if (!v->empty()) ORV_FUZZ_CHECK(v->front() != ' ' && v->back() != ' ');
    }
    return 0;
}
