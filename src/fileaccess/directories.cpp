#include "fileaccess/directories.h"

#include <shellapi.h>

#include <string>

#include "fileaccess/event_source.h"
#include "fileaccess/path_text.h"
#include "fileaccess/win32_shims.h"
#include "platform/handle.h"
#include "platform/path.h"
#include "platform/text.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace FileSystem {
namespace {

constexpr char kSeparators[] = "\\/";

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Goes on past a level that fails: one that we may neither see nor make can still let us through.
bool MakeLevels(const std::string& folder) {
  if (IsFolder(folder)) return true;
  bool madeAll = true;
  for (size_t end = folder.find_first_of(kSeparators, VolumeLength(folder)); end != folder.npos;
       end = folder.find_first_of(kSeparators, end + 1)) {
    const std::string level = folder.substr(0, end + 1);
    if (!CreateDirectoryA(level.c_str(), nullptr) && !IsFolder(level)) madeAll = false;
  }
  return madeAll;
}

}  // namespace

Util::Status MakeDirectory(const char* path) {
  const Util::OpsFunctionTracer tracer(FILE_UTILS_HERE(MakeDirectory));
  const auto parts = SplitPath(path ? path : "");
  const bool made = parts && !parts->folder.empty() && MakeLevels(parts->folder);
  return ReportStatus(tracer, made ? Util::Status::Succeeded() : Util::Status::Failed());
}

bool DeleteDirectory(const char* folder, DWORD& result) {
  // The shell would take an empty name against the client's current directory.
  if (Platform::ViewOf(folder).empty()) {
    result = ERROR_INVALID_PARAMETER;
    return false;
  }
  const std::string list = std::string(folder) + '\0';
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  result = SHFileOperationA(&operation);
  return result == 0;
}

bool DeleteFileInDirectory(const char* folder, const char* name) {
  if (Platform::ViewOf(folder).empty() || Platform::ViewOf(name).empty()) return false;
  const Util::SourceLocation here = FILE_UTILS_HERE(DeleteFileInDirectory);
  return Util::_FWDeleteFile((std::string(folder) + name).c_str(), here.file, here.line);
}

int FindFiles(const char* pattern, std::vector<Util::TString>& paths) {
  // Copied first, for the pattern may be one of the paths.
  const Util::TString files = pattern;
  const Util::TString folder = files.Left(Platform::FolderLength(files.View()));
  paths.clear();

  const Util::SourceLocation here = FILE_PATH_HERE(FindFiles);
  WIN32_FIND_DATAA found;
  const Platform::FindHandle search(Util::_FWFindFirstFile(files.CStr(), &found, here.file, here.line));
  if (!search) return 0;
  do {
    paths.push_back(folder + found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
  return static_cast<int>(paths.size());
}

}  // namespace FileSystem
