/*
 * Wraps the default SQLite file layer: xOpen pairs each file SQLite opens with one of the real
 * layer, and the other calls are handed on to that. Writes, truncations, syncs and deletes first
 * ask refuse(), which counts them and applies the armed act. The state is one static object shared
 * by all of it, so only one FaultVfs may live at a time, and connections opened through it must be
 * closed before it is destroyed.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace orv::test {
namespace {

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    FaultVfs::Act act = FaultVfs::Act::NONE;
    int at = 0;
    int count = 0;
};
// Static because SQLite calls plain functions that get no FaultVfs object. SQLite also keeps the
// address of `vfs` while it is registered, so the state must not move.
State state;

// SQLite allocates this struct itself from szOsFile and passes it around as a sqlite3_file*, so
// `base` must stay the first member for the casts to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// True when the change must not happen; a kill ends the process before it.
bool refuse() {
    // Counting goes on with NONE too, so a first run can tell how many changes an operation makes
    // and later runs can act at each of them. With arm(DISK_FULL, 2) changes 0 and 1 pass, and 2
    // and all later ones are refused.
    int n = state.count++;
    if (state.act == FaultVfs::Act::NONE || n < state.at) return false;
    // _exit runs no destructors or exit handlers, so SQLite gets no chance to roll back or to
    // remove its journal, and the next process to open the database finds it as a kill would leave
    // it.
    if (state.act == FaultVfs::Act::EXIT) _exit(0);
    // READ_ONLY_FOLDER gets here too and lets the change through, as its refusal is made in xOpen.
    return state.act == FaultVfs::Act::DISK_FULL;
}

int xClose(sqlite3_file* f) {
    // The real file has its own allocation, made in xOpen. SQLite frees only the wrapper, so the
    // real one is closed and freed here.
    sqlite3_file* r = real(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (refuse()) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (refuse()) return SQLITE_FULL;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (refuse()) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 methods only: no shared memory, so the journal stays a rollback journal.
const sqlite3_io_methods methods = {1,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open if pMethods is set. Null until the end, it keeps
    // xClose away from a wrapper that has no real file.
    file->base.pMethods = nullptr;
    // Only a file that would have to be created is refused: an existing database still opens, but
    // its journal cannot be made. A null name, which SQLite uses for temporary files, passes.
    // Neither the count nor `at` matters here.
    if (state.act == FaultVfs::Act::READ_ONLY_FOLDER && (flags & SQLITE_OPEN_CREATE) && name &&
        access(name, F_OK) != 0)
        return SQLITE_CANTOPEN;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(state.real->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    // Zeroed so that after a failed open a non-null pMethods can only come from the real layer,
    // which then still needs its xClose.
    std::memset(file->real, 0, static_cast<size_t>(state.real->szOsFile));
    int rc = state.real->xOpen(state.real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        sqlite3_free(file->real);
        return rc;
    }
    file->base.pMethods = &methods;
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Deleting the journal is what commits a transaction.
    if (refuse()) return SQLITE_IOERR_DELETE;
    return state.real->xDelete(state.real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state.real->xAccess(state.real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return state.real->xFullPathname(state.real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return state.real->xDlOpen(state.real, name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    state.real->xDlError(state.real, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return state.real->xDlSym(state.real, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h) {
    state.real->xDlClose(state.real, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return state.real->xRandomness(state.real, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return state.real->xSleep(state.real, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return state.real->xCurrentTime(state.real, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return state.real->xGetLastError(state.real, n, out);
}

}  // namespace

FaultVfs::FaultVfs() {
    sqlite3_initialize();
    state = State{};
    // Looked up before this layer is registered as the default. Afterwards the lookup would return
    // this layer, and its calls would go round in circles.
    state.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& v = state.vfs;
    v.iVersion = 1;
    // The wrapper's size only, since xOpen allocates the real file separately with the real
    // layer's own szOsFile.
    v.szOsFile = sizeof(File);
    v.mxPathname = state.real->mxPathname;
    v.zName = "orvel-fault";
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    v.xAccess = xAccess;
    v.xFullPathname = xFullPathname;
    v.xDlOpen = xDlOpen;
    v.xDlError = xDlError;
    v.xDlSym = xDlSym;
    v.xDlClose = xDlClose;
    v.xRandomness = xRandomness;
    v.xSleep = xSleep;
    v.xCurrentTime = xCurrentTime;
    v.xGetLastError = xGetLastError;
    // The 1 makes it the default, so code that opens a database without naming a file layer goes
    // through it unchanged.
    sqlite3_vfs_register(&v, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&state.vfs);
    // Registering the real layer again with 1 makes it the default once more, whatever other
    // layers are registered.
    sqlite3_vfs_register(state.real, 1);
}

void FaultVfs::arm(Act act, int at) {
    state.act = act;
    state.at = at;
    state.count = 0;
}

int FaultVfs::changes() const {
    return state.count;
}

}  // namespace orv::test
