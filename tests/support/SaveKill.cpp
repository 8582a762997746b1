/*
 * Interrupts a save in a child process and lets a second child judge what is left on disk. The
 * seed ties the two together: fillSaveState spreads it over several fields, and the checker
 * recovers it from vals[5] and expects the other fields to agree. Pipes carry the writer's ready
 * signal and the seed that was found, while exit codes carry the verdict.
 */
#include "support/SaveKill.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Env.h"
#include "Main.h"
#include "Pal.h"
#include "support/FaultVfs.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"

namespace orv::test {
namespace {

constexpr int SLOT = 3;

[[noreturn]] void saveLoop(const std::filesystem::path& dir, int ready) {
    SaveRun run(dir);
    int seed = 0;
    Main::loadInf();
    Main::repairInf();
    // Carries on from the seed already in the slot, so the numbers keep growing over rounds on the
    // same folder: vals[5] = 1007 gives 7, and the first save here is 8.
    if (Main::infSave[SLOT].umu && Main::loadData(SLOT) == 0) seed = Main::vals[5] - 1000;
    for (bool first = true;; first = false) {
        ++seed;
        Main::initPals();
        for (auto& a : Main::azks) a.reset();
        fillSaveState(2, 3, 3, seed);
        Main::saveData(SLOT);
        if (!Main::isSaveOk()) _exit(3);
        // Signals only after a whole save, so the slot must hold a loadable state whenever the
        // kill comes.
        if (first && write(ready, "x", 1) != 1) _exit(5);
    }
}

// The play time a save of `seed` stores in its index row.
double playTimeOf(int seed) {
    return seed * 1000.0;
}

int checkSlot(const std::filesystem::path& dir, int out, bool rowToo) {
    SaveRun run(dir);
    if (!Main::loadInf()) return 1;
    // As the start-up does once the tables are loaded.
    Main::repairInf();
    if (!Main::existSave || !Main::infSave[SLOT].umu) return 2;
    // Copied before loadData runs, so the row compared below is the one the index held.
    const Main::SaveInf row = Main::infSave[SLOT];
    if (Main::loadData(SLOT) != 0) return 3;
    int seed = Main::vals[5] - 1000;
    // Every part of the state belongs to the same save.
    if (Main::getGold() != 4000 + seed || Main::playerNm != "Mira" + std::to_string(seed) ||
        Main::flgs[500] != (seed % 2 == 1) || Main::getSuuAzk() != 3 || Main::getSuuPal() != 2)
        return 4;
    // Only killAtChange asks for this; the writer of killRound does not set playTime from its
    // seed.
    if (rowToo && (row.playTime != playTimeOf(seed) || row.cntlChrNm != Main::playerNm)) return 6;
    return write(out, &seed, sizeof seed) == sizeof seed ? 0 : 5;
}

// Reads the checker's verdict and the seed it found.
template <typename Round>
void check(const std::filesystem::path& dir, Round& res, bool rowToo) {
    int out[2];
    if (pipe(out) != 0) return;
    res.rc = inChild([&] {
        close(out[0]);
        return checkSlot(dir, out[1], rowToo);
    });
    // The parent's write end must be closed before the read. Otherwise a checker that returned
    // without writing a seed would leave the read waiting forever instead of meeting the end of
    // the pipe.
    close(out[1]);
    if (read(out[0], &res.seed, sizeof res.seed) != sizeof res.seed) res.seed = -1;
    close(out[0]);
    static const char* whats[] = {"",
                                  "the index did not read",
                                  "the index lost the slot",
                                  "the slot did not load",
                                  "the slot mixes two saves",
                                  "no answer",
                                  "the index row is from another save than the slot"};
    res.what = res.rc >= 0 && res.rc <= 6 ? whats[res.rc] : "the checker failed";
}

}  // namespace

KillRound killRound(const std::filesystem::path& dir, std::mt19937& rnd, int maxPauseUs) {
    KillRound res;
    int ready[2];
    if (pipe(ready) != 0) return res;
    pid_t w = fork();
    if (w == 0) {
        close(ready[0]);
        saveLoop(dir, ready[1]);
    }
    // Closed for the same reason: if the writer dies before its first save, the read returns 0 and
    // started is false.
    close(ready[1]);
    char c = 0;
    bool started = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (started) usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxPauseUs)(rnd)));
    kill(w, SIGKILL);
    int status = 0;
    // Reaps the writer, so it is gone before the checker opens the stores.
    waitpid(w, &status, 0);
    if (!started) {
        res.what = "the writer stopped before its first save";
        return res;
    }
    check(dir, res, false);
    return res;
}

PointRound killAtChange(const std::filesystem::path& dir, int at) {
    PointRound res;
    int rc = inChild([&] {
        // Under the stores' first open: every file the save touches goes through it.
        FaultVfs vfs;
        SaveRun run(dir);
        int seed = 1;
        if (Main::loadInf() && Main::infSave[SLOT].umu && Main::loadData(SLOT) == 0)
            seed = Main::vals[5] - 1000 + 1;
        Main::initPals();
        for (auto& a : Main::azks) a.reset();
        fillSaveState(2, 3, 3, seed);
        // The checker compares the row's play time with playTimeOf exactly, so it is set just
        // before the save.
        Main::playTime = static_cast<int64_t>(playTimeOf(seed));
        Main::lastTime = plat::env().clock->nowMs();
        // Armed after the loading and filling, so the stop falls in the save itself.
        vfs.arm(FaultVfs::Act::EXIT, at);
        Main::saveData(SLOT);
        // Reached only when the save ended before the change numbered `at`.
        return Main::isSaveOk() ? 7 : 8;
    });
    res.past = rc == 7;
    // Code 7 means the save completed and 0 is the expected early stop. Others, such as 8 for a
    // failed save or 98 for an exception, end the round unchecked.
    if (rc != 0 && rc != 7) {
        res.what = "the writer failed (" + std::to_string(rc) + ")";
        return res;
    }
    check(dir, res, true);
    return res;
}

}  // namespace orv::test
