#include "SqliteStores.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "Clock.h"

namespace plat {
namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS store_value("
    " path TEXT NOT NULL, store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY(path, store, key)) WITHOUT ROWID";

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() { return st_; }
    void text(int i, const std::string& s) {
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A flush is one transaction made durable before it answers: after a kill or a power cut at any
// moment the database holds every store either as before the flush or as after it. The rollback
// journal (not WAL) keeps a database on a read-only medium readable.
void makeDurable(sqlite3* db) {
    exec(db, "PRAGMA synchronous=FULL");
}

bool bindValue(Stmt& st, int i, const StoreValue& v) {
    sqlite3_stmt* s = st.get();
    switch (v.type()) {
        case StoreValue::BOOL:
        case StoreValue::INT:
            return sqlite3_bind_int64(s, i, v.toInt()) == SQLITE_OK;
        case StoreValue::REAL:
            return sqlite3_bind_double(s, i, v.toReal()) == SQLITE_OK;
        case StoreValue::TEXT: {
            const std::string& t = v.toText();
            return sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK;
        }
        case StoreValue::BYTES: {
            const Bytes& b = v.toBytes();
            // A zero-length blob with a null pointer would bind as NULL.
            static const uint8_t none = 0;
            return sqlite3_bind_blob(s, i, b.empty() ? &none : b.data(), static_cast<int>(b.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        default:
            return sqlite3_bind_null(s, i) == SQLITE_OK;
    }
}

StoreValue columnValue(sqlite3_stmt* s, int type, int col) {
    switch (type) {
        case StoreValue::BOOL:
            return StoreValue(sqlite3_column_int64(s, col) != 0);
        case StoreValue::INT:
            return StoreValue(static_cast<int>(sqlite3_column_int64(s, col)));
        case StoreValue::REAL:
            return StoreValue(sqlite3_column_double(s, col));
        case StoreValue::TEXT: {
            const unsigned char* t = sqlite3_column_text(s, col);
            int n = sqlite3_column_bytes(s, col);
            return StoreValue(t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n))
                                : std::string());
        }
        case StoreValue::BYTES: {
            const void* b = sqlite3_column_blob(s, col);
            int n = sqlite3_column_bytes(s, col);
            const auto* p = static_cast<const uint8_t*>(b);
            return StoreValue(b ? Bytes(p, p + n) : Bytes());
        }
        default:
            return StoreValue();
    }
}

}  // namespace

std::filesystem::path defaultStoreFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "orvel";
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] ? home : "";
    if (h.empty()) {
        if (const passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
    }
    if (h.empty()) h = ".";
    return std::filesystem::path(h) / ".local" / "share" / "orvel";
}

SqliteStores::SqliteStores(std::filesystem::path folder) : folder_(std::move(folder)) {}

SqliteStores::~SqliteStores() {
    for (auto& [key, store] : open_)
        if (store->isDirty() && flush(*store) == FAILED)
            trace("<SqliteStores#close> flush failed store=" + key.second + " path=" + key.first + " " +
                  error_);
    if (db_) sqlite3_close_v2(db_);
}

SqliteStores::Check SqliteStores::openChecked(sqlite3*& db, std::string& why) const {
    // Only a regular file reaches here: one that is no database (a torn or overwritten header) is
    // damage like any other.
    auto verdict = [&](int rc) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB ? Check::DAMAGED : Check::FAILED;
    };
    int rc = sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return verdict(rc);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    {
        // The first read takes the header (a file that is no database fails here) and rolls back a
        // journal left by a write that was cut off.
        Stmt st(db, "SELECT count(*) FROM sqlite_schema");
        if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW) return verdict(sqlite3_errcode(db));
    }
    // Damage in pages that the first read does not touch shows only here. Once per open.
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file(), ec);
    Stmt chk(db, !ec && size <= FULL_CHECK_MAX ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    if (!chk.ok() || sqlite3_step(chk.get()) != SQLITE_ROW) return verdict(sqlite3_errcode(db));
    const unsigned char* res = sqlite3_column_text(chk.get(), 0);
    std::string verdictText = res ? reinterpret_cast<const char*>(res) : "";
    if (verdictText == "ok") return Check::OK;
    // One trace line: the report's lines joined.
    for (char& ch : verdictText)
        if (ch == '\n') ch = ' ';
    why = verdictText;
    return Check::DAMAGED;
}

bool SqliteStores::moveAside(std::string& movedTo, std::string& why) const {
    // The moment the file was found, whatever clock the game runs on.
    LocalDate d = SystemClock().localDate();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    std::string from = file().string(), base = from + stamp;
    std::error_code ec;
    movedTo = base;
    for (int n = 2; std::filesystem::exists(movedTo, ec) || std::filesystem::exists(movedTo + "-journal", ec);
         ++n)
        movedTo = base + "-" + std::to_string(n);
    std::filesystem::rename(from, movedTo, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A journal belongs to the damaged file: left behind, it would be played into the fresh one.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        if (!std::filesystem::exists(from + side, ec)) continue;
        std::filesystem::rename(from + side, movedTo + side, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
    }
    return true;
}

bool SqliteStores::refuse(const std::string& why) {
    error_ = why;
    broken_ = true;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    noteOpen("<SqliteStores#open> " + why);
    return false;
}

void SqliteStores::failed(const char* what) {
    error_ = std::string(what) + " " + file().string() + ": " + sqlite3_errmsg(db_);
}

bool SqliteStores::connect(bool create) {
    if (db_) return true;
    if (broken_) return false;
    std::filesystem::path file = this->file();
    std::error_code ec;
    // A file whose presence cannot be told is treated as there, so it is never written over.
    bool exists = std::filesystem::exists(file, ec) || ec;
    if (!exists && !create) return false;
    if (exists) {
        // A folder, a device or a link that leads nowhere is no file of ours: never written to.
        std::filesystem::file_status st = std::filesystem::status(file, ec);
        if (ec || !std::filesystem::is_regular_file(st))
            return refuse("cannot open the store database " + file.string() + ": " +
                          (ec ? ec.message() : std::string("not a regular file")));
        sqlite3* db = nullptr;
        std::string why;
        Check c = openChecked(db, why);
        if (c == Check::OK) {
            if (sqlite3_db_readonly(db, "main") == 0 && !exec(db, SCHEMA)) {
                why = sqlite3_errmsg(db);
                sqlite3_close_v2(db);
                return refuse("cannot open the store database " + file.string() + ": " + why);
            }
            makeDurable(db);
            db_ = db;
            return true;
        }
        sqlite3_close_v2(db);
        if (c == Check::FAILED) return refuse("cannot open the store database " + file.string() + ": " + why);
        // Never deleted: the player or a support request can still recover what it holds.
        std::string movedTo, whyNot;
        if (!moveAside(movedTo, whyNot))
            return refuse("the store database " + file.string() + " is damaged (" + why +
                          ") and cannot be moved aside: " + whyNot);
        noteOpen("<SqliteStores#open> damaged store database moved to " + movedTo + " (" + why +
                 "); a fresh one is made");
    }
    // Saves hold the player's server credential: the folder and the file are the user's alone.
    if (std::filesystem::create_directories(folder_, ec))
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_extended_result_codes(db, 1);
        if (!exec(db, SCHEMA)) rc = sqlite3_errcode(db);
    }
    if (rc != SQLITE_OK) {
        error_ = "cannot make the store database " + file.string() + ": " +
                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        // Nothing was there to lose: the next write tries again.
        return false;
    }
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    makeDurable(db);
    db_ = db;
    return true;
}

void SqliteStores::read(LocalStore& store) {
    // Nothing written yet, or a file that cannot be used (its writes fail): an empty store.
    if (!connect(false)) return;
    Stmt st(db_, "SELECT key, type, value FROM store_value WHERE path = ?1 AND store = ?2");
    if (!st.ok()) {
        // A read-only database that never got its table holds no stores.
        if (sqlite3_db_readonly(db_, "main") == 1) return;
        refuse(std::string("cannot read the store database ") + file().string() + ": " + sqlite3_errmsg(db_));
        return;
    }
    st.text(1, store.path());
    st.text(2, store.name());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.get(), 0);
        std::string key(k ? reinterpret_cast<const char*>(k) : "",
                        static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)));
        store.set(key, columnValue(st.get(), sqlite3_column_int(st.get(), 1), 2));
    }
    if (rc != SQLITE_DONE) {
        std::string why = sqlite3_errmsg(db_);
        // Half a store is worse than none.
        store.clear();
        refuse("cannot read the store database " + file().string() + ": " + why);
    }
    store.markClean();
}

LocalStorePtr SqliteStores::open(const std::string& path, const std::string& name) {
    auto key = std::make_pair(path, name);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    auto store = std::make_shared<LocalStore>(path, name);
    read(*store);
    open_.emplace(key, store);
    return store;
}

Stores::Flush SqliteStores::flush(LocalStore& store) {
    return flushAll({&store});
}

Stores::Flush SqliteStores::flushAll(const std::vector<LocalStore*>& stores) {
    if (!connect(true)) return FAILED;
    // Each failure takes its message at once: the next statement would replace it.
    auto fail = [&] {
        failed("cannot write the store database");
        return false;
    };
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        fail();
        return FAILED;
    }
    bool ok = [&] {
        Stmt del(db_, "DELETE FROM store_value WHERE path = ?1 AND store = ?2");
        Stmt ins(db_, "INSERT INTO store_value(path, store, key, type, value) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!del.ok() || !ins.ok()) return fail();
        for (LocalStore* store : stores) {
            sqlite3_reset(del.get());
            del.text(1, store->path());
            del.text(2, store->name());
            if (sqlite3_step(del.get()) != SQLITE_DONE) return fail();
            for (const auto& [key, value] : store->data()) {
                if (value.isNone()) continue;
                sqlite3_reset(ins.get());
                ins.text(1, store->path());
                ins.text(2, store->name());
                ins.text(3, key);
                sqlite3_bind_int(ins.get(), 4, value.type());
                if (!bindValue(ins, 5, value) || sqlite3_step(ins.get()) != SQLITE_DONE) return fail();
            }
        }
        return true;
    }();
    if (ok && exec(db_, "COMMIT")) {
        for (LocalStore* store : stores) store->markClean();
        return WRITTEN;
    }
    if (ok) fail();
    exec(db_, "ROLLBACK");
    return FAILED;
}

}  // namespace plat
