/*
 * Checks that an asset address resolves either to a path below the root folder or to nothing, and
 * that reading through a refused or missing address throws IoError.
 */
#include "AssetRoot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace plat {
namespace {

TEST(AssetRoot, AddressesStayUnderTheRoot) {
    orv::test::TempDir dir;
    AssetRoot root(dir.path());
    // A leading "./" is dropped before joining, while two dots inside a name, as in a..b.png, are
    // no step upward.
    for (const char* ok : {"param.txt", "./xml/110/str_en.xml", "img/a..b.png"})
        EXPECT_EQ(root.resolve(ok),
                  dir.path() / std::string(ok).substr(std::string(ok).starts_with("./") ? 2 : 0))
            << ok;
    for (const char* bad :
         {"", "/etc/passwd", "../x", "img/../../x", "a\\b", "http://host/x", "img/..", "./"})
        EXPECT_FALSE(root.resolve(bad)) << bad;
    std::ofstream(dir.path() / "f.txt") << "abc";
    EXPECT_EQ(root.readText("./f.txt"), "abc");
    EXPECT_THROW(root.readText("missing.txt"), IoError);
    EXPECT_THROW(root.readText("../f.txt"), IoError);
    EXPECT_THROW(root.readBytes("."), IoError);  // a folder is no file
}

}  // namespace
}  // namespace plat
