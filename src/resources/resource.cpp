#include "resources/resource.h"

#include <atomic>
#include <cstring>

#include "fileaccess/crt_shims.h"
#include "platform/text.h"
#include "resources/resource_manager.h"
#include "util/memory_manager.h"
#include "util/ops.h"
#include "util/status_report.h"

namespace Util {
namespace {

constinit std::atomic<bool> rxbResourceMode = false;

unsigned NumberOf(const char* integerResource) { return LOWORD(integerResource); }

std::string RxbFileName(HINSTANCE module, const char* type, const char* name) {
  long helpOffset = 0;
  GetResourceManager()->GetHelpOffset(module, helpOffset);
  return Platform::Format("%hX%03hX%04hX.RXB", HIWORD(helpOffset), NumberOf(type), NumberOf(name));
}

bool ReadRxbFile(const std::string& name, FileSystem::FileImage& image) {
  constexpr int kExists = 0;
  FILE* opened = nullptr;
  if (_FW_taccess(name.c_str(), kExists, __FILE__, __LINE__) != 0 ||
      _FW_tfopen_s(&opened, name.c_str(), "rb", __FILE__, __LINE__) != 0)
    return false;
  const FileSystem::Stream stream(opened);
  return FileSystem::ReadImage(stream.get(), image).IsSuccess();
}

}  // namespace

Status ResourceStatus(int code) {
  Status status = Status::Succeeded();
  status.SetCode(code);
  return status;
}

void SetRxbResourceMode(bool on) { rxbResourceMode = on; }

bool IsRxbResourceMode() { return rxbResourceMode; }

std::unique_ptr<ResourceImpl> ResourceImpl::Create(HINSTANCE module, const char* type, const char* name) {
  if (IsResourceType(type, kRxStringListType) || IsResourceType(type, kStringListType))
    return std::make_unique<RxStringListResource>(module, type, name);
  return std::make_unique<ResourceImpl>(module, type, name);
}

ResourceImpl::ResourceImpl(HINSTANCE module, const char* type, const char* name)
    : type_(type), name_(name), module_(module) {
  loadStatus_ = LoadResource();
}

void* ResourceImpl::CopyData() const { return MemoryManager()->ClonePtr(data_, size_); }

Status ResourceImpl::LoadResource() {
  const OpsFunctionTracer tracer(FW_HERE);
  const bool fromFile = IsRxbResourceMode() && LoadRxbResource().IsSuccess();
  return ReportStatus(tracer, fromFile ? Status::Succeeded() : LoadRealResource());
}

Status ResourceImpl::LoadRxbResource() {
  const OpsFunctionTracer tracer(FW_HERE);
  // The file's name needs the help offset, so that one cannot come from a file.
  if (IsResourceType(type_, kHelpOffsetType)) return ReportStatus(tracer, Status::Failed());
  if (!IS_INTRESOURCE(type_) || !IS_INTRESOURCE(name_) || !ReadRxbFile(RxbFileName(module_, type_, name_), fileImage_))
    return ReportStatus(tracer, ResourceStatus(kResourceNotFound));
  data_ = fileImage_.bytes.get();
  size_ = fileImage_.size;
  return ReportStatus(tracer, Status::Succeeded());
}

Status ResourceImpl::LoadRealResource() {
  const OpsFunctionTracer tracer(FW_HERE);
  if (!module_ || !type_) return ReportStatus(tracer, ResourceStatus(Status::kInvalidArgument));
  const HRSRC info = FindResourceA(module_, name_, type_);
  const HGLOBAL data = info ? ::LoadResource(module_, info) : nullptr;
  if (!data) return ReportStatus(tracer, ResourceStatus(kResourceNotFound));
  data_ = LockResource(data);
  size_ = SizeofResource(module_, info);
  return ReportStatus(tracer, Status::Succeeded());
}

bool RxStringListResource::FindString(uint16_t id, TString& text) const {
  constexpr uint16_t kEndOfList = 0xFFFF;
  const std::string_view list(static_cast<const char*>(Lock()), GetSize());
  for (size_t entry = 0; entry + sizeof id <= list.size();) {
    uint16_t entryId = 0;
    std::memcpy(&entryId, &list[entry], sizeof entryId);
    const size_t start = entry + sizeof entryId;
    const size_t terminator = list.find('\0', start);
    if (entryId == kEndOfList || terminator == list.npos) break;
    if (entryId == id) {
      text = &list[start];
      return true;
    }
    entry = terminator + 1;
    entry += entry % 2;
  }
  return false;
}

TString RxStringListResource::GetString(short id) const {
  TString text;
  GetString(id, text);
  return text;
}

Status RxStringListResource::GetString(short id, TString& text) const {
  const OpsFunctionTracer tracer(FW_HERE);
  text.Empty();
  return ReportStatus(tracer, FindString(id, text) ? Status::Succeeded() : ResourceStatus(kStringNotFound));
}

}  // namespace Util
