#pragma once
// The named stores in one SQLite database in the user's data folder. A flush is one transaction.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "LocalStore.h"

struct sqlite3;

namespace plat {

// $XDG_DATA_HOME/orvel, else ~/.local/share/orvel.
std::filesystem::path defaultStoreFolder();

class SqliteStores : public Stores {
public:
    static constexpr const char* FILE_NAME = "stores.db";

    // The database is made in `folder` (and the folder with it) on the first write.
    explicit SqliteStores(std::filesystem::path folder);
    // Writes every store changed since its last flush, as the platform does when the app exits.
    ~SqliteStores() override;
    SqliteStores(const SqliteStores&) = delete;
    SqliteStores& operator=(const SqliteStores&) = delete;

    LocalStorePtr open(const std::string& path, const std::string& name) override;
    Flush flush(LocalStore& store) override;
    const std::filesystem::path& folder() const { return folder_; }
    // Last SQLite error, for the trace.
    const std::string& lastError() const { return error_; }

private:
    // Opens the database; with create false a missing file is not made. False on failure.
    bool connect(bool create);
    void read(LocalStore& store);

    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    std::map<std::pair<std::string, std::string>, LocalStorePtr> open_;
    std::string error_;
};

}  // namespace plat
