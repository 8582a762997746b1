// The store file as found on disk: opened, read and written; a write reported written reads back
// on a fresh connection, and nothing is ever deleted.
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "SqliteStores.h"
#include "support/TempDir.h"

using namespace orv;

ORV_FUZZ_TARGET(storefile) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / plat::SqliteStores::FILE_NAME;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    plat::Stores::Flush written;
    {
        plat::SqliteStores st(dir.path());
        plat::LocalStorePtr s = st.open("/", "config");
        s->set("fuzzMark", 77);
        written = st.flush(*s);
    }
    if (written == plat::Stores::WRITTEN) {
        plat::SqliteStores again(dir.path());
        ORV_FUZZ_CHECK(again.open("/", "config")->get("fuzzMark").toInt() == 77);
    }
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file() ? 1 : 0;
    ORV_FUZZ_CHECK(size == 0 || files >= 1);
    return 0;
}
