// IAuthPreferences: wishes are put before a session, and during one the getters tell what the host granted.

#include "requestprocessor/com_method.h"
#include "requestprocessor/request_processor.h"

namespace {

// The host's number as one of an enumeration's values, which run from 1 to `last`.
template <class Enum>
HRESULT ToEnum(long value, Enum last, const char* name, const ErrorReporter& errors, Enum* result) {
  if (value < 1 || value > last) {
    return errors.ReportSdkError(SDKERROR_UNEXPECTED,
                                 std::string("Got unexpected value from Fenwold for ") + name + ".");
  }
  *result = static_cast<Enum>(value);
  return S_OK;
}

}  // namespace

HRESULT CRequestProcessor::RefuseIfInSession(const char* method) const {
  if (!SessionBegun()) return S_OK;
  return errors_.ReportSdkError(SDKERROR_NOT_DURING_SESSION,
                                std::string(method) + " must be called before calling BeginSession.");
}

template <class Value>
HRESULT CRequestProcessor::PutPreference(const char* method, std::optional<Value>& preference, Value value) {
  return ComMethod([&] {
    HRESULT hr = RefuseIfRedirected(method);
    if (SUCCEEDED(hr)) hr = RefuseIfInSession(method);
    if (SUCCEEDED(hr)) preference = value;
    return hr;
  });
}

template <class Value>
HRESULT CRequestProcessor::GetGrantedPreference(const char* method, BSTR ticket,
                                                HRESULT (SDKSessionAuthPrefs::*getter)(Value*), Value* value) {
  if (const HRESULT hr = RefuseIfRedirected(method); FAILED(hr)) return hr;
  if (const HRESULT hr = ValidateSessionTicket(ticket); FAILED(hr)) return hr;
  ErrorSafe<Platform::ComPtr<SDKSessionAuthPrefs>> granted;
  HRESULT hr = HostSession(session_).GetGrantedPreferences(granted);
  if (SUCCEEDED(hr)) hr = (*granted.*getter)(value);
  if (SUCCEEDED(hr)) return hr;
  return errors_.ReportSdkError(SDKERROR_UNAVAILABLE_IN_THIS_FW,
                                "Auth preferences not supported in this version of Fenwold.", hr);
}

HRESULT CRequestProcessor::get_AuthPreferences(IAuthPreferences** preferences) {
  return ComMethod(preferences, [&] {
    if (const HRESULT hr = RefuseIfRedirected("get_AuthPreferences"); FAILED(hr)) return hr;
    *preferences = Platform::ComPtr<IAuthPreferences>(this).Detach();
    return S_OK;
  });
}

HRESULT CRequestProcessor::WasAuthPreferencesObeyed(BSTR ticket, VARIANT_BOOL* wasObeyed) {
  return ComMethod(wasObeyed, [&] {
    if (redirection_) return S_OK;
    if (const HRESULT hr = ValidateSessionTicket(ticket); FAILED(hr)) return hr;
    *wasObeyed = Platform::ToVariantBool(preferences_.IsAnyAuthPreferenceSet());
    return S_OK;
  });
}

HRESULT CRequestProcessor::GetIsReadOnly(BSTR ticket, VARIANT_BOOL* isReadOnly) {
  return ComMethod(isReadOnly, [&] {
    return GetGrantedPreference("GetIsReadOnly", ticket, &SDKSessionAuthPrefs::get_IsReadOnly, isReadOnly);
  });
}

HRESULT CRequestProcessor::GetUnattendedModePref(BSTR ticket, FWXMLRPUnattendedModePrefType* preference) {
  return ComMethod(preference, [&] {
    long value = 0;
    const HRESULT hr =
        GetGrantedPreference("GetUnattendedModePref", ticket, &SDKSessionAuthPrefs::get_UnattendedModePref, &value);
    return FAILED(hr) ? hr : ToEnum(value, umpOptional, "UnattendedModeAuthPref", errors_, preference);
  });
}

HRESULT CRequestProcessor::GetPersonalDataPref(BSTR ticket, FWXMLRPPersonalDataPrefType* preference) {
  return ComMethod(preference, [&] {
    long value = 0;
    const HRESULT hr =
        GetGrantedPreference("GetPersonalDataPref", ticket, &SDKSessionAuthPrefs::get_PersonalDataPref, &value);
    return FAILED(hr) ? hr : ToEnum(value, pdpNotNeeded, "PersonalDataAuthPref", errors_, preference);
  });
}

HRESULT CRequestProcessor::PutIsReadOnly(VARIANT_BOOL isReadOnly) {
  return PutPreference("PutIsReadOnly", preferences_.readOnly, isReadOnly == VARIANT_TRUE);
}

HRESULT CRequestProcessor::PutUnattendedModePref(FWXMLRPUnattendedModePrefType preference) {
  return PutPreference("PutUnattendedModePref", preferences_.unattendedMode, NumberOf(preference));
}

HRESULT CRequestProcessor::PutPersonalDataPref(FWXMLRPPersonalDataPrefType preference) {
  return PutPreference("PutPersonalDataPref", preferences_.personalData, NumberOf(preference));
}

// Unlike the others, this is accepted on a redirected connection.
HRESULT CRequestProcessor::PutAuthFlags(long flags) {
  return ComMethod([&] {
    const HRESULT hr = RefuseIfInSession("PutAuthFlags");
    if (SUCCEEDED(hr)) preferences_.authFlags = flags;
    return hr;
  });
}
