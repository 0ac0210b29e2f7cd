#include "fileaccess/file_info.h"

#include "platform/windows.h"

#include <memory>
#include <optional>
#include <string>

#include "fileaccess/event_source.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "util/memory_manager.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace FileSystem {
namespace {

struct NamedFormat {
  const char* name;
  FileSystemFormat format;
};

constexpr NamedFormat kFormats[] = {
    {"FAT16", FileSystemFormat::FAT16},
    {"FAT32", FileSystemFormat::FAT32},
    {"NTFS", FileSystemFormat::NTFS},
    {"WINFS", FileSystemFormat::WINFS},
};

constexpr std::string_view kForbiddenInNames = R"(\/:*?"<>|)";

// With its last backslash; empty when the path names no volume.
std::string_view VolumeRoot(std::string_view path) {
  if (!path.empty() && Platform::IsAsciiLetter(path[0]) && path.substr(1, 2) == ":\\") return path.substr(0, 3);
  if (!path.starts_with('\\')) return {};
  const size_t serverEnd = path.find('\\', path.find_first_not_of('\\'));
  if (serverEnd == path.npos) return {};
  const size_t shareEnd = path.find('\\', serverEnd + 1);
  return shareEnd == path.npos || shareEnd == serverEnd + 1 ? std::string_view() : path.substr(0, shareEnd + 1);
}

std::optional<FileSystemFormat> AskVolume(const std::string& root) {
  constexpr DWORD kNameSize = 32;
  char name[kNameSize];
  if (root.empty() || !GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, kNameSize))
    return std::nullopt;
  for (const NamedFormat& known : kFormats) {
    if (Platform::EqualsNoCase(name, known.name)) return known.format;
  }
  return FileSystemFormat::Unknown;
}

}  // namespace

FileSystemFormat GetFileSystemFormat(Util::TString path) {
  const Util::OpsFunctionTracer tracer(FILE_UTILS_HERE(GetFileSystemFormat));
  const auto format = AskVolume(std::string(VolumeRoot(path)));
  ReportStatus(tracer, format ? Util::Status::Succeeded() : Util::Status::Failed());
  return format.value_or(FileSystemFormat::Unknown);
}

bool GetFileVersion(const char* path, uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision) {
  const DWORD size = path ? GetFileVersionInfoSizeA(path, nullptr) : 0;
  if (size == 0) return false;
  const std::unique_ptr<void, Util::FreePtrDeleter> block(Util::MemoryManager()->AllocPtr(size));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!block || !GetFileVersionInfoA(path, 0, size, block.get()) ||
      !VerQueryValueA(block.get(), "\\", reinterpret_cast<void**>(&info), &infoSize) || infoSize < sizeof *info)
    return false;

  if (major) *major = HIWORD(info->dwFileVersionMS);
  if (minor) *minor = LOWORD(info->dwFileVersionMS);
  if (build) *build = HIWORD(info->dwFileVersionLS);
  if (revision) *revision = LOWORD(info->dwFileVersionLS);
  return true;
}

bool SanitizeFileName(Util::TString& name) {
  if (name.View().find_first_of(kForbiddenInNames) == std::string_view::npos) return false;
  try {
    Util::OpsMessageContext(Util::LVL_NA, Util::CHECKPOINT, FILE_UTILS_HERE(SanitizeFileName))
        .Publish("Sanitizing file name by removing special character");
    std::string clean = name.CStr();
    std::erase_if(clean, [](char c) { return kForbiddenInNames.find(c) != std::string_view::npos; });
    name = clean.c_str();
  } catch (...) {
    Util::OpsMessageContext(Util::LVL_ERROR, Util::MESSAGE, FILE_UTILS_HERE(SanitizeFileName))
        .Publish("SanitizeFileName operation is failed");
  }
  return true;
}

}  // namespace FileSystem
