#include "SqliteStores.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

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
        if (store->isDirty()) flush(*store);
    if (db_) sqlite3_close_v2(db_);
}

bool SqliteStores::connect(bool create) {
    if (db_) return true;
    std::filesystem::path file = folder_ / FILE_NAME;
    std::error_code ec;
    if (!create && !std::filesystem::exists(file, ec)) return false;
    // Saves hold the player's server credential: the folder and the file are the user's alone.
    if (create && std::filesystem::create_directories(folder_, ec))
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    bool made = create && !std::filesystem::exists(file, ec);
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_extended_result_codes(db, 1);
        // The schema check also reads the header, so a file that is no database fails here.
        Stmt st(db, "SELECT count(*) FROM sqlite_schema");
        if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW) rc = SQLITE_NOTADB;
    }
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 0 && !exec(db, SCHEMA))
        rc = sqlite3_errcode(db);
    if (rc != SQLITE_OK) {
        error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    if (made)
        std::filesystem::permissions(
            file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    db_ = db;
    return true;
}

void SqliteStores::read(LocalStore& store) {
    std::error_code ec;
    bool exists = std::filesystem::exists(folder_ / FILE_NAME, ec);
    if (!connect(false)) {
        // Nothing written yet: an empty store. A file that is there but cannot be read is an error.
        if (!exists) return;
        throw StoreError("cannot open the store database: " + error_);
    }
    Stmt st(db_, "SELECT key, type, value FROM store_value WHERE path = ?1 AND store = ?2");
    if (!st.ok()) {
        // A read-only database that never got its table holds no stores.
        if (sqlite3_db_readonly(db_, "main") == 1) return;
        throw StoreError(std::string("cannot read the stores: ") + sqlite3_errmsg(db_));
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
    if (rc != SQLITE_DONE) throw StoreError(std::string("cannot read the stores: ") + sqlite3_errmsg(db_));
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
    if (!connect(true)) return FAILED;
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        error_ = sqlite3_errmsg(db_);
        return FAILED;
    }
    bool ok = true;
    {
        Stmt del(db_, "DELETE FROM store_value WHERE path = ?1 AND store = ?2");
        ok = del.ok();
        if (ok) {
            del.text(1, store.path());
            del.text(2, store.name());
            ok = sqlite3_step(del.get()) == SQLITE_DONE;
        }
        Stmt ins(db_, "INSERT INTO store_value(path, store, key, type, value) VALUES(?1, ?2, ?3, ?4, ?5)");
        ok = ok && ins.ok();
        for (auto it = store.data().begin(); ok && it != store.data().end(); ++it) {
            if (it->second.isNone()) continue;
            sqlite3_reset(ins.get());
            ins.text(1, store.path());
            ins.text(2, store.name());
            ins.text(3, it->first);
            sqlite3_bind_int(ins.get(), 4, it->second.type());
            ok = bindValue(ins, 5, it->second) && sqlite3_step(ins.get()) == SQLITE_DONE;
        }
        if (!ok) error_ = sqlite3_errmsg(db_);
    }
    if (ok && exec(db_, "COMMIT")) {
        store.markClean();
        return WRITTEN;
    }
    if (ok) error_ = sqlite3_errmsg(db_);
    exec(db_, "ROLLBACK");
    return FAILED;
}

}  // namespace plat
