#pragma once
// The named stores in one SQLite database in the user's data folder. A flush is one transaction.
// The file is checked when it is first opened: a damaged one (a regular file that is no database
// or fails the check) is moved aside under a dated name in the same folder and a fresh one made;
// one that cannot be opened or read at all (no permission, a folder, a device, a link loop) gives
// empty stores whose writes fail for the rest of the run, so nothing in it is overwritten.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LocalStore.h"

struct sqlite3;

namespace plat {

// $XDG_DATA_HOME/orvel, else ~/.local/share/orvel.
std::filesystem::path defaultStoreFolder();

class SqliteStores : public Stores {
public:
    static constexpr const char* FILE_NAME = "stores.db";
    // Files up to this size get the full integrity check when opened, larger ones the quick check.
    static constexpr std::uintmax_t FULL_CHECK_MAX = 4u << 20;

    // The database is made in `folder` (and the folder with it) on the first write.
    explicit SqliteStores(std::filesystem::path folder);
    // Writes every store changed since its last flush, as the platform does when the app exits.
    ~SqliteStores() override;
    SqliteStores(const SqliteStores&) = delete;
    SqliteStores& operator=(const SqliteStores&) = delete;

    LocalStorePtr open(const std::string& path, const std::string& name) override;
    Flush flush(LocalStore& store) override;
    Flush flushAll(const std::vector<LocalStore*>& stores) override;
    std::string unusableFile() const override { return broken_ ? file().string() : std::string(); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / FILE_NAME; }
    // The last failure, naming the database file.
    const std::string& lastError() const { return error_; }

private:
    enum class Check { OK, DAMAGED, FAILED };

    // Opens the database; with create false a missing file is not made. False on failure.
    bool connect(bool create);
    // Opens the existing file and checks it; `why` names what is wrong when it is not OK.
    Check openChecked(sqlite3*& db, std::string& why) const;
    // Renames the damaged file (and its journal) to a dated name not yet taken; false when it cannot.
    bool moveAside(std::string& movedTo, std::string& why) const;
    // A file that is there but cannot be used: every later write fails. Answers false.
    bool refuse(const std::string& why);
    // The failing call's message, taken at once before another statement replaces it.
    void failed(const char* what);
    void read(LocalStore& store);

    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    bool broken_ = false;
    std::map<std::pair<std::string, std::string>, LocalStorePtr> open_;
    std::string error_;
};

}  // namespace plat
