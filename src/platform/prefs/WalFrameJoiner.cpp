/*
 * Wraps SQLite's default file layer and forwards to it, except that a 24-byte write to a
 * write-ahead log is first held in memory. If the next write is the page right behind it, both go
 * out together; any other write, and nearly every other call on the file, sends the held bytes out
 * first. Each open file holds its own header, so files do not mix. Register sets gReal before
 * SQLite learns of the layer, and every forwarding function relies on that.
 */
#include "platform/prefs/WalFrameJoiner.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace lc {

namespace {

constexpr int kFrameHeader = 24;
// Bounds the buffer, not the page size: a 16384-byte page is written on its own after its header
// has been flushed.
constexpr int kLargestJoinedPage = 8192;

sqlite3_vfs* gReal = nullptr;

struct JoinFile {
    sqlite3_file base;  // must come first: SQLite sees this
    sqlite3_file* real = nullptr;
    bool wal = false;
    bool pending = false;  // a frame header waits for its page
    sqlite3_int64 pendingOffset = 0;
    unsigned char frame[kFrameHeader + kLargestJoinedPage];
};

// Rounded up to a multiple of 16 so the real layer's file object, placed right behind, stays
// aligned: 8248 bytes would become 8256.
constexpr std::size_t kJoinFileSize = (sizeof(JoinFile) + 15) & ~std::size_t(15);

JoinFile* Of(sqlite3_file* f) { return reinterpret_cast<JoinFile*>(f); }
const sqlite3_io_methods* Real(JoinFile* f) { return f->real->pMethods; }

// The pending mark is cleared before the write, so a failure is reported to one caller and the
// header is not written again.
int Flush(JoinFile* f) {
    if (!f->pending) return SQLITE_OK;
    f->pending = false;
    return Real(f)->xWrite(f->real, f->frame, kFrameHeader, f->pendingOffset);
}

// The real file is closed even when the flush fails, and the flush's error then wins. The
// destructor is called by hand because SQLite owns the memory.
int Close(sqlite3_file* file) {
    JoinFile* f = Of(file);
    const int flushed = Flush(f);
    const int rc = Real(f)->xClose(f->real);
    f->~JoinFile();
    return flushed != SQLITE_OK ? flushed : rc;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    JoinFile* f = Of(file);
    if (!f->wal) return Real(f)->xWrite(f->real, data, amount, offset);
    // A header held for offset 32 is joined only by a write at 56; with a 1024-byte page, one
    // write of 1048 bytes then starts at 32.
    if (f->pending && offset == f->pendingOffset + kFrameHeader && amount <= kLargestJoinedPage) {
        std::memcpy(f->frame + kFrameHeader, data, static_cast<std::size_t>(amount));
        f->pending = false;
        return Real(f)->xWrite(f->real, f->frame, kFrameHeader + amount, f->pendingOffset);
    }
    if (int rc = Flush(f); rc != SQLITE_OK) return rc;
    // Only the length is tested. SQLITE_OK here means the bytes were copied, so a disk error for
    // them surfaces at a later call.
    if (amount == kFrameHeader) {
        std::memcpy(f->frame, data, kFrameHeader);
        f->pending = true;
        f->pendingOffset = offset;
        return SQLITE_OK;
    }
    return Real(f)->xWrite(f->real, data, amount, offset);
}

// Every other call sees the file as written so far.
#define LC_FLUSHED(call)                                     \
    JoinFile* f = Of(file);                                  \
    if (int flushed = Flush(f); flushed != SQLITE_OK) return flushed; \
    return Real(f)->call

// The flush puts a held header where the read can find it; if it fails, its error is returned and
// the read is not tried.
int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    LC_FLUSHED(xRead(f->real, data, amount, offset));
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) { LC_FLUSHED(xTruncate(f->real, size)); }
int Sync(sqlite3_file* file, int flags) { LC_FLUSHED(xSync(f->real, flags)); }
// With a header held for offset 32 at the end of the file, the size is 56 only after the flush.
int FileSize(sqlite3_file* file, sqlite3_int64* size) { LC_FLUSHED(xFileSize(f->real, size)); }
int Lock(sqlite3_file* file, int level) { LC_FLUSHED(xLock(f->real, level)); }
int Unlock(sqlite3_file* file, int level) { LC_FLUSHED(xUnlock(f->real, level)); }
int CheckReservedLock(sqlite3_file* file, int* out) { LC_FLUSHED(xCheckReservedLock(f->real, out)); }
int FileControl(sqlite3_file* file, int op, void* arg) { LC_FLUSHED(xFileControl(f->real, op, arg)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    LC_FLUSHED(xShmMap(f->real, region, size, extend, out));
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) { LC_FLUSHED(xShmLock(f->real, offset, n, flags)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { LC_FLUSHED(xShmUnmap(f->real, deleteFlag)); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    LC_FLUSHED(xFetch(f->real, offset, amount, out));
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) { LC_FLUSHED(xUnfetch(f->real, offset, page)); }
#undef LC_FLUSHED

// This call and the two below cannot return an error code, so they forward without flushing and a
// held header stays held.
int SectorSize(sqlite3_file* file) { return Real(Of(file))->xSectorSize(Of(file)->real); }
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(Of(file))->xDeviceCharacteristics(Of(file)->real);
}
void ShmBarrier(sqlite3_file* file) { Real(Of(file))->xShmBarrier(Of(file)->real); }

// The order is fixed by sqlite3_io_methods. Version 3 announces the shared-memory and fetch calls,
// so Open demands the same version of the real file.
const sqlite3_io_methods kMethods = {
    3,        Close,       Read,    Write,  Truncate,   Sync,     FileSize,   Lock,     Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
    ShmUnmap, Fetch,       Unfetch,
};

// SQLite hands over szOsFile bytes: JoinFile goes in front, the real file object behind it. SQLite
// calls xClose whenever pMethods is set, even after a failed open, so it stays null until nothing
// can fail.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    JoinFile* f = new (file) JoinFile;
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kJoinFileSize);
    const int rc = gReal->xOpen(gReal, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
        f->~JoinFile();
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // The system layer must offer every call passed on (it always does on
    // the platforms we build for).
    if (f->real->pMethods->iVersion < 3) {
        f->real->pMethods->xClose(f->real);
        f->~JoinFile();
        return SQLITE_CANTOPEN;
    }
    // Only a file opened as a log gets joined writes; the database itself is written straight
    // through.
    f->wal = (flags & SQLITE_OPEN_WAL) != 0;
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return gReal->xDlSym(gReal, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { gReal->xDlClose(gReal, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int micro) { return gReal->xSleep(gReal, micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

sqlite3_vfs* Register() {
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs{};
    gReal = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 2;
    // Room for both objects in the one block SQLite allocates per file.
    vfs.szOsFile = static_cast<int>(kJoinFileSize) + gReal->szOsFile;
    vfs.mxPathname = gReal->mxPathname;
    vfs.zName = "lancafe-wal-join";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 leaves the default layer as it is, so only connections that ask for this name use it.
    sqlite3_vfs_register(&vfs, 0);
    return &vfs;
}

}  // namespace

const char* WalFrameJoinerVfs() {
    static sqlite3_vfs* vfs = Register();
    return vfs->zName;
}

}  // namespace lc
