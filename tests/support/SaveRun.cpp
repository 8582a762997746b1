/*
 * Puts a test's own stores into the shared environment for the life of a SaveRun, and runs test
 * bodies in forked children so that their changes to global state stay out of the parent.
 */
#include "support/SaveRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>

#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "support/PlayState.h"

namespace orv::test {

SaveRun::SaveRun(const std::filesystem::path& dir) : sql(dir), stores(sql) {
    plat::env().stores = &stores;
    loadPlayState();
    Main::makeSaveState();
}

SaveRun::~SaveRun() {
    // Leaves the pointer alone if other stores have been installed since.
    if (plat::env().stores == &stores) plat::env().stores = nullptr;
}

plat::StoreValue onDisk(const std::filesystem::path& dir, const std::string& store, const std::string& key) {
    plat::SqliteStores reader(dir);
    return reader.open(Game::SAVE_PATH, store)->get(key);
}

int inChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (const std::exception&) {
            rc = 98;
        }
        // _exit skips the exit handlers and buffered output inherited from the parent.
        _exit(rc);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace orv::test
