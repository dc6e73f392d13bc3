/*
 * Puts a thin layer between SQLite and its "unix" file layer, so that writes can be made to fail
 * while files, locks and reads stay real. Installing it registers a second VFS as the default;
 * opening a file through it builds a wrapper with the real file stored behind it, and the
 * wrapper's method table passes calls on to that real file. Only the write method looks at the
 * failure code, one atomic value shared by the whole process. The layer has to be installed before
 * the database is opened, but the code can be changed at any time, also for files already open.
 */
#pragma once

#include <atomic>
#include <cstring>

#include <sqlite3.h>

// A disk that fails on demand, under the real store file: SQLite's own file layer, installed as the default one, with
// every write refused while a failure is set, as the system refuses it (a full disk: SQLITE_FULL; a failing disk:
// SQLITE_IOERR_WRITE). Everything else goes to the real file unchanged. Writes run on the store's worker thread.
class DisqueEnPanne
{
public:
    // Installs the layer once per process; files opened after this go through it.
    static void installer()
    {
        // A function-local static is initialised once, even with several threads calling, so a
        // repeated call finds the work done and registers nothing again.
        static const bool fait = [] {
            vfs().iVersion = reel()->iVersion;
            // SQLite allocates this many bytes for a file before calling xOpen, so the size covers
            // the wrapper and the real file behind it. With two 8-byte pointers in Fichier and a
            // real size of 120, it would be 16 + 120 = 136.
            vfs().szOsFile = int(sizeof(Fichier)) + reel()->szOsFile;
            vfs().mxPathname = reel()->mxPathname;
            vfs().zName = "zendaro-disque-en-panne";
            vfs().xOpen = &ouvrir;
            // The forwards hand over reel(), not the VFS they receive: the real layer must get its
            // own structure. Lambdas without captures convert to the C function pointers SQLite
            // wants, which is why the state is reached through static functions.
            vfs().xDelete = [](sqlite3_vfs *, const char *n, int s) {
                return reel()->xDelete(reel(), n, s);
            };
            vfs().xAccess = [](sqlite3_vfs *, const char *n, int f, int *r) {
                return reel()->xAccess(reel(), n, f, r);
            };
            vfs().xFullPathname = [](sqlite3_vfs *, const char *n, int t, char *s) {
                return reel()->xFullPathname(reel(), n, t, s);
            };
            vfs().xDlOpen = [](sqlite3_vfs *, const char *n) {
                return reel()->xDlOpen(reel(), n);
            };
            vfs().xDlError = [](sqlite3_vfs *, int n, char *m) {
                reel()->xDlError(reel(), n, m);
            };
            vfs().xDlSym = [](sqlite3_vfs *, void *b, const char *s) {
                return reel()->xDlSym(reel(), b, s);
            };
            vfs().xDlClose = [](sqlite3_vfs *, void *b) {
                reel()->xDlClose(reel(), b);
            };
            vfs().xRandomness = [](sqlite3_vfs *, int n, char *o) {
                return reel()->xRandomness(reel(), n, o);
            };
            vfs().xSleep = [](sqlite3_vfs *, int m) {
                return reel()->xSleep(reel(), m);
            };
            vfs().xCurrentTime = [](sqlite3_vfs *, double *t) {
                return reel()->xCurrentTime(reel(), t);
            };
            vfs().xGetLastError = [](sqlite3_vfs *, int n, char *m) {
                return reel()->xGetLastError(reel(), n, m);
            };
            vfs().xCurrentTimeInt64 = [](sqlite3_vfs *, sqlite3_int64 *t) {
                return reel()->xCurrentTimeInt64(reel(), t);
            };
            vfs().xSetSystemCall = [](sqlite3_vfs *, const char *n, sqlite3_syscall_ptr p) {
                return reel()->xSetSystemCall(reel(), n, p);
            };
            vfs().xGetSystemCall = [](sqlite3_vfs *, const char *n) {
                return reel()->xGetSystemCall(reel(), n);
            };
            vfs().xNextSystemCall = [](sqlite3_vfs *, const char *n) {
                return reel()->xNextSystemCall(reel(), n);
            };
            // The 1 makes this VFS the default, used by connections opened without naming one. The
            // real layer stays registered under its own name.
            return sqlite3_vfs_register(&vfs(), 1) == SQLITE_OK;
        }();
        (void)fait;
    }

    // SQLITE_OK: the disk works; SQLITE_FULL or SQLITE_IOERR_WRITE: every write fails so.
    static void definirEchec(int code)
    {
        // Takes effect from the next write and lasts until SQLITE_OK is set again.
        echec().store(code);
    }

private:
    // `base` must stay the first member: SQLite only knows a sqlite3_file pointer, which is cast
    // back to Fichier.
    struct Fichier {
        sqlite3_file base;
        sqlite3_file *reel; // right after this struct, in the same allocation
    };

    // Looked up by name rather than as the default, which becomes this very layer after
    // registration and would make the forwards call themselves.
    static sqlite3_vfs *reel()
    {
        static sqlite3_vfs *const v = sqlite3_vfs_find("unix");
        return v;
    }
    // SQLite keeps the pointer it is given at registration, so the structure needs static storage.
    static sqlite3_vfs &vfs()
    {
        static sqlite3_vfs v{};
        return v;
    }
    // Atomic because a test can set it on one thread while the worker reads it on another.
    static std::atomic<int> &echec()
    {
        static std::atomic<int> code{ SQLITE_OK };
        return code;
    }
    // Valid only for files that went through `ouvrir`, which sets the pointer.
    static sqlite3_file *sous(sqlite3_file *f)
    {
        return reinterpret_cast<Fichier *>(f)->reel;
    }

    static int ouvrir(sqlite3_vfs *, sqlite3_filename nom, sqlite3_file *f, int drapeaux, int *sortie)
    {
        auto *fichier = reinterpret_cast<Fichier *>(f);
        fichier->reel = reinterpret_cast<sqlite3_file *>(fichier + 1);
        // Zeroed first, so that pMethods reads as null below if the real open fails without
        // setting it.
        std::memset(fichier->reel, 0, size_t(reel()->szOsFile));
        const int code = reel()->xOpen(reel(), nom, fichier->reel, drapeaux, sortie);
        // Without methods the file is not open and SQLite closes nothing.
        fichier->base.pMethods = fichier->reel->pMethods ? &methodes() : nullptr;
        return code;
    }

    static const sqlite3_io_methods &methodes()
    {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods r{};
            // Version 3 announces the shared-memory methods and xFetch/xUnfetch as well, so SQLite
            // may call them and they must be filled in.
            r.iVersion = 3;
            // Closes the real file only; the memory holding both structures belongs to SQLite.
            r.xClose = [](sqlite3_file *f) {
                return sous(f)->pMethods->xClose(sous(f));
            };
            r.xRead = [](sqlite3_file *f, void *t, int n, sqlite3_int64 o) {
                return sous(f)->pMethods->xRead(sous(f), t, n, o);
            };
            r.xWrite = [](sqlite3_file *f, const void *t, int n, sqlite3_int64 o) {
                // Read once, so the value tested is the value returned. With two reads, a reset in
                // between could return SQLITE_OK for a write that never took place.
                const int code = echec().load();
                return code != SQLITE_OK ? code : sous(f)->pMethods->xWrite(sous(f), t, n, o);
            };
            // Not subject to the failure: a file can still be shortened, and synced below, while
            // writes are refused.
            r.xTruncate = [](sqlite3_file *f, sqlite3_int64 t) {
                return sous(f)->pMethods->xTruncate(sous(f), t);
            };
            r.xSync = [](sqlite3_file *f, int d) {
                return sous(f)->pMethods->xSync(sous(f), d);
            };
            r.xFileSize = [](sqlite3_file *f, sqlite3_int64 *t) {
                return sous(f)->pMethods->xFileSize(sous(f), t);
            };
            r.xLock = [](sqlite3_file *f, int v) {
                return sous(f)->pMethods->xLock(sous(f), v);
            };
            r.xUnlock = [](sqlite3_file *f, int v) {
                return sous(f)->pMethods->xUnlock(sous(f), v);
            };
            r.xCheckReservedLock = [](sqlite3_file *f, int *r2) {
                return sous(f)->pMethods->xCheckReservedLock(sous(f), r2);
            };
            r.xFileControl = [](sqlite3_file *f, int o, void *a) {
                return sous(f)->pMethods->xFileControl(sous(f), o, a);
            };
            r.xSectorSize = [](sqlite3_file *f) {
                return sous(f)->pMethods->xSectorSize(sous(f));
            };
            r.xDeviceCharacteristics = [](sqlite3_file *f) {
                return sous(f)->pMethods->xDeviceCharacteristics(sous(f));
            };
            // SQLite writes straight into the memory obtained here, without xWrite, so updates of
            // the WAL index go on during a failure.
            r.xShmMap = [](sqlite3_file *f, int i, int t, int e, void volatile **p) {
                return sous(f)->pMethods->xShmMap(sous(f), i, t, e, p);
            };
            r.xShmLock = [](sqlite3_file *f, int o, int n, int d) {
                return sous(f)->pMethods->xShmLock(sous(f), o, n, d);
            };
            r.xShmBarrier = [](sqlite3_file *f) {
                sous(f)->pMethods->xShmBarrier(sous(f));
            };
            r.xShmUnmap = [](sqlite3_file *f, int d) {
                return sous(f)->pMethods->xShmUnmap(sous(f), d);
            };
            r.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
                return sous(f)->pMethods->xFetch(sous(f), o, n, p);
            };
            r.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) {
                return sous(f)->pMethods->xUnfetch(sous(f), o, p);
            };
            return r;
        }();
        return m;
    }
};
