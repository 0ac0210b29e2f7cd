#include "resources/resource_manager.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "platform/lifetime.h"
#include "util/object_registrar.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace Util {
namespace {

constexpr short kHelpOffsetNumber = 128;
constexpr char kLoadErrorText[] = "Error: could not load string. Check status.";

class ExceptionStrings {
 public:
  using Key = std::tuple<HINSTANCE, short, short>;

  static ExceptionStrings& Instance() {
    static Platform::Immortal<ExceptionStrings> strings;
    return *strings;
  }

  void Set(const Key& key, TString text) {
    const std::lock_guard guard(lock_);
    texts_[key] = std::move(text);
  }

  std::optional<TString> Find(const Key& key) {
    const std::lock_guard guard(lock_);
    const auto found = texts_.find(key);
    return found == texts_.end() ? std::nullopt : std::optional(found->second);
  }

 private:
  std::mutex lock_;
  std::map<Key, TString> texts_;
};

Status GetReplaceableString(HINSTANCE module, short table, short id, TString& text) {
  if (const auto replacement = ExceptionStrings::Instance().Find({module, table, id})) {
    text = *replacement;
    return Status::Succeeded();
  }
  const RxStringListResource list(module, MAKEINTRESOURCEA(kStringListType), MAKEINTRESOURCEA(table));
  if (!list.IsLoaded()) return list.GetLoadStatus();
  return list.FindString(id, text) ? Status::Succeeded() : ResourceStatus(kStringNotFound);
}

}  // namespace

Status ResourceManager::LoadResource(HINSTANCE module, const char* type, const char* name, Resource& resource) {
  const OpsFunctionTracer tracer(FW_HERE);
  resource.Reset(LoadRealResource(module, type, name));
  return ReportStatus(tracer, resource.Get() ? Status::Succeeded() : ResourceStatus(kResourceNotFound));
}

Status ResourceManager::LoadResource(HINSTANCE module, const char* type, short id, Resource& resource) {
  const OpsFunctionTracer tracer(FW_HERE);
  return ReportStatus(tracer, LoadResource(module, type, MAKEINTRESOURCEA(id), resource));
}

Status ResourceManager::GetString(HINSTANCE module, short table, short id, TString& text, const char* type) {
  const OpsFunctionTracer tracer(FW_HERE);
  if (IsResourceType(type, kStringListType)) return ReportStatus(tracer, GetReplaceableString(module, table, id, text));
  const auto resource = LoadRealResource(module, type, MAKEINTRESOURCEA(table));
  const auto* list = dynamic_cast<const RxStringListResource*>(resource.get());
  return ReportStatus(tracer, list ? list->GetString(id, text) : ResourceStatus(kResourceNotFound));
}

Status ResourceManager::GetHelpOffset(HINSTANCE module, long& offset) {
  const OpsFunctionTracer tracer(FW_HERE);
  offset = -1;
  Resource resource;
  const Status status = LoadResource(module, MAKEINTRESOURCEA(kHelpOffsetType), kHelpOffsetNumber, resource);
  if (status.IsFailed()) return ReportStatus(tracer, status);

  WORD highWord = 0;
  if (resource.Get()->GetSize() < sizeof highWord) return ReportStatus(tracer, ResourceStatus(kResourceNotFound));
  std::memcpy(&highWord, resource.GetData(), sizeof highWord);
  offset = MAKELONG(0, highWord);
  return ReportStatus(tracer, status);
}

std::unique_ptr<ResourceImpl> ResourceManager::LoadRealResource(HINSTANCE module, const char* type, const char* name) {
  const OpsFunctionTracer tracer(FW_HERE);
  auto resource = ResourceImpl::Create(module, type, name);
  if (ReportStatus(tracer, resource->GetLoadStatus()).IsFailed()) resource.reset();
  return resource;
}

IResourceManager* GetResourceManager() {
  return SystemObjectRegistrar::Instance().GetOrCreate<IResourceManager>("Util::IResourceManager", [] {
    static Platform::Immortal<ResourceManager> manager;
    return &*manager;
  });
}

void AddExceptionStringResource(HINSTANCE dllInstance, short table, short id, const char* text) {
  if (Verify(dllInstance != nullptr, "dllInstance", FW_HERE))
    ExceptionStrings::Instance().Set({dllInstance, table, id}, text);
}

TString LoadStringA(HINSTANCE module, unsigned id) {
  const OpsFunctionTracer tracer(FW_HERE);
  constexpr int kBufferSize = 512;
  char text[kBufferSize];
  if (::LoadStringA(module, id, text, kBufferSize) != 0) {
    ReportStatus(tracer, Status::Succeeded());
    return text;
  }
  const auto error = static_cast<unsigned>(GetLastError());
  Status status = Status::Failed();
  status.SetAttribute("Win32Error", error);
  ReportStatus(tracer, status);
  return kLoadErrorText;
}

TString LoadStringA(HINSTANCE module, short table, short id) {
  const OpsFunctionTracer tracer(FW_HERE);
  TString text;
  const Status status = GetResourceManager()->GetString(module, table, id, text, MAKEINTRESOURCEA(kStringListType));
  return ReportStatus(tracer, status).IsFailed() ? kLoadErrorText : text;
}

}  // namespace Util
