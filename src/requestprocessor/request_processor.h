#pragma once

#include "platform/windows.h"

#include <objsafe.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "idl/fwxmlrp2.h"
#include "platform/com_dispatch.h"
#include "platform/com_object.h"
#include "platform/com_types.h"
#include "requestprocessor/auth_preferences.h"
#include "requestprocessor/host/discovery.h"
#include "requestprocessor/host/host_session.h"
#include "requestprocessor/redirection.h"
#include "requestprocessor/sdk_error.h"
#include "requestprocessor/session_ticket.h"
#include "requestprocessor/usage/usage_tracker.h"
#include "requestprocessor/verification/caller_verification.h"

// The object that clients create. It has at most one connection, and that at most one session:
//
//   closed --OpenConnection--> open --BeginSession--> in session --server fault--> broken
//          <-CloseConnection--      <--EndSession----
//
// The connection's state is a ConnectionState and the session's a SessionState, each changed in one place per step.
// A broken connection is already torn down; it refuses work until it is closed or opened anew. A redirected connection
// passes its calls to another request processor and has no session of its own.
//
// COM delivers all calls on one thread, so nothing here is locked. But that thread dispatches messages while it waits
// for the host, so the client may call again, or release the object, in the middle of any call. Hence the methods that
// move between the states above exclude each other, and the others work on copies of what those would take away.
//
// Each group of members names the file that has them.
class CRequestProcessor : public IObjectSafety,
                          public Platform::Dispatch<IRequestProcessor6>,
                          public Platform::Dispatch<IAuthPreferences2>,
                          public ISupportErrorInfo {
 public:
  // request_processor.cpp
  CRequestProcessor();
  ~CRequestProcessor();
  void* FindInterface(REFIID id);
  STDMETHODIMP GetInterfaceSafetyOptions(REFIID id, DWORD* supported, DWORD* enabled) override;
  STDMETHODIMP SetInterfaceSafetyOptions(REFIID id, DWORD mask, DWORD enabled) override;
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID id) override;
  STDMETHODIMP GetFWLastError(BSTR* text) override;

  // connection.cpp
  STDMETHODIMP OpenConnection(BSTR appId, BSTR appName) override;
  STDMETHODIMP OpenConnection2(BSTR appId, BSTR appName, FWXMLRPConnectionType preference) override;
  STDMETHODIMP CloseConnection() override;

  // connection_type.cpp
  STDMETHODIMP get_ConnectionType(FWXMLRPConnectionType* type) override;

  // begin_session.cpp
  STDMETHODIMP BeginSession(BSTR fileName, FWFileMode mode, BSTR* ticket) override;
  STDMETHODIMP BeginSession2(BSTR fileName, FWFileMode mode, BSTR* ticket) override;

  // request.cpp
  STDMETHODIMP ProcessRequest(BSTR ticket, BSTR request, BSTR* response) override;
  STDMETHODIMP GetCurrentCompanyFileName(BSTR ticket, BSTR* fileName) override;

  // end_session.cpp
  STDMETHODIMP EndSession(BSTR ticket) override;

  // versions.cpp
  STDMETHODIMP get_MajorVersion(short* version) override;
  STDMETHODIMP get_MinorVersion(short* version) override;
  STDMETHODIMP get_ReleaseLevel(FWXMLRPReleaseLevel* level) override;
  STDMETHODIMP get_ReleaseNumber(short* number) override;
  STDMETHODIMP get_FWXMLVersionsForSession(BSTR ticket, SAFEARRAY** versions) override;

  // subscription.cpp
  STDMETHODIMP ProcessSubscription(BSTR request, BSTR* response) override;
  STDMETHODIMP get_FWXMLVersionsForSubscription(SAFEARRAY** versions) override;

  // preferences.cpp
  STDMETHODIMP get_AuthPreferences(IAuthPreferences** preferences) override;
  STDMETHODIMP WasAuthPreferencesObeyed(BSTR ticket, VARIANT_BOOL* wasObeyed) override;
  STDMETHODIMP GetIsReadOnly(BSTR ticket, VARIANT_BOOL* isReadOnly) override;
  STDMETHODIMP PutIsReadOnly(VARIANT_BOOL isReadOnly) override;
  STDMETHODIMP GetUnattendedModePref(BSTR ticket, FWXMLRPUnattendedModePrefType* preference) override;
  STDMETHODIMP PutUnattendedModePref(FWXMLRPUnattendedModePrefType preference) override;
  STDMETHODIMP GetPersonalDataPref(BSTR ticket, FWXMLRPPersonalDataPrefType* preference) override;
  STDMETHODIMP PutPersonalDataPref(FWXMLRPPersonalDataPrefType preference) override;
  STDMETHODIMP PutAuthFlags(long flags) override;

 private:
  using Clock = std::chrono::steady_clock;

  enum class ConnectionState {
    // Never opened, failed to open, or closed after it broke. Releasing the object runs the teardown all the same.
    Closed,
    Open,
    // Torn down after the host's server failed.
    Broken,
    // Torn down by the client's CloseConnection, so that releasing the object has nothing left to do.
    ClosedByClient,
    // Closed by the client while a request was still with the host, whose server then failed. The client is told of
    // the fault as from Broken, and releasing the object still has nothing left to do.
    BrokenAfterClosing,
  };
  bool IsBroken() const {
    return connectionState_ == ConnectionState::Broken || connectionState_ == ConnectionState::BrokenAfterClosing;
  }
  bool WasClosedByClient() const {
    return connectionState_ == ConnectionState::ClosedByClient ||
           connectionState_ == ConnectionState::BrokenAfterClosing;
  }

  // Of a local connection. The host must be told to close the file from Opening to Ending, whatever it answered.
  enum class SessionState {
    None,
    // The host has been asked to open the file.
    Opening,
    // As Opening, and the client has asked to end it. Only an EndSession that a redirection passed on can ask that.
    EndingOpening,
    // The host has opened it. The client holds a ticket, unless telling the host its name failed.
    Begun,
    // The client has asked to end it.
    Ending,
    // The client ended the last session. The next one gives the host time to close the file.
    Ended,
  };
  bool SessionBegun() const { return sessionState_ == SessionState::Begun || sessionState_ == SessionState::Ending; }
  bool FileOpened() const { return sessionState_ != SessionState::None && sessionState_ != SessionState::Ended; }

  static constexpr short kMajorVersion = 32;
  static constexpr short kMinorVersion = 13;
  static constexpr short kReleaseNumber = 4;

  static constexpr char kNoConnectionText[] = "OpenConnection has not been called.";
  static constexpr char kNoSessionText[] = "Begin Session has not been called or did not succeed.";
  static constexpr char kBrokenConnectionText[] =
      "Connection is invalid because of a previous Fenwold internal error.  Please open a new connection.";

  // com_method.h
  // The object outlives the body, no exception gets out, and older error information is not taken for this call's.
  template <class Body>
  [[nodiscard]] HRESULT ComMethod(Body&& body) noexcept;
  // The result is empty on failure, and a null address for it gives E_POINTER.
  template <class Result, class Body>
  [[nodiscard]] HRESULT ComMethod(Result* result, Body&& body) noexcept;
  // The same for a body that deals with a null address itself.
  template <class Result, class Body>
  [[nodiscard]] HRESULT ComMethodWithOptional(Result* result, Body&& body) noexcept;
  // Clears the last error, and gives a body that answers RPC_E_CALL_REJECTED while another such body is running.
  template <class Body>
  auto AsTransition(Body body);

  // Every private member that gives an HRESULT has reported its failure.

  // request_processor.cpp
  [[nodiscard]] HRESULT VerifyCallingApplication();
  [[nodiscard]] HRESULT Forwarded(HRESULT hr, const char* method, int site);
  [[nodiscard]] HRESULT RefuseIfRedirected(const char* method) const;
  static void LogProcessingTime(Clock::duration time);

  // connection.cpp
  [[nodiscard]] HRESULT Open(BSTR appId, BSTR appName);
  [[nodiscard]] HRESULT CheckMayOpen(BSTR appName);
  [[nodiscard]] HRESULT OpenDetected(BSTR appId, BSTR appName);
  [[nodiscard]] HRESULT OpenForcedOnline(BSTR appId, BSTR appName);
  [[nodiscard]] HRESULT OpenRedirected(BSTR appId, BSTR appName);
  [[nodiscard]] HRESULT CloseOpenConnection();
  void MarkBrokenOnServerFault(HRESULT hr);
  // The teardown: ends a session left open, lets go of everything the connection holds, and leaves it in `next`.
  void CloseConnectionInternal(ConnectionState next) noexcept;

  // connection_type.cpp
  void DetectConnectionType();
  // Gives the reason when there is no connection of that type, and otherwise an empty text.
  std::string ChooseConnectionType(long preference);
  bool DetectLocalInstallation();
  bool DetectLaunchUIInstallation();
  bool FindRemoteRequestProcessor() { return RedirectTo(kRemoteProcessor); }
  bool FindOnlineRequestProcessor() { return RedirectTo(kOnlineProcessor); }
  bool RedirectTo(const RedirectTarget& target);

  // begin_session.cpp
  [[nodiscard]] HRESULT StartSession(BSTR fileName, FWFileMode mode, bool exactHost, BSTR* ticket);
  [[nodiscard]] HRESULT CheckMayBeginSession();
  [[nodiscard]] HRESULT StartLocalSession(const SessionRequest& request, BSTR* ticket);
  [[nodiscard]] HRESULT FindHost(const SessionRequest& request);
  [[nodiscard]] HRESULT VerifyCallerForSession();
  [[nodiscard]] HRESULT ConnectToHostProcessor();
  [[nodiscard]] HRESULT HandOverPreferences(Platform::ComPtr<SDKAuthPrefSettings>& settings);
  [[nodiscard]] HRESULT OpenCompanyFile(const SessionRequest& request);
  [[nodiscard]] HRESULT ReportOpenFailure(const SessionRequest& request, HostResult result);
  void CreateSessionTicket(const std::string& baseText, BSTR* ticket);

  // request.cpp
  bool InSession() const;
  [[nodiscard]] HRESULT ValidateSessionTicket(BSTR ticket) const;
  [[nodiscard]] HRESULT ProcessLocalRequest(BSTR ticket, BSTR request, BSTR* response);
  [[nodiscard]] HRESULT ReportRequestFailure(HostResult result);

  // end_session.cpp
  [[nodiscard]] HRESULT EndLocalSession(BSTR ticket);
  void NoteEndSessionCalled();
  [[nodiscard]] HRESULT ReportSessionUsage();
  // The session is over afterwards, even if this throws.
  void EndSessionInternal(BSTR ticket);
  void EndAbandonedSession() noexcept;

  // versions.cpp
  template <class Value>
  [[nodiscard]] HRESULT GetVersionProperty(HRESULT (IRequestProcessor3::*property)(Value*), Value own, Value* result);
  [[nodiscard]] HRESULT QueryHostFWXMLVersions(BSTR ticket, SAFEARRAY** versions);

  // preferences.cpp
  template <class Value>
  [[nodiscard]] HRESULT PutPreference(const char* method, std::optional<Value>& preference, Value value);
  template <class Value>
  [[nodiscard]] HRESULT GetGrantedPreference(const char* method, BSTR ticket,
                                             HRESULT (SDKSessionAuthPrefs::*getter)(Value*), Value* value);
  [[nodiscard]] HRESULT RefuseIfInSession(const char* method) const;

  // These last as long as the object.
  ErrorReporter errors_;
  // Empty until the caller has been verified.
  std::optional<CallerCertificate> caller_;
  AuthPreferencesState preferences_;
  UsageTracker usage_;
  // Of the requests that succeeded since the last usage report.
  uint64_t requestCharacters_ = 0;
  uint64_t responseCharacters_ = 0;
  bool calledByScript_ = false;
  bool inTransition_ = false;

  // The connection.
  ConnectionState connectionState_ = ConnectionState::Closed;
  Platform::Bstr appId_;
  Platform::Bstr appName_;
  RedirectedProcessor redirection_;
  Host host_;
  // What the connection leads to. It is settled when first needed, which may be before the connection is opened, and
  // forgotten by the teardown. Only a settled type is ever given out.
  FWXMLRPConnectionType connectionType_ = unknown;
  bool typeResolved_ = false;
  // A local host was found that can open the file in its user interface.
  bool launchUi_ = false;

  // The session.
  SessionState sessionState_ = SessionState::None;
  std::string companyFile_;
  HostSession session_;
  std::optional<SessionTicket> ticket_;
  int requestCount_ = 0;
  Clock::time_point sessionEndedAt_;
};
