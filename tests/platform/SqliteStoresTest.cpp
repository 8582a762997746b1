// The SQLite stores: typed values across connections and processes, read-only folders, broken files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "SqliteStores.h"
#include "support/TempDir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using orv::test::TempDir;

const Bytes kBytes{0, 1, 2, 0xFF, 0};

void fill(LocalStore& s) {
    s.set("flag", true);
    s.set("count", -7);
    s.set("time", 1234.5);
    s.set("name", std::string("Ao\xE3\x81\x82 ' \"; DROP TABLE store_value; --"));
    s.set("ba", kBytes);
    s.set("empty", Bytes{});
    s.set("blank", "");
}

void expectFilled(const LocalStore& s) {
    EXPECT_EQ(s.get("flag"), StoreValue(true));
    EXPECT_EQ(s.get("count"), StoreValue(-7));
    EXPECT_EQ(s.get("time"), StoreValue(1234.5));
    EXPECT_EQ(s.get("name").toText(), "Ao\xE3\x81\x82 ' \"; DROP TABLE store_value; --");
    EXPECT_EQ(s.get("ba").toBytes(), kBytes);
    EXPECT_EQ(s.get("empty").type(), StoreValue::BYTES);
    EXPECT_EQ(s.get("blank").type(), StoreValue::TEXT);
    EXPECT_EQ(s.data().size(), 7u);
}

TEST(SqliteStores, TypedValuesComeBackThroughANewConnection) {
    TempDir dir;
    {
        SqliteStores st(dir.path() / "sub");
        LocalStorePtr s = st.open("/", "config");
        EXPECT_TRUE(s->data().empty());
        EXPECT_EQ(st.open("/", "config"), s);  // one store per path and name for the run
        EXPECT_NE(st.open("", "config"), s);
        fill(*s);
        EXPECT_EQ(st.flush(*s), Stores::WRITTEN);
        EXPECT_FALSE(s->isDirty());
        st.open("", "config")->set("other", 1);
        EXPECT_EQ(st.flush(*st.open("", "config")), Stores::WRITTEN);
    }
    // The saves hold the player's credential: the folder and the file are the user's alone.
    EXPECT_EQ(fs::status(dir.path() / "sub").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir.path() / "sub" / SqliteStores::FILE_NAME).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    SqliteStores again(dir.path() / "sub");
    expectFilled(*again.open("/", "config"));
    EXPECT_EQ(again.open("", "config")->data().size(), 1u);
    EXPECT_TRUE(again.open("/", "info")->data().empty());

    // A flush replaces the whole store: removed keys are gone.
    LocalStorePtr s = again.open("/", "config");
    s->remove("ba");
    EXPECT_EQ(again.flush(*s), Stores::WRITTEN);
    SqliteStores third(dir.path() / "sub");
    EXPECT_FALSE(third.open("/", "config")->has("ba"));
}

TEST(SqliteStores, ChangesNotFlushedAreWrittenWhenThePlatformCloses) {
    TempDir dir;
    {
        SqliteStores st(dir.path());
        st.open("", "hyouka")->set("sts", 2);
    }
    SqliteStores again(dir.path());
    EXPECT_EQ(again.open("", "hyouka")->get("sts").toInt(), 2);
}

// Runs fn in a child process; as root the child drops to an unprivileged user so that permissions
// hold. Answers the child's exit code.
int inChild(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SqliteStores, ReadOnlyFolderFailsTheFlushAndKeepsTheValues) {
    TempDir dir;
    fs::path fresh = dir.path() / "fresh", old = dir.path() / "old";
    fs::create_directories(fresh);
    {
        SqliteStores st(old);
        st.open("/", "info")->set("posSave", 3);
        ASSERT_EQ(st.flush(*st.open("/", "info")), Stores::WRITTEN);
    }
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(fresh, fs::perms(0555));
    fs::permissions(old / SqliteStores::FILE_NAME, fs::perms(0444));
    fs::permissions(old, fs::perms(0555));

    int rc = inChild([&] {
        SqliteStores st(fresh);
        LocalStorePtr s = st.open("/", "config");
        s->set("volSe", 4);
        if (st.flush(*s) != Stores::FAILED) return 1;
        if (s->get("volSe").toInt() != 4 || !s->isDirty()) return 2;
        if (fs::exists(fresh / SqliteStores::FILE_NAME)) return 3;

        SqliteStores st2(old);
        LocalStorePtr o = st2.open("/", "info");
        if (o->get("posSave").toInt() != 3) return 4;
        o->set("posSave", 5);
        if (st2.flush(*o) != Stores::FAILED) return 5;
        if (o->get("posSave").toInt() != 5) return 6;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    SqliteStores check(old);
    EXPECT_EQ(check.open("/", "info")->get("posSave").toInt(), 3);
}

TEST(SqliteStores, BrokenDatabaseFileFailsWithoutACrash) {
    TempDir dir;
    {
        std::ofstream f(dir.path() / SqliteStores::FILE_NAME, std::ios::binary);
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(i * 37));
    }
    SqliteStores st(dir.path());
    EXPECT_THROW(st.open("/", "config"), StoreError);
    LocalStore loose("/", "config");
    loose.set("a", 1);
    EXPECT_EQ(st.flush(loose), Stores::FAILED);
    EXPECT_FALSE(st.lastError().empty());

    // A database cut short after it was written.
    TempDir dir2;
    {
        SqliteStores w(dir2.path());
        LocalStorePtr s = w.open("/", "data0");
        s->set("ba", Bytes(200000, 7));
        ASSERT_EQ(w.flush(*s), Stores::WRITTEN);
    }
    fs::resize_file(dir2.path() / SqliteStores::FILE_NAME, 5000);
    SqliteStores r(dir2.path());
    EXPECT_THROW(r.open("/", "data0"), StoreError);
}

TEST(StoreValue, TypedReads) {
    EXPECT_EQ(StoreValue(4.0).toInt(), 4);
    EXPECT_EQ(StoreValue(-4.9).toInt(), -4);
    EXPECT_EQ(StoreValue(4294967296.0 + 3).toInt(), 3);
    EXPECT_EQ(StoreValue(NAN).toInt(), 0);
    EXPECT_EQ(StoreValue("12").toInt(), 12);
    EXPECT_EQ(StoreValue("2.45").toReal(), 2.45);
    EXPECT_EQ(StoreValue("abc").toInt(), 0);
    EXPECT_EQ(StoreValue("").toInt(), 0);
    EXPECT_EQ(StoreValue("4x").toInt(), 0);
    EXPECT_EQ(StoreValue(Bytes{1}).toInt(), 0);
    EXPECT_EQ(StoreValue().toInt(), 0);
    EXPECT_EQ(StoreValue(true).toInt(), 1);
    EXPECT_TRUE(std::isnan(StoreValue("x").toReal()));
    EXPECT_TRUE(StoreValue(2).toBool());
    EXPECT_FALSE(StoreValue(0.0).toBool());
    EXPECT_FALSE(StoreValue().toBool());
    EXPECT_EQ(StoreValue(7).toText(), "7");
    EXPECT_EQ(StoreValue(false).toText(), "false");
    EXPECT_TRUE(StoreValue(3).toBytes().empty());
}

}  // namespace
}  // namespace plat
