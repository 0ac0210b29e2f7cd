// The state that the COM objects of one stand-in host share. It belongs to one thread, and a test may change any of
// the data members between two calls.
#pragma once

#include "platform/windows.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com_ptr.h"
#include "standin/host/company_file.h"
#include "standin/host/script.h"

namespace StandIn {

constexpr long kSingleUser = 0;
constexpr long kMultiUser = 1;
constexpr long kEitherMode = 2;

struct OpenFile {
  std::wstring path;
  long mode = kSingleUser;
  Company company = {};
  // A file that the user opened stays open when the last session ends.
  bool openedByUser = true;
  int sessions = 0;
};

struct Preferences {
  static constexpr long kRequired = 1;
  static constexpr long kOptional = 2;

  bool readOnly = false;
  long unattendedMode = kOptional;
  long personalData = kOptional;
  long authFlags = 0;
};

// What the remote and the online request processor say of themselves.
struct ProcessorVersion {
  short majorVersion = 7;
  short minorVersion = 1;
  long releaseLevel = 2;
  short releaseNumber = 9;
};

// Always owned by a shared_ptr: each of its objects keeps it alive.
class Host : public std::enable_shared_from_this<Host> {
 public:
  virtual ~Host() = default;

  Script script;
  // Objects handed out and not yet released. Class factories do not count.
  int liveObjects = 0;

  Product product;
  // What GetExecutableInfo tells in place of `product`.
  std::optional<Product> executableProduct;
  // The newest SDKRequestProcessor interface on offer, 1 to 5.
  int generation = 5;
  std::vector<std::wstring> fwxmlVersions = {L"1.0", L"2.0", L"13.0"};
  // The answer to every request, which is then not even parsed.
  std::optional<std::wstring> fixedResponse;

  // The locator and the installation information start a host that is not running.
  bool running = false;
  std::optional<OpenFile> openFile;
  // The path of the file that was open last, which the host still names once that file has closed. A host that starts
  // anew knows none.
  std::wstring previousFile;
  // So many further attempts to open a file meet a modal dialog.
  int modalTries = 0;
  bool accessAllowed = true;
  // What sessions are granted in place of what they asked for.
  std::optional<Preferences> grantedPreferences;
  long attachedClients = 0;

  // The answer of CallerIdentity.
  std::wstring callerPath;
  ProcessorVersion redirectedVersion;

  // How the locator and the finders reach the host: by default it is this very object. Failures throw ComError.
  virtual bool IsRunning() { return running; }
  virtual void Start(const std::wstring& arguments);
  virtual Platform::ComPtr<IUnknown> Application();
  virtual void Stop();

  virtual void ShowUsageRecord(std::wstring_view) {}
  virtual void OnLastObjectReleased() {}

  // The work behind the objects' methods. Failures throw ComError.
  void Execute(std::wstring_view command);
  bool CloseInstance(short majorVersion);
  void BeginSession(const std::wstring& path, long mode);
  void EndSession();
  const OpenFile& CurrentFile() const;
  const std::wstring& CurrentOrPreviousFile() const;
  std::wstring ProcessRequest(std::wstring_view request, const Company& company) const;

 private:
  void Open(const std::wstring& path, long mode, bool byUser);
  void Close();
  void FailWhileModal();
};

}  // namespace StandIn
