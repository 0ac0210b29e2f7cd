/*
 * Writes events as lines to log files that are opened once and then shared. The constructor turns
 * the configured name into a path and asks GetSharedStream for its stream, which on first use
 * makes the folder, moves older logs aside and opens the file. Handle then only formats and
 * writes. Handlers whose paths are spelled alike hold the same stream, found through one locked
 * map.
 */
#include "diagnostics/log_to_file_handler.h"

#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <tuple>

#include "diagnostics/ops_context.h"
#include "fileaccess/directories.h"
#include "platform/file.h"
#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/ops.h"

namespace Util {
namespace {

constexpr char kNoName[] = "Noname.log";
constexpr int kGenerations = 5;
constexpr size_t kFullPathSize = 520;
// What asctime_s needs: 24 characters, a newline and the terminating null.
constexpr size_t kAsctimeSize = 26;

// By path, exactly as it is written.
struct OpsLogStreams {
  std::recursive_mutex lock;  // recursive, because making a folder publishes
  std::map<std::string, std::shared_ptr<const Platform::KernelHandle>> streams;
};

// Needs a name that is not empty. "a.log" and "logs\a.log" are bare; ".\a.log", "\a.log" and
// "C:a.log" are not.
bool IsBare(const TString& name) { return name[0] != '.' && name[0] != '\\' && name[1] != ':'; }

// With the log folder "C:\logs", "print.log" becomes "C:\logs\print.log". Without a context,
// _fullpath completes the name from the current folder. A path that does not fit the buffer falls
// back to "Noname.log".
std::string LogPathFor(TString name) {
  if (name.IsEmpty()) name = kNoName;
  if (OpsContext* const context = Ops::Instance()->GetContext(); context && IsBare(name)) {
    TString folder;
    context->GetLogFolder(folder);
    name = folder + "\\" + name;
  }
  char path[kFullPathSize];
  return _fullpath(path, name.CStr(), sizeof path) ? path : kNoName;
}

std::string GenerationOf(const std::string& path, int generation) {
  return generation == 0 ? path : path + ".old" + std::to_string(generation);
}

}  // namespace

OpsLogToFileMessageHandler::OpsLogToFileMessageHandler() : fileName_(kNoName) {}

OpsLogToFileMessageHandler::OpsLogToFileMessageHandler(const AttributeSet& attributes)
    : fileName_(LogPathFor(attributes.GetString("file_name"))),
      stripSourceInfo_(attributes.GetBool("strip_source_info")) {}

bool OpsLogToFileMessageHandler::IsSame(const char* typeName, const AttributeSet& attributes) const {
  return Platform::ViewOf(typeName) == kTypeName &&
         Platform::EqualsNoCase(attributes.GetString("file_name"), fileName_) &&
         attributes.GetBool("strip_source_info") == stripSourceInfo_;
}

bool OpsLogToFileMessageHandler::Handle(const OpsEvent& event) {
  const std::string line = stripSourceInfo_ ? event.message : FormatSourceInfo(event) + LevelAndMessage(event);
  // The stream object exists even when the file could not be opened, so the handle inside it is
  // tested before each write.
  if (*stream_) std::ignore = Platform::WriteLogLine(stream_->Get(), line);
  return false;
}

OpsLogToFileMessageHandler::Stream OpsLogToFileMessageHandler::GetSharedStream(const std::string& path) {
  static Platform::Immortal<OpsLogStreams> logs;
  // Held until the file is open, so that two threads cannot both rotate the same path.
  const std::lock_guard lock(logs->lock);
  // A nested call may add other paths, but std::map keeps this reference valid. If a step below
  // throws, the entry stays null and the next call tries again.
  Stream& stream = logs->streams[path];
  if (stream) return stream;
  MakeLogFolder(path);
  // Must come before the opening, because rotation leaves a file alone while anyone has it open.
  RotateLogFile(path);
  stream = std::make_shared<Platform::KernelHandle>(Platform::OpenLogFile(path));
  return stream;
}

void OpsLogToFileMessageHandler::MakeLogFolder(const std::string& path) {
  std::ignore = FileSystem::MakeDirectory(path.c_str());
}

std::string OpsLogToFileMessageHandler::FormatTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[kAsctimeSize];
  if (localtime_s(&local, &now) != 0 || asctime_s(text, sizeof text, &local) != 0) return {};
  // Keeps the first 19 characters, which drops the year and the newline: "Mon Mar 15 09:26:53
  // 2021\n" becomes "Mon Mar 15 09:26:53".
  return Platform::Format("%.19s", text);
}

std::string OpsLogToFileMessageHandler::FormatProcessId() {
  return Platform::Format("%d", static_cast<int>(GetCurrentProcessId()));
}

std::string OpsLogToFileMessageHandler::FormatSourceInfo(const OpsEvent& event) {
  std::string_view prefix = event.location.GetPrefix();
  // Leaves the bare file name. Without a separator find_last_of gives npos, and npos + 1 wraps to
  // 0, so nothing is removed.
  prefix.remove_prefix(prefix.find_last_of("\\/") + 1);
  return std::string(prefix) + ' ' + OpsEventTypeName(event.type) + ": " + FormatProcessId() + ": " + FormatTime() +
         ' ';
}

void RotateLogFile(const std::string& path) {
  // Sharing mode 0 makes this fail if the file is open elsewhere. The handle is a temporary that
  // is gone before the loop, or it would itself block the renaming.
  if (!Platform::KernelHandle(
          CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)))
    return;
  // Goes from the oldest down, so that each target name is free before its rename. With only F and
  // F.old1 present, the first three rounds find nothing to move, then F.old1 becomes F.old2 and F
  // becomes F.old1. Missing generations are normal, so results are ignored.
  for (int generation = kGenerations; generation > 0; --generation) {
    const std::string source = GenerationOf(path, generation - 1);
    const std::string target = GenerationOf(path, generation);
    // A read-only file could not be removed, so the attribute is cleared first.
    _chmod(source.c_str(), _S_IREAD | _S_IWRITE);
    _chmod(target.c_str(), _S_IREAD | _S_IWRITE);
    if (generation == kGenerations) std::remove(target.c_str());
    std::rename(source.c_str(), target.c_str());
  }
}

}  // namespace Util
