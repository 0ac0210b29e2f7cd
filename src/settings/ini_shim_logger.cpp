#include "settings/ini_shim_logger.h"

#include <utility>

#include "platform/text.h"
#include "settings/data_accessor.h"
#include "settings/data_directories.h"
#include "settings/file_locations.h"
#include "settings/store_lock.h"

namespace Varnik::Utilities::IniShimLogger {
namespace {

constexpr char kFileName[] = "IniShimLogger.txt";

// Guarded by LockStore.
bool IniShimLogRotated = false;

std::string FormatEntry(std::string_view source, unsigned line, std::string_view message) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string entry(source);
  entry += Platform::Format(" (%u) :  MESSAGE: %02d/%02d/%02d -  %02d:%02d:%02d\t --", line, now.wMonth, now.wDay,
                            now.wYear % 100, now.wHour, now.wMinute, now.wSecond);
  entry += message;
  return entry + " ::: \n";
}

template <class Directory>
void Append(const std::string& name, const std::string& entry) {
  if (!std::exchange(IniShimLogRotated, true))
    RotateLocationFile(LocationPrivilegePolicy<Directory, Administrator, DeleteAccess>(CurrentProductStratumInfo()),
                       name);

  const LocationPrivilegePolicy<Directory, StdUser, WriteAccess> location(ProcessProductStratumInfo());
  const StreamAccessor log(location, name, StreamContent::Binary, StreamOpenMode::Append);
  if (log.IsAcquired()) *log.GetResource() << entry;
}

}  // namespace

void Log(std::string_view source, unsigned line, std::string_view message) {
  if (!IsIniLogOn()) return;
  const auto lock = LockStore();
  const std::string entry = FormatEntry(source, line, message);
  if (IsDataDirectoryReleaseMode()) {
    const std::string folder = GetModuleDataDirectory() + "LOG\\";
    if (!IniShimLogRotated) CreateDirectoryA(folder.c_str(), nullptr);
    Append<UserDefinedDirectory>(folder + kFileName, entry);
  } else {
    Append<LoggingDataDirectory>(kFileName, entry);
  }
}

}  // namespace Varnik::Utilities::IniShimLogger
