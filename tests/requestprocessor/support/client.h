// A client of the registered DLL, with its calls in a form that is short to write and easy to compare.
#pragma once

#include "platform/windows.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "idl/fwxmlrp2.h"
#include "platform/com_ptr.h"
#include "platform/com_types.h"
#include "requestprocessor/support/sdk_codes.h"
#include "standin/host/company_file.h"

using Texts = std::vector<std::string>;

inline const std::string kDemoFile = "C:\\Company\\Demo.fwc";
inline const std::filesystem::path kSdkFolder = "C:\\ProgramData\\Varnik\\Fenwold";

// All narrow texts here are UTF-8.
Platform::Bstr Bstr(const std::string& text);
std::string Utf8(std::wstring_view text);

// A whole request around the given request elements.
std::string Messages(const std::string& elements);

// The messages of the SDK log, each behind its level letter: "I Connection closed.".
Texts LogLines();

// A call's HRESULT and the description of its error information, which every SDK error must have.
struct Outcome {
  Outcome(HRESULT result);

  HRESULT hr;
  std::string description;

  bool operator==(HRESULT other) const { return hr == other; }
  friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome);
};

class Client {
 public:
  Client();

  IRequestProcessor6* operator->() const { return processor.Get(); }
  Platform::ComPtr<IAuthPreferences2> Preferences() const { return processor.As<IAuthPreferences2>(); }

  Outcome Open(const std::string& appName = "Ledger") const;
  Outcome Open2(long type) const;
  Outcome Close() const { return processor->CloseConnection(); }
  // These two keep the ticket for the calls below.
  Outcome Begin(const std::string& file = kDemoFile, long mode = fwFileOpenDoNotCare);
  Outcome Begin2(const std::string& file = kDemoFile, long mode = fwFileOpenDoNotCare);
  Outcome End() const { return processor->EndSession(ticket.Get()); }
  // These keep their result in `answer`.
  Outcome Request(const std::string& request = Messages("<CompanyQueryRq/>"));
  Outcome AskFileName();
  Outcome Subscribe();

  // Opens a connection and begins a session, both of which must succeed.
  void Connect();
  long ConnectionType() const;
  // Without the build time that it starts with.
  std::string LastError() const;

  Platform::ComPtr<IRequestProcessor6> processor;
  Platform::Bstr ticket;
  Platform::Bstr answer;
};
