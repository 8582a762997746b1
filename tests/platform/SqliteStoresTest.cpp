// The SQLite stores: typed values across connections and processes, read-only folders, broken files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include <sqlite3.h>

#include "Clock.h"
#include "SqliteStores.h"
#include "support/FaultVfs.h"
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
    fs::path journalless = dir.path() / "journalless";
    {
        SqliteStores st(journalless);
        st.open("/", "info")->set("posSave", 3);
        ASSERT_EQ(st.flush(*st.open("/", "info")), Stores::WRITTEN);
    }
    if (geteuid() == 0) {
        ASSERT_EQ(chown((journalless / SqliteStores::FILE_NAME).c_str(), 65534, 65534), 0);
    }
    fs::permissions(journalless, fs::perms(0555));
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

        // A writable file in a folder that takes no journal: the write fails at its first change,
        // and the message is that change's, not the next statement's.
        SqliteStores st3(journalless);
        LocalStorePtr j = st3.open("/", "info");
        j->set("posSave", 6);
        if (st3.flush(*j) != Stores::FAILED) return 7;
        std::string err = st3.lastError();
        if (err.find("not an error") != std::string::npos ||
            err.find(SqliteStores::FILE_NAME) == std::string::npos)
            return 8;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    SqliteStores check(old);
    EXPECT_EQ(check.open("/", "info")->get("posSave").toInt(), 3);
}

TEST(SqliteStores, AHotJournalOnAReadOnlyMediumFailsCleanly) {
    TempDir dir;
    fs::path folder = dir.path() / "ro", file = folder / SqliteStores::FILE_NAME;
    {
        SqliteStores st(folder);
        st.open("/", "info")->set("posSave", 3);
        ASSERT_EQ(st.flush(*st.open("/", "info")), Stores::WRITTEN);
    }
    // A writer cut off inside its transaction leaves its journal behind.
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN; UPDATE store_value SET value = 4", nullptr, nullptr, nullptr);
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));
    fs::permissions(file, fs::perms(0444));
    fs::permissions(folder, fs::perms(0555));
    fs::permissions(dir.path(), fs::perms(0755));
    int rc = inChild([&] {
        SqliteStores st(folder);
        LocalStorePtr s = st.open("/", "info");
        if (s->get("posSave").toInt() == 4) return 1;  // never the half-written value
        s->set("posSave", 5);
        if (st.flush(*s) != Stores::FAILED) return 2;
        if (st.lastError().find(file.string()) == std::string::npos) return 3;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    // Once the medium is writable again the journal is rolled back and the value is the saved one.
    SqliteStores st(folder);
    EXPECT_EQ(st.open("/", "info")->get("posSave").toInt(), 3);
}

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A healthy 8 KB database: the schema page and one table page holding five values of three stores.
Bytes healthyDatabase() {
    TempDir dir;
    {
        SqliteStores st(dir.path());
        st.open("", "hyouka")->set("sts", 2);
        EXPECT_EQ(st.flush(*st.open("", "hyouka")), Stores::WRITTEN);
        LocalStorePtr c = st.open("/", "config");
        c->set("volBgm", 4);
        c->set("volSe", 3);
        EXPECT_EQ(st.flush(*c), Stores::WRITTEN);
        LocalStorePtr i = st.open("/", "info");
        i->set("posSave", 1);
        i->set("slot", 5);
        EXPECT_EQ(st.flush(*i), Stores::WRITTEN);
    }
    return readAll(dir.path() / SqliteStores::FILE_NAME);
}

constexpr size_t PAGE = 4096;

uint16_t be16(const Bytes& b, size_t at) {
    return uint16_t(b[at] << 8 | b[at + 1]);
}

void put16(Bytes& b, size_t at, unsigned v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// KEPT: the file takes the save. MOVED: it is moved aside byte for byte and a fresh one takes the
// save. LEFT: it cannot be opened or read at all, is left as it is and every write fails, naming it.
// NOT_WRITTEN: the write itself fails (the file keeps its old values). EITHER: damage the check
// may or may not see; the rule below holds all the same.
enum Outcome { KEPT, MOVED, LEFT, NOT_WRITTEN, EITHER };

struct DamagedCase {
    const char* name;
    Outcome outcome;
    std::function<void(const fs::path& file, Bytes& bytes)> make;
    orv::test::FaultVfs::Act act = orv::test::FaultVfs::Act::NONE;
};

// Each damaged file or failing write either takes a save that then reads back, or the save fails;
// a file is never deleted, and a file that is not used is left as it was.
TEST(SqliteStores, DamagedDatabasesNeverReportALostSaveAsWritten) {
    using Act = orv::test::FaultVfs::Act;
    const Bytes healthy = healthyDatabase();
    ASSERT_EQ(healthy.size(), 2 * PAGE);
    ASSERT_EQ(be16(healthy, PAGE + 3), 5u);  // the five values on the table page
    auto keep = [](const fs::path&, Bytes&) {};
    const DamagedCase cases[] = {
        // The table page says its cells begin past the first one: the first read is fine, the write
        // overwrites live cells, and the values under "/" can no longer be read.
        {"content area starts inside the cells", MOVED,
         [](const fs::path&, Bytes& b) { put16(b, PAGE + 5, be16(b, PAGE + 5) + 25); }},
        // One cell points into the free gap: the write succeeds and the new value is gone after it.
        {"cell pointer into the free gap", MOVED,
         [](const fs::path&, Bytes& b) { put16(b, PAGE + 12, be16(b, PAGE + 5) - 11); }},
        // A torn first page: the header is gone, so the file is no database any more.
        {"zeroed header", MOVED, [](const fs::path&, Bytes& b) { std::fill(b.begin(), b.begin() + 100, 0); }},
        {"zeroed first page", MOVED,
         [](const fs::path&, Bytes& b) { std::fill(b.begin(), b.begin() + PAGE, 0); }},
        {"8 KB of random bytes", MOVED,
         [](const fs::path&, Bytes& b) {
             std::mt19937 rnd(5);
             for (auto& x : b) x = uint8_t(rnd());
         }},
        {"cut to 100 bytes", MOVED, [](const fs::path&, Bytes& b) { b.resize(100); }},
        {"cut in half", MOVED, [](const fs::path&, Bytes& b) { b.resize(PAGE); }},
        {"zeroed table page", MOVED,
         [](const fs::path&, Bytes& b) { std::fill(b.begin() + PAGE, b.end(), 0); }},
        {"a flipped bit in the table page's type", MOVED, [](const fs::path&, Bytes& b) { b[PAGE] ^= 1; }},
        {"a bit flipped every 300 bytes", EITHER,
         [](const fs::path&, Bytes& b) {
             for (size_t i = 150; i < b.size(); i += 300) b[i] ^= uint8_t(1 << (i % 8));
         }},
        {"zero bytes", KEPT, [](const fs::path&, Bytes& b) { b.clear(); }},
        {"a folder in its place", LEFT, [](const fs::path& f, Bytes&) { fs::create_directory(f); }},
        {"a link to /dev/zero", LEFT, [](const fs::path& f, Bytes&) { fs::create_symlink("/dev/zero", f); }},
        {"a link loop", LEFT, [](const fs::path& f, Bytes&) { fs::create_symlink(f, f); }},
        {"a full disk", NOT_WRITTEN, keep, Act::DISK_FULL},
        {"a read-only folder", NOT_WRITTEN, keep, Act::READ_ONLY_FOLDER},
        {"a read-only folder without a file", NOT_WRITTEN, [](const fs::path&, Bytes& b) { b.clear(); },
         Act::READ_ONLY_FOLDER},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.path() / SqliteStores::FILE_NAME;
        Bytes bytes = healthy;
        c.make(file, bytes);
        std::error_code ec;
        const bool made = fs::exists(fs::symlink_status(file, ec));
        if (!made && !(c.act == Act::READ_ONLY_FOLDER && bytes.empty())) writeAll(file, bytes);

        std::vector<std::string> traces;
        Stores::Flush written;
        std::string unusable;
        {
            orv::test::FaultVfs vfs;
            vfs.arm(c.act);
            SqliteStores st(dir.path());
            st.setTrace([&](const std::string& t) { traces.push_back(t); });
            LocalStorePtr s;
            ASSERT_NO_THROW(s = st.open("/", "config"));
            s->set("volSe", 9);
            written = st.flush(*s);
            if (written == Stores::FAILED) {
                EXPECT_NE(st.lastError().find(file.string()), std::string::npos) << st.lastError();
            }
            unusable = st.unusableFile();
            EXPECT_EQ(st.openNote(), traces.empty() ? "" : traces[0]);
        }
        // The rule: a save reported written reads back on a fresh connection.
        if (written == Stores::WRITTEN) {
            SqliteStores again(dir.path());
            EXPECT_EQ(again.open("/", "config")->get("volSe").toInt(), 9);
        }

        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("stores.db.damaged-", 0) == 0) aside.push_back(e.path());
        switch (c.outcome) {
            case KEPT:
                EXPECT_EQ(written, Stores::WRITTEN);
                EXPECT_TRUE(aside.empty());
                EXPECT_TRUE(traces.empty());
                break;
            case MOVED: {
                EXPECT_EQ(written, Stores::WRITTEN);
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(readAll(aside[0]), bytes);  // kept for recovery, byte for byte
                ASSERT_FALSE(traces.empty());
                EXPECT_NE(traces[0].find("moved to " + aside[0].string()), std::string::npos) << traces[0];
                // Stamped with the wall clock's day, whatever clock the game runs on.
                LocalDate d = SystemClock().localDate();
                char day[16];
                std::snprintf(day, sizeof day, "%04d%02d%02d", d.year, d.month, d.day);
                EXPECT_EQ(aside[0].filename().string().substr(18, 8), day);
                break;
            }
            case LEFT:
                EXPECT_EQ(written, Stores::FAILED);
                EXPECT_TRUE(aside.empty());
                EXPECT_EQ(unusable, file.string());
                if (fs::is_regular_file(file, ec)) {
                    EXPECT_EQ(readAll(file), bytes);
                }
                ASSERT_FALSE(traces.empty());
                EXPECT_NE(traces[0].find(file.string()), std::string::npos) << traces[0];
                break;
            case NOT_WRITTEN:
                EXPECT_EQ(written, Stores::FAILED);
                EXPECT_TRUE(aside.empty());
                EXPECT_TRUE(unusable.empty());
                if (!bytes.empty()) {
                    SqliteStores again(dir.path());
                    EXPECT_EQ(again.open("/", "config")->get("volSe").toInt(), 3);
                }
                break;
            case EITHER:
                if (written == Stores::FAILED) {
                    EXPECT_TRUE(aside.empty());
                }
                break;
        }
        // The file the save went to (or the one left alone) is still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file, ec)) || bytes.empty());
    }
}

TEST(SqliteStores, ADatabaseThatCannotBeOpenedFailsEveryWriteOfTheRun) {
    TempDir dir;
    fs::path file = dir.path() / SqliteStores::FILE_NAME;
    fs::create_symlink("/dev/zero", file);
    std::vector<std::string> traces;
    SqliteStores st(dir.path());
    st.setTrace([&](const std::string& t) { traces.push_back(t); });
    LocalStorePtr s = st.open("/", "info");
    EXPECT_TRUE(s->data().empty());
    s->set("posSave", 2);
    EXPECT_EQ(st.flush(*s), Stores::FAILED);
    EXPECT_EQ(st.lastError(), "cannot open the store database " + file.string() + ": not a regular file");
    // Mended while the game runs, the file is still not written from stores that were read empty.
    fs::remove(file);
    EXPECT_EQ(st.flush(*s), Stores::FAILED);
    EXPECT_TRUE(st.open("/", "config")->data().empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(traces.size(), 1u);
}

TEST(SqliteStores, AFailedFlushAtExitGoesToTheTrace) {
    TempDir dir;
    fs::create_directory(dir.path() / SqliteStores::FILE_NAME);
    std::vector<std::string> traces;
    {
        SqliteStores st(dir.path());
        st.open("/", "config")->set("volSe", 2);
        st.setTrace([&](const std::string& t) { traces.push_back(t); });
    }
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].rfind("<SqliteStores#close> flush failed store=config path=/ cannot open", 0), 0u)
        << traces[0];
}

TEST(SqliteStores, ASecondDamagedFileGetsItsOwnName) {
    TempDir dir;
    fs::path file = dir.path() / SqliteStores::FILE_NAME;
    Bytes cut = healthyDatabase();
    cut.resize(PAGE);
    for (int i = 0; i < 2; ++i) {
        writeAll(file, cut);
        SqliteStores st(dir.path());
        EXPECT_TRUE(st.open("/", "config")->data().empty());
    }
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("stores.db.damaged-", 0) == 0) {
            ++n;
            EXPECT_EQ(readAll(e.path()), cut);
        }
    EXPECT_EQ(n, 2);
    // A fresh database took the place of the second one.
    SqliteStores st(dir.path());
    LocalStorePtr s = st.open("/", "config");
    s->set("volSe", 1);
    EXPECT_EQ(st.flush(*s), Stores::WRITTEN);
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
