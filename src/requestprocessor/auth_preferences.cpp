#include "requestprocessor/auth_preferences.h"

#include <cstdlib>

#include "platform/com_types.h"
#include "platform/text.h"
#include "requestprocessor/host/host_call.h"
#include "requestprocessor/sdk_config.h"
#include "requestprocessor/sdk_log.h"

namespace {

HRESULT SendAuthFlags(const AuthPreferencesState& preferences, const Platform::ComPtr<SDKAuthPrefSettings>& settings) {
  if (const auto newer = settings.As<SDKAuthPrefSettings2>()) {
    return newer->PutAuthFlags(preferences.GetEffectiveAuthFlags());
  }
  kProcessorLog.Debug("Auth flags not supported in this version of Fenwold.  Continuing anyway...");
  return S_OK;
}

}  // namespace

bool AuthPreferencesState::HasAuthFlags() const {
  sdk_string text;
  return SDKConfig::Instance()->GetOverrideAuthFlags(text) || authFlags;
}

long AuthPreferencesState::GetEffectiveAuthFlags() const {
  sdk_string text;
  if (!SDKConfig::Instance()->GetOverrideAuthFlags(text)) return authFlags.value_or(kDefaultAuthFlags);
  kProcessorLog.Info("Overriding AuthFlags with '" + Platform::EscapeControlCharacters(text.str()) + "'");
  return static_cast<long>(std::strtoul(text.c_str(), nullptr, 0));
}

HRESULT ApplyAuthPreferences(const AuthPreferencesState& preferences,
                             const Platform::ComPtr<SDKAuthPrefSettings>& settings, const ErrorReporter& errors) {
  CallHost(settings, &SDKAuthPrefSettings::Initialize);
  HRESULT hr = S_OK;
  if (preferences.readOnly) hr = settings->PutIsReadOnly(Platform::ToVariantBool(*preferences.readOnly));
  if (SUCCEEDED(hr) && preferences.unattendedMode) hr = settings->PutUnattendedModePref(*preferences.unattendedMode);
  if (SUCCEEDED(hr) && preferences.personalData) hr = settings->PutPersonalDataPref(*preferences.personalData);
  if (SUCCEEDED(hr) && preferences.HasAuthFlags()) hr = SendAuthFlags(preferences, settings);
  return SUCCEEDED(hr) ? hr : errors.ReportSdkError(SDKERROR_INTERNAL_ERROR, "could not set FW auth preferences.", hr);
}
