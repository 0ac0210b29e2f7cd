// Replacements for the C run time's file functions, under their underscore, generic-text and plain names. Each takes
// its function's arguments and then the caller's source file and line, publishes the request as a MESSAGE event at
// LVL_INFO_DETAIL, calls the function with the redirected path, and gives back its result, errno and last-error code.
// A null path becomes the empty text.
#pragma once

#include <io.h>
#include <sys/stat.h>

#include <cstdio>

namespace Util {

int _FW_access(const char* path, int mode, const char* sourceFile, int line);
int _FW_taccess(const char* path, int mode, const char* sourceFile, int line);
int _FWaccess(const char* path, int mode, const char* sourceFile, int line);
errno_t _FW_access_s(const char* path, int mode, const char* sourceFile, int line);
errno_t _FW_taccess_s(const char* path, int mode, const char* sourceFile, int line);

int _FW_chmod(const char* path, int pmode, const char* sourceFile, int line);
int _FW_tchmod(const char* path, int pmode, const char* sourceFile, int line);
int _FWchmod(const char* path, int pmode, const char* sourceFile, int line);

int _FW_chdir(const char* path, const char* sourceFile, int line);
int _FW_tchdir(const char* path, const char* sourceFile, int line);
int _FWchdir(const char* path, const char* sourceFile, int line);
int _FW_mkdir(const char* path, const char* sourceFile, int line);
int _FW_tmkdir(const char* path, const char* sourceFile, int line);
int _FWmkdir(const char* path, const char* sourceFile, int line);
int _FW_rmdir(const char* path, const char* sourceFile, int line);
int _FW_trmdir(const char* path, const char* sourceFile, int line);
int _FWrmdir(const char* path, const char* sourceFile, int line);

int _FW_unlink(const char* path, const char* sourceFile, int line);
int _FW_tunlink(const char* path, const char* sourceFile, int line);
int _FWunlink(const char* path, const char* sourceFile, int line);
int _FW_tremove(const char* path, const char* sourceFile, int line);
int _FWremove(const char* path, const char* sourceFile, int line);
int _FW_trename(const char* oldPath, const char* newPath, const char* sourceFile, int line);
int _FWrename(const char* oldPath, const char* newPath, const char* sourceFile, int line);

// A file too large for the record fails with EOVERFLOW.
int _FW_stat(const char* path, struct _stat32* record, const char* sourceFile, int line);
int _FW_tstat(const char* path, struct _stat32* record, const char* sourceFile, int line);
int _FW_stat(const char* path, struct _stat64i32* record, const char* sourceFile, int line);
int _FW_tstat(const char* path, struct _stat64i32* record, const char* sourceFile, int line);

// The descriptor is open for reading and writing.
int _FW_creat(const char* path, int pmode, const char* sourceFile, int line);
int _FW_tcreat(const char* path, int pmode, const char* sourceFile, int line);
int _FWcreat(const char* path, int pmode, const char* sourceFile, int line);

// The forms without `shflag` deny nothing; those without `pmode` create files that can be read and written.
int _FW_open(const char* path, int oflag, int pmode, const char* sourceFile, int line);
int _FW_topen(const char* path, int oflag, int pmode, const char* sourceFile, int line);
int _FWopen(const char* path, int oflag, int pmode, const char* sourceFile, int line);
int _FW_open2(const char* path, int oflag, const char* sourceFile, int line);
int _FW_topen2(const char* path, int oflag, const char* sourceFile, int line);
int _FWopen2(const char* path, int oflag, const char* sourceFile, int line);
int _FW_sopen(const char* path, int oflag, int shflag, int pmode, const char* sourceFile, int line);
int _FW_tsopen(const char* path, int oflag, int shflag, int pmode, const char* sourceFile, int line);
int _FWsopen(const char* path, int oflag, int shflag, int pmode, const char* sourceFile, int line);
int _FW_sopen2(const char* path, int oflag, int shflag, const char* sourceFile, int line);
int _FW_tsopen2(const char* path, int oflag, int shflag, const char* sourceFile, int line);
int _FWsopen2(const char* path, int oflag, int shflag, const char* sourceFile, int line);
errno_t _FW_sopen_s(int* descriptor, const char* path, int oflag, int shflag, int pmode, const char* sourceFile,
                    int line);
errno_t _FW_tsopen_s(int* descriptor, const char* path, int oflag, int shflag, int pmode, const char* sourceFile,
                     int line);

FILE* _FW_tfopen(const char* path, const char* mode, const char* sourceFile, int line);
FILE* _FWfopen(const char* path, const char* mode, const char* sourceFile, int line);
errno_t _FW_tfopen_s(FILE** stream, const char* path, const char* mode, const char* sourceFile, int line);
errno_t _FWfopen_s(FILE** stream, const char* path, const char* mode, const char* sourceFile, int line);
FILE* _FW_tfreopen(const char* path, const char* mode, FILE* stream, const char* sourceFile, int line);
FILE* _FWfreopen(const char* path, const char* mode, FILE* stream, const char* sourceFile, int line);
errno_t _FW_tfreopen_s(FILE** newStream, const char* path, const char* mode, FILE* stream, const char* sourceFile,
                       int line);
errno_t _FWfreopen_s(FILE** newStream, const char* path, const char* mode, FILE* stream, const char* sourceFile,
                     int line);

// The rest are published but not redirected, and hand null pointers on.
intptr_t _FW_findfirst(const char* pattern, _finddata32_t* found, const char* sourceFile, int line);
intptr_t _FW_tfindfirst(const char* pattern, _finddata32_t* found, const char* sourceFile, int line);
intptr_t _FW_findfirst(const char* pattern, _finddata64i32_t* found, const char* sourceFile, int line);
intptr_t _FW_tfindfirst(const char* pattern, _finddata64i32_t* found, const char* sourceFile, int line);
char* _FW_fullpath(char* absolute, const char* relative, size_t size, const char* sourceFile, int line);
char* _FW_tfullpath(char* absolute, const char* relative, size_t size, const char* sourceFile, int line);
errno_t _FW_tmakepath_s(char* path, size_t size, const char* drive, const char* directory, const char* name,
                        const char* extension, const char* sourceFile, int line);
errno_t _FW_tmktemp_s(char* nameTemplate, size_t size, const char* sourceFile, int line);
errno_t _FW_tsplitpath_s(const char* path, char* drive, size_t driveSize, char* directory, size_t directorySize,
                         char* name, size_t nameSize, char* extension, size_t extensionSize, const char* sourceFile,
                         int line);

}  // namespace Util
