#include "standin/host/host.h"

#include "platform/com_error.h"
#include "standin/host/errors.h"
#include "standin/host/objects.h"
#include "standin/host/responses.h"

namespace StandIn {
namespace {

using Platform::ComError;

constexpr std::wstring_view kOpenCommand = L"fww:open_specified_company?filename=";

constexpr struct {
  std::wstring_view prefix;
  long mode;
} kOpenSwitches[] = {{L"-OSU ", kSingleUser}, {L"-OMU ", kMultiUser}, {L"-D ", kEitherMode}};

std::wstring Unquoted(std::wstring text) {
  std::erase(text, L'"');
  return text;
}

bool IsSameFile(const std::wstring& left, const std::wstring& right) {
  std::error_code ignored;
  return _wcsicmp(left.c_str(), right.c_str()) == 0 || std::filesystem::equivalent(left, right, ignored);
}

Company ReadForOpening(const std::wstring& path) {
  try {
    return ReadCompanyFile(path);
  } catch (const ComError&) {
    throw ComError(kCannotOpenFile);
  }
}

}  // namespace

void Host::Start(const std::wstring& arguments) {
  for (const auto& [prefix, mode] : kOpenSwitches) {
    if (arguments.starts_with(prefix)) Open(Unquoted(arguments.substr(prefix.size())), mode, true);
  }
  running = true;
}

Platform::ComPtr<IUnknown> Host::Application() { return MakeApplication(*this); }

void Host::Stop() {
  running = false;
  openFile.reset();
  previousFile.clear();
}

void Host::Execute(std::wstring_view command) {
  FailWhileModal();
  if (!command.starts_with(kOpenCommand)) throw ComError(E_INVALIDARG);
  Open(std::wstring(command.substr(kOpenCommand.size())), kEitherMode, true);
}

bool Host::CloseInstance(short majorVersion) {
  if (majorVersion != product.majorVersion || !IsRunning()) return false;
  Stop();
  return true;
}

void Host::BeginSession(const std::wstring& path, long mode) {
  FailWhileModal();
  if (!accessAllowed) throw ComError(kAccessDenied);
  if (!openFile) Open(path, mode, false);
  if (!IsSameFile(openFile->path, path)) throw ComError(kOtherFileOpen);
  if (mode != kEitherMode && mode != openFile->mode) throw ComError(kFileOpenInOtherMode);
  ++openFile->sessions;
}

void Host::EndSession() {
  if (!openFile || openFile->sessions == 0) return;
  if (--openFile->sessions == 0 && !openFile->openedByUser) Close();
}

const OpenFile& Host::CurrentFile() const {
  if (!openFile) throw ComError(kNoFileOpen);
  return *openFile;
}

const std::wstring& Host::CurrentOrPreviousFile() const { return openFile ? openFile->path : previousFile; }

std::wstring Host::ProcessRequest(std::wstring_view request, const Company& company) const {
  return fixedResponse ? *fixedResponse : Respond(request, {product, fwxmlVersions, company});
}

void Host::Open(const std::wstring& path, long mode, bool byUser) {
  openFile = OpenFile{path, mode == kMultiUser ? kMultiUser : kSingleUser, ReadForOpening(path), byUser};
}

void Host::Close() {
  previousFile = std::move(openFile->path);
  openFile.reset();
}

void Host::FailWhileModal() {
  if (modalTries == 0) return;
  --modalTries;
  throw ComError(kModalState);
}

}  // namespace StandIn
