#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "requestprocessor/sdk_string.h"

// The switches of fwsdk.ini. Nothing is cached: every call reads through the settings store, which works on its own
// copy of the file after the first access. A text getter answers false, and leaves its argument alone, without a value.
class SDKConfig {
 public:
  // Any thread may call these. After DeleteInstance the file is looked for afresh.
  static std::shared_ptr<const SDKConfig> Instance();
  static void DeleteInstance();

  // [Parser]
  [[nodiscard]] bool GetParserName(sdk_string& name) const;
  [[nodiscard]] bool GetSpecVersion(sdk_string& version) const;
  bool IsValidationEnabled() const;
  bool IsSchemaValidationEnabled() const;
  bool IsMappingEnabled() const;
  bool AddDocTypeToResponse() const;
  bool PrettyPrintResponse() const;
  bool IsSdkAcceleratorEnabled() const;
  bool ValidateResponse() const;
  bool ValidateResponseSilently() const;
  bool DumpRequestData() const;

  // [Log]
  bool IsLogSizeLimited() const;
  [[nodiscard]] bool GetLogLevel(sdk_string& level) const;

  // [Debug]
  [[nodiscard]] bool GetCrash(sdk_string& crash) const;

  // [Reports]
  bool MakeReportVisible() const;
  bool ShowReport() const;
  [[nodiscard]] bool DeleteReportsSection() const;

  // [Event]
  static constexpr char kSyncAppStartUpTimeout[] = "SyncAppStartUpTimeout";
  static constexpr char kSyncAppWaitAsyncCallbackTimeout[] = "SyncAppWaitAsyncCallbackTimeout";
  static constexpr char kSyncAppCallbackTimeout[] = "SyncAppCallbackTimeout";
  static constexpr char kSyncAppShutdownTimeout[] = "SyncAppShutdownTimeout";
  // For one of the keys above, which hold 1 to 30 seconds.
  [[nodiscard]] bool GetEventTimeout(const char* key, uint32_t& milliseconds) const;
  [[nodiscard]] bool GetMID(sdk_string& id) const;
  // Stores a new GUID as the MID.
  [[nodiscard]] bool GenerateMID(sdk_string& id) const;

  // [Test]
  bool TestableIteratorIDs() const;
  // Counts up from TestIteratorIDStartValue for the life of the process.
  void NextTestIteratorID(sdk_string& id) const;
  bool ForceFWOE() const;
  [[nodiscard]] bool GetForceFWOEOverrideAppName(sdk_string& name) const;
  [[nodiscard]] bool GetOverrideAuthFlags(sdk_string& flags) const;

 private:
  SDKConfig();

  const sdk_string path_;
};

// The installation's common-files folder, or else the current one, ending in a backslash.
sdk_string GetSdkConfigDirectory();
