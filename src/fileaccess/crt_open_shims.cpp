// The run-time shims that open a file.
#include <fcntl.h>
#include <share.h>

#include "fileaccess/crt_shims.h"
#include "fileaccess/shim_call.h"

namespace Util {
namespace {

constexpr int kCreateFlags = _O_CREAT | _O_TRUNC | _O_RDWR;
constexpr int kReadWrite = _S_IREAD | _S_IWRITE;

constexpr char kMode[] = "mode, %d,";
constexpr char kOflag[] = "oflag, %d,";

int Open(const TString& path, int oflag, int shflag, int pmode) {
  int descriptor = -1;
  return _sopen_s(&descriptor, path.CStr(), oflag, shflag, pmode) == 0 ? descriptor : -1;
}

errno_t OpenStream(const ShimCall& call, FILE** stream, const char* path, const char* mode) {
  return fopen_s(stream, call.Request(path, "mode, %s,", Printable(mode)).CStr(), mode);
}

errno_t ReopenStream(const ShimCall& call, FILE** newStream, const char* path, const char* mode, FILE* stream) {
  const TString redirected = call.Request(path, "mode,%s ,", Printable(mode));
  return freopen_s(newStream, redirected.CStr(), mode, stream);
}

}  // namespace

int _FW_creat(const char* path, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FW_creat).Request(path, kSpacedMode, pmode), kCreateFlags, _SH_DENYNO, pmode);
}

int _FW_tcreat(const char* path, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FW_tcreat).Request(path, kSpacedMode, pmode), kCreateFlags, _SH_DENYNO, pmode);
}

int _FWcreat(const char* path, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FWcreat).Request(path, kMode, pmode), kCreateFlags, _SH_DENYNO, pmode);
}

int _FW_open(const char* path, int oflag, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FW_open).Request(path, kOflag, oflag), oflag, _SH_DENYNO, pmode);
}

int _FW_topen(const char* path, int oflag, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FW_topen).Request(path, kOflag, oflag), oflag, _SH_DENYNO, pmode);
}

int _FWopen(const char* path, int oflag, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FWopen).Request(path, kMode, pmode), oflag, _SH_DENYNO, pmode);
}

int _FW_open2(const char* path, int oflag, const char* sourceFile, int line) {
  return Open(SHIM(_FW_open2).Request(path, kOflag, oflag), oflag, _SH_DENYNO, kReadWrite);
}

int _FW_topen2(const char* path, int oflag, const char* sourceFile, int line) {
  return Open(SHIM(_FW_topen2).Request(path, kOflag, oflag), oflag, _SH_DENYNO, kReadWrite);
}

int _FWopen2(const char* path, int oflag, const char* sourceFile, int line) {
  return Open(SHIM(_FWopen2).Request(path, kMode, oflag), oflag, _SH_DENYNO, kReadWrite);
}

int _FW_sopen(const char* path, int oflag, int shflag, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FW_sopen).Request(path, kMode, oflag), oflag, shflag, pmode);
}

int _FW_tsopen(const char* path, int oflag, int shflag, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FW_tsopen).Request(path, kMode, oflag), oflag, shflag, pmode);
}

int _FWsopen(const char* path, int oflag, int shflag, int pmode, const char* sourceFile, int line) {
  return Open(SHIM(_FWsopen).Request(path, kMode, pmode), oflag, shflag, pmode);
}

int _FW_sopen2(const char* path, int oflag, int shflag, const char* sourceFile, int line) {
  return Open(SHIM(_FW_sopen2).Request(path, kMode, oflag), oflag, shflag, kReadWrite);
}

int _FW_tsopen2(const char* path, int oflag, int shflag, const char* sourceFile, int line) {
  return Open(SHIM(_FW_tsopen2).Request(path, kMode, oflag), oflag, shflag, kReadWrite);
}

int _FWsopen2(const char* path, int oflag, int shflag, const char* sourceFile, int line) {
  return Open(SHIM(_FWsopen2).Request(path, kMode, oflag), oflag, shflag, kReadWrite);
}

errno_t _FW_sopen_s(int* descriptor, const char* path, int oflag, int shflag, int pmode, const char* sourceFile,
                    int line) {
  return _sopen_s(descriptor, SHIM(_FW_sopen_s).Request(path, kMode, oflag).CStr(), oflag, shflag, pmode);
}

errno_t _FW_tsopen_s(int* descriptor, const char* path, int oflag, int shflag, int pmode, const char* sourceFile,
                     int line) {
  return _sopen_s(descriptor, SHIM(_FW_tsopen_s).Request(path, kMode, oflag).CStr(), oflag, shflag, pmode);
}

FILE* _FW_tfopen(const char* path, const char* mode, const char* sourceFile, int line) {
  FILE* stream = nullptr;
  return OpenStream(SHIM(_FW_tfopen), &stream, path, mode) == 0 ? stream : nullptr;
}

FILE* _FWfopen(const char* path, const char* mode, const char* sourceFile, int line) {
  FILE* stream = nullptr;
  return OpenStream(SHIM(_FWfopen), &stream, path, mode) == 0 ? stream : nullptr;
}

errno_t _FW_tfopen_s(FILE** stream, const char* path, const char* mode, const char* sourceFile, int line) {
  return OpenStream(SHIM(_FW_tfopen_s), stream, path, mode);
}

errno_t _FWfopen_s(FILE** stream, const char* path, const char* mode, const char* sourceFile, int line) {
  return OpenStream(SHIM(_FWfopen_s), stream, path, mode);
}

FILE* _FW_tfreopen(const char* path, const char* mode, FILE* stream, const char* sourceFile, int line) {
  FILE* newStream = nullptr;
  return ReopenStream(SHIM(_FW_tfreopen), &newStream, path, mode, stream) == 0 ? newStream : nullptr;
}

FILE* _FWfreopen(const char* path, const char* mode, FILE* stream, const char* sourceFile, int line) {
  FILE* newStream = nullptr;
  return ReopenStream(SHIM(_FWfreopen), &newStream, path, mode, stream) == 0 ? newStream : nullptr;
}

errno_t _FW_tfreopen_s(FILE** newStream, const char* path, const char* mode, FILE* stream, const char* sourceFile,
                       int line) {
  return ReopenStream(SHIM(_FW_tfreopen_s), newStream, path, mode, stream);
}

errno_t _FWfreopen_s(FILE** newStream, const char* path, const char* mode, FILE* stream, const char* sourceFile,
                     int line) {
  return ReopenStream(SHIM(_FWfreopen_s), newStream, path, mode, stream);
}

}  // namespace Util
