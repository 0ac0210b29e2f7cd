#pragma once

#include "platform/windows.h"

#include <optional>

#include "idl/host.h"
#include "platform/com_ptr.h"
#include "requestprocessor/sdk_error.h"

// How the application wishes to be authorised. A wish lasts as long as the object. Those that were never given are not
// sent, so the host keeps its own defaults for them.
struct AuthPreferencesState {
  static constexpr long kDefaultAuthFlags = 14;

  std::optional<bool> readOnly;
  // Passed on unchecked: a newer host may know more values than we do.
  std::optional<long> unattendedMode;
  std::optional<long> personalData;
  std::optional<long> authFlags;
  // They were handed to the host for the current session.
  bool applied = false;

  bool IsAnyAuthPreferenceSet() const { return applied && (readOnly || unattendedMode || personalData || authFlags); }

  // In both, [Test] OverrideAuthFlags of fwsdk.ini comes before the application's wish.
  bool HasAuthFlags() const;
  long GetEffectiveAuthFlags() const;
};

// Fills the host's settings object. Throws ComError when that is null or cannot be initialised.
[[nodiscard]] HRESULT ApplyAuthPreferences(const AuthPreferencesState& preferences,
                                           const Platform::ComPtr<SDKAuthPrefSettings>& settings,
                                           const ErrorReporter& errors);
