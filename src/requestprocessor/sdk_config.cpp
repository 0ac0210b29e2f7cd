#include "requestprocessor/sdk_config.h"

#include <atomic>
#include <charconv>
#include <mutex>

#include "fileaccess/path_redirector.h"
#include "platform/lifetime.h"
#include "platform/text.h"
#include "productdata/app_param_utility.h"
#include "settings/rerouted_ini_functions.h"

namespace {

// The settings store logs this name with a key's site number for each access.
constexpr char kSource[] = "src\\SDKConfig";

constexpr DWORD kShortValue = 12;
constexpr DWORD kEventValue = 40;
constexpr uint32_t kLongestEventTimeout = 30;

struct Key {
  const char* section;
  const char* name;
  int site;
  // The longest value that is read, with its terminator.
  DWORD capacity = kShortValue;
};

struct SharedConfig {
  std::mutex lock;
  std::shared_ptr<const SDKConfig> instance;
};

SharedConfig& Shared() {
  static Platform::Immortal<SharedConfig> shared;
  return *shared;
}

sdk_string Read(const sdk_string& path, const Key& key, const char* fallback) {
  std::string buffer(key.capacity, '\0');
  _UtilGetPrivateProfileString(key.section, key.name, fallback, buffer.data(), key.capacity, path.c_str(), kSource,
                               key.site);
  return buffer.c_str();
}

bool Write(const sdk_string& path, const Key& key, const char* value) {
  return _UtilWritePrivateProfileString(key.section, key.name, value, path.c_str(), kSource, key.site) != 0;
}

bool SaysYes(const sdk_string& path, const Key& key, const char* fallback = "N") {
  return Read(path, key, fallback).starts_with_no_case("Y");
}

bool SaysNo(const sdk_string& path, const Key& key) { return Read(path, key, "Y").starts_with_no_case("N"); }

// A value that begins like the marker of a missing one counts as missing.
bool ReadText(const sdk_string& path, const Key& key, sdk_string& text, const char* missing = "?") {
  sdk_string value = Read(path, key, missing);
  if (value.empty() || value.str().starts_with(missing)) return false;
  text = std::move(value);
  return true;
}

void MakeWritable(const sdk_string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
}

}  // namespace

sdk_string GetSdkConfigDirectory() {
  char folder[MAX_PATH + 1];
  return sdk_string(GetCommonFilesPath(folder) ? folder : ".").append('\\');
}

std::shared_ptr<const SDKConfig> SDKConfig::Instance() {
  const std::lock_guard guard(Shared().lock);
  if (!Shared().instance) Shared().instance.reset(new SDKConfig);
  return Shared().instance;
}

void SDKConfig::DeleteInstance() {
  const std::lock_guard guard(Shared().lock);
  Shared().instance.reset();
}

SDKConfig::SDKConfig() : path_(GetSdkConfigDirectory().append("fwsdk.ini")) {}

bool SDKConfig::GetParserName(sdk_string& name) const {
  constexpr Key kKey{"Parser", "ParserName", 115, 64};
  return ReadText(PathRedirector::GetRedirectedPath(path_.c_str(), kSource, kKey.site).CStr(), kKey, name);
}

bool SDKConfig::GetSpecVersion(sdk_string& version) const {
  return ReadText(path_, {"Parser", "SpecVersion", 354}, version);
}

bool SDKConfig::IsValidationEnabled() const { return !SaysNo(path_, {"Parser", "Validation", 139}); }
bool SDKConfig::IsSchemaValidationEnabled() const { return SaysYes(path_, {"Parser", "SchemaValidation", 161}); }
bool SDKConfig::IsMappingEnabled() const { return !SaysNo(path_, {"Parser", "Mapping", 185}); }
bool SDKConfig::AddDocTypeToResponse() const { return SaysYes(path_, {"Parser", "AddDocTypeToResponse", 209}); }
bool SDKConfig::PrettyPrintResponse() const { return SaysYes(path_, {"Parser", "PrettyPrintResponse", 233}); }
bool SDKConfig::IsSdkAcceleratorEnabled() const { return SaysYes(path_, {"Parser", "SdkAccelerator", 261}, "Y"); }
bool SDKConfig::ValidateResponse() const { return SaysYes(path_, {"Parser", "ValidateResponse", 286}); }
bool SDKConfig::ValidateResponseSilently() const { return SaysYes(path_, {"Parser", "ValidateResponseSilently", 309}); }
bool SDKConfig::DumpRequestData() const { return SaysYes(path_, {"Parser", "DumpRequestData", 691}); }

bool SDKConfig::IsLogSizeLimited() const { return !SaysYes(path_, {"Log", "UnlimitedSize", 333}); }
bool SDKConfig::GetLogLevel(sdk_string& level) const { return ReadText(path_, {"Log", "Level", 380}, level); }

bool SDKConfig::GetCrash(sdk_string& crash) const { return ReadText(path_, {"Debug", "Crash", 418, 40}, crash); }

bool SDKConfig::MakeReportVisible() const { return SaysYes(path_, {"Reports", "MakeReportVisible", 442}); }
bool SDKConfig::ShowReport() const { return SaysYes(path_, {"Reports", "ShowReport", 466}); }
bool SDKConfig::DeleteReportsSection() const { return Write(path_, {"Reports", nullptr, 486}, nullptr); }

bool SDKConfig::GetEventTimeout(const char* key, uint32_t& milliseconds) const {
  const sdk_string text = Read(path_, {"Event", key, 537, kEventValue}, "N");
  uint32_t seconds = 0;
  if (text.all_digits()) std::from_chars(text.c_str(), text.c_str() + text.length(), seconds);
  if (seconds == 0 || seconds > kLongestEventTimeout) return false;
  milliseconds = seconds * 1000;
  return true;
}

bool SDKConfig::GetMID(sdk_string& id) const { return ReadText(path_, {"Event", "MID", 717, kEventValue}, id, "N"); }

bool SDKConfig::GenerateMID(sdk_string& id) const {
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return false;
  MakeWritable(path_);
  const auto& tail = guid.Data4;
  const sdk_string text =
      Platform::Format("{%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2, guid.Data3,
                       tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  if (!Write(path_, {"Event", "MID", 755}, text.c_str())) return false;
  id = text;
  return true;
}

bool SDKConfig::TestableIteratorIDs() const { return SaysYes(path_, {"Test", "TestableIteratorIDs", 783}); }

void SDKConfig::NextTestIteratorID(sdk_string& id) const {
  static std::atomic<int> next =
      _UtilGetPrivateProfileInt("Test", "TestIteratorIDStartValue", 1, path_.c_str(), kSource, 802);
  id = std::to_string(next++);
}

bool SDKConfig::ForceFWOE() const { return SaysYes(path_, {"Test", "ForceFWOE", 829}); }

bool SDKConfig::GetForceFWOEOverrideAppName(sdk_string& name) const {
  return ReadText(path_, {"Test", "ForceFWOEOverrideAppName", 852, 1024}, name);
}

bool SDKConfig::GetOverrideAuthFlags(sdk_string& flags) const {
  return ReadText(path_, {"Test", "OverrideAuthFlags", 876, 16}, flags);
}
