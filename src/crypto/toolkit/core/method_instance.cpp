#include "crypto/toolkit/core/method_instance.h"

#include "crypto/toolkit/core/key.h"

namespace {

bool EndsSearch(int status) {
  return status == CkStatus::kNoMemory || status == CkStatus::kMethodAborted || status == CkStatus::kCancelled;
}

const char* NextProviderName(CkMethodList methods) {
  for (; *methods; ++methods) {
    if ((*methods)->providerName) return (*methods)->providerName;
  }
  return nullptr;
}

}  // namespace

int CkMethodInstance::Start(CkMethodList methods, CkDirection direction, CkKey* key, CkMethodSetup setup) {
  int status = CkStatus::kNoMethod;
  for (; methods && *methods && !EndsSearch(status); ++methods) {
    const CkMethodRecord& record = **methods;
    if (record.algorithm != &algorithm_ || record.direction != direction) continue;
    status = Instantiate(record, key, setup);
    if (status == CkStatus::kOk) {
      providerName_ = NextProviderName(methods);
      return status;
    }
  }
  Stop();
  return status;
}

int CkMethodInstance::Instantiate(const CkMethodRecord& record, CkKey* key, CkMethodSetup setup) {
  if (record.keyFormat) {
    if (!key) return CkStatus::kBadKeyObject;
    if (int status = key->GetForm(*record.keyFormat, &setup.key)) return status;
  }
  uint32_t size = 0;
  if (int status = record.table->contextSize(setup, &size)) return CkTranslateMethodStatus(status);

  Stop();
  if (!context_ || size != contextSize_) {
    void* context = resources_.Resize(context_, size);
    if (!context) return CkStatus::kNoMemory;
    context_ = context;
    contextSize_ = size;
  }
  table_ = record.table;
  return CkTranslateMethodStatus(table_->init(context_, setup));
}

void CkMethodInstance::Stop() {
  if (table_ && table_->release) table_->release(context_);
  table_ = nullptr;
  CkWipe(context_, contextSize_);
}
