// Lifecycle, links, clipboard and PNG output of the platform.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Png.h"
#include "Services.h"
#include "support/TempDir.h"

namespace plat {
namespace {

// The scheme alone is not enough: a host must follow the two slashes, and a space or line break
// anywhere in the link refuses it.
TEST(Services, OnlyHttpsLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://support.orvel.example/?l=en", true},
        {"http://support.orvel.example/", false},
        {"https://", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isHttpsUrl(c.url), c.ok) << c.url;
    RecordingBrowser b;
    EXPECT_FALSE(b.openUrl("http://x.example/"));
    EXPECT_TRUE(b.openUrl("https://x.example/"));
    // The refused link must leave no trace in the list, so only the second call is recorded.
    EXPECT_EQ(b.links, std::vector<std::string>{"https://x.example/"});
}

// Arguments set before anyone listens are kept and handed over during the first onInvoke call. The
// second listener therefore gets nothing on registering, and after the first is removed by its id,
// a later invoke reaches the second alone.
TEST(Services, LaunchArgumentsReachTheFirstInvokeListenerOnce) {
    Application app;
    app.setLaunchArgs({"x=ab"});
    std::vector<std::string> got;
    int id = app.onInvoke([&](const std::vector<std::string>& a) { got.push_back(a.empty() ? "" : a[0]); });
    app.onInvoke(
        [&](const std::vector<std::string>& a) { got.push_back("second:" + (a.empty() ? "" : a[0])); });
    EXPECT_EQ(got, std::vector<std::string>{"x=ab"});
    app.removeListener(id);
    app.invoke({"y=cd"});
    EXPECT_EQ(got, (std::vector<std::string>{"x=ab", "second:y=cd"}));
}

TEST(Services, LifecycleListenersAreTrappedOneByOne) {
    Application app;
    int n = 0;
    // Throws an int, not a std::exception, so the trap has to catch everything for the next
    // listener to run.
    app.onDeactivate([] { throw 1; });
    app.onDeactivate([&] { ++n; });
    app.deactivate();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(app.exitRequested());
    // Exit only raises a flag that the owner of the loop can ask for; the call returns here.
    app.exit();
    EXPECT_TRUE(app.exitRequested());
}

// An empty text counts as no text, so callers have a single case to test for.
TEST(Services, EmptyClipboardGivesNull) {
    MemoryClipboard cb;
    EXPECT_FALSE(cb.getText().has_value());
    cb.setText("");
    EXPECT_FALSE(cb.getText().has_value());
    cb.setText("code");
    EXPECT_EQ(cb.getText().value(), "code");
}

// Reads four bytes, high byte first. Each is widened to unsigned before shifting, since a byte
// promoted to int could run into the sign bit at 24. The caller makes sure that at + 3 is within
// the data.
uint32_t be32(const std::vector<unsigned char>& v, size_t at) {
    return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

TEST(Services, PngHoldsTheBitmapsPixels) {
    Bitmap b(3, 2, 0xFF102030);
    b.setPixel(2, 1, 0x80FF0000);
    std::string path = ::testing::TempDir() + "orvel_png_test.png";
    ASSERT_TRUE(writePng(b, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), {});
    // 33 bytes are the 8 of the signature plus the IHDR chunk: 4 length, 4 type, 13 data and 4
    // checksum. Width and height open that data, at 16 and 20.
    ASSERT_GT(f.size(), 33u);
    EXPECT_EQ(std::string(f.begin() + 1, f.begin() + 4), "PNG");
    EXPECT_EQ(be32(f, 16), 3u);
    EXPECT_EQ(be32(f, 20), 2u);
    // The IDAT chunk follows IHDR; unpack it and check the last pixel (RGBA).
    size_t at = 33;
    ASSERT_EQ(std::string(f.begin() + at + 4, f.begin() + at + 8), "IDAT");
    uint32_t len = be32(f, at);
    // Two rows, each a filter byte and three RGBA pixels, make 26 bytes. rawLen goes in as the
    // room available and comes back as the size unpacked.
    std::vector<unsigned char> raw(2 * (1 + 3 * 4));
    uLongf rawLen = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawLen, f.data() + at + 8, len), Z_OK);
    ASSERT_EQ(rawLen, raw.size());
    // Filter type 0 stores the row unchanged, so raw[1] is the first pixel's red and raw[4] its
    // alpha.
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 0x10);
    EXPECT_EQ(raw[4], 0xFF);
    // The bitmap holds ARGB and the file RGBA: 0x80FF0000 becomes FF 00 00 80.
    EXPECT_EQ(std::vector<unsigned char>(raw.end() - 4, raw.end()),
              (std::vector<unsigned char>{0xFF, 0, 0, 0x80}));
    std::remove(path.c_str());
    EXPECT_FALSE(writePng(Bitmap(), path));
    EXPECT_FALSE(writePng(b, "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace plat

namespace orv {
namespace {

// The ranking page carries the player's ids: one folder of the run, the user's alone, rewritten in
// place on every view and gone once its owner is.
TEST(Services, ThePostPageIsWrittenOncePrivatelyAndRemovedAtExit) {
    // Declared outside the inner block so that it outlives the page; otherwise its own cleanup
    // could hide a folder the page left behind.
    test::TempDir base;
    namespace fs = std::filesystem;
    fs::path dir, file;
    {
        plat::PostPageFile page;
        // No folder exists until the first write.
        EXPECT_TRUE(page.folder().empty());
        auto first = page.write("https://x.test/php2/ranking.php", {{"id0", "AAAA1111"}}, base.path());
        ASSERT_TRUE(first);
        file = *first;
        dir = page.folder();
        EXPECT_EQ(file.parent_path(), dir);
        EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        auto second = page.write("https://x.test/php2/ranking.php", {{"id0", "BBBB2222"}}, base.path());
        ASSERT_TRUE(second);
        EXPECT_EQ(*second, file);
        size_t made = 0;
        for (const auto& e : fs::directory_iterator(base.path())) made += e.is_directory() ? 1 : 0;
        EXPECT_EQ(made, 1u) << "one folder for the run";
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Equal to the second page alone, so the rewrite leaves nothing of the first id.
        EXPECT_EQ(text, plat::postPage("https://x.test/php2/ranking.php", {{"id0", "BBBB2222"}}));
    }
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace orv
