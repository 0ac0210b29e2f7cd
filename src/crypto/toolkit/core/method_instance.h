#pragma once

#include "crypto/toolkit/core/method_table.h"

class CkResourceList;

// A method chosen from a list, with its context. The context lies in the resource list, which must outlive this.
class CkMethodInstance {
 public:
  CkMethodInstance(CkResourceList& resources, const CkAlgorithmDescriptor& algorithm)
      : resources_(resources), algorithm_(algorithm) {}
  CkMethodInstance(const CkMethodInstance&) = delete;
  CkMethodInstance& operator=(const CkMethodInstance&) = delete;
  ~CkMethodInstance() { Stop(); }

  // The method search: starts the first record for this algorithm and direction that gets its key form and whose init
  // succeeds. Answers the last refusal, or kNoMethod when no record matched. The key member of `setup` is filled in.
  [[nodiscard]] int Start(CkMethodList methods, CkDirection direction, CkKey* key, CkMethodSetup setup);

  const CkAlgorithmDescriptor& Algorithm() const { return algorithm_; }

  // The rest is meaningful only after a successful Start.
  template <class Table>
  const Table& Methods() const {
    return *static_cast<const Table*>(table_);
  }
  void* Context() const { return context_; }
  uint32_t ContextSize() const { return contextSize_; }
  // Null for a record outside any provider's section.
  const char* ProviderName() const { return providerName_; }

 private:
  int Instantiate(const CkMethodRecord& record, CkKey* key, CkMethodSetup setup);
  void Stop();

  CkResourceList& resources_;
  const CkAlgorithmDescriptor& algorithm_;
  const CkMethodTable* table_ = nullptr;
  void* context_ = nullptr;
  uint32_t contextSize_ = 0;
  const char* providerName_ = nullptr;
};
