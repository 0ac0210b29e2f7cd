// Method objects: what an algorithm object gains when it is bound. There is one kind for each family of calls. Their
// operations answer a CkStatus, and are reached only for a valid algorithm object; all but Begin only after a Begin.
#pragma once

#include "crypto/toolkit/core/method_instance.h"
#include "crypto/toolkit/core/status.h"

// Parameters is for a type that only holds values and runs in no family.
enum class CkMethodKind { Parameters, Digest, Random, Cipher, Encode };

// What the types of method_tuning.h have set. It is there for methods that want it; the built-in ones do not.
struct CkMethodTuning {
  uint32_t limit = 0;
  uint32_t level = 0;
  uint32_t width = 0;
  uint32_t firstSwitch = 0;
  uint32_t secondSwitch = 0;
  CkBuffer data;
};

class CkMethodObject {
 public:
  explicit CkMethodObject(CkMethodKind kind) : kind_(kind) {}
  virtual ~CkMethodObject() = default;

  CkMethodKind Kind() const { return kind_; }
  CkMethodTuning& Tuning() { return tuning_; }
  // Null for an object that runs no method table.
  virtual CkMethodInstance* Instance() { return nullptr; }

 private:
  CkMethodKind kind_;
  CkMethodTuning tuning_;
};

class CkDigestObject final : public CkMethodObject {
 public:
  static constexpr CkMethodKind kKind = CkMethodKind::Digest;

  CkDigestObject(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& descriptor);

  CkMethodInstance* Instance() override { return &method_; }
  [[nodiscard]] int Begin(CkKey* key, CkMethodList methods, const CkProgress* progress);
  [[nodiscard]] int Update(CkBytes data) {
    const int status = method_.Methods<CkDigestMethodTable>().update(method_.Context(), data);
    return status == CkMethodStatus::kOk ? CkStatus::kOk : CkTranslateMethodStatus(status);
  }
  [[nodiscard]] int Final(CkOutput output);

 private:
  CkMethodInstance method_;
  const void* params_;
};

class CkRandomObject final : public CkMethodObject {
 public:
  static constexpr CkMethodKind kKind = CkMethodKind::Random;

  CkRandomObject(CkAlgorithm& algorithm, const CkAlgorithmDescriptor& descriptor);

  CkMethodInstance* Instance() override { return &method_; }
  [[nodiscard]] int Begin(CkMethodList methods, const CkProgress* progress);
  [[nodiscard]] int Seed(CkBytes seed);
  [[nodiscard]] int Fill(uint8_t* output, uint32_t length);

 private:
  CkMethodInstance method_;
  const void* params_;
};

class CkEncodeObject : public CkMethodObject {
 public:
  static constexpr CkMethodKind kKind = CkMethodKind::Encode;

  CkEncodeObject() : CkMethodObject(kKind) {}

  virtual void Begin() = 0;
  [[nodiscard]] virtual int EncodeAdd(CkOutput output, CkBytes input) = 0;
  [[nodiscard]] virtual int DecodeAdd(CkOutput output, CkBytes input) = 0;
  [[nodiscard]] virtual int EncodeEnd(CkOutput output) = 0;
  [[nodiscard]] virtual int DecodeEnd(CkOutput output) = 0;
};

// The makeMethodObject of a class whose object is built from the algorithm and the descriptor.
template <class Object>
CkOwned<CkMethodObject> CkMakeMethodObject(const CkAlgorithmDescriptor& descriptor, CkAlgorithm& algorithm) {
  return CkNew<Object>(algorithm, descriptor);
}
