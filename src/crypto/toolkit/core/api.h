// The toolkit's public calls. A caller creates an algorithm object, binds it to one algorithm by a parameter type,
// stores key material in a key object if the algorithm needs any, and runs Begin, any number of Add calls, and End.
// Begin may be repeated to start again. Every call answers a CkStatus. An object is for one thread at a time.
//
// The parameter types are declared with their algorithms, and the standard method lists in toolkit/method_lists.h.
#pragma once

#include "crypto/toolkit/core/param_type.h"
#include "crypto/toolkit/core/progress.h"
#include "crypto/toolkit/core/status.h"

[[nodiscard]] int CkAlgorithmCreate(CkAlgorithm** algorithm);
// Wipes and frees a valid object, and clears the pointer in any case.
void CkAlgorithmDestroy(CkAlgorithm** algorithm);
// The value is copied. Only post-initialisation types may follow the first binding.
[[nodiscard]] int CkAlgorithmSetParams(CkAlgorithm* algorithm, CkParamType type, const void* value);
// The value belongs to the object.
[[nodiscard]] int CkAlgorithmGetParams(const void** value, CkAlgorithm* algorithm, CkParamType type);

[[nodiscard]] int CkKeyCreate(CkKey** key);
void CkKeyDestroy(CkKey** key);
// The material is copied, and takes the place of every form the key held.
[[nodiscard]] int CkKeySetData(CkKey* key, CkParamType format, const void* value);
// The material in this format, converted if need be. It belongs to the key.
[[nodiscard]] int CkKeyGetData(const void** value, CkKey* key, CkParamType format);

// The key may be null. After End the object is ready for the next message.
[[nodiscard]] int CkDigestBegin(CkAlgorithm* algorithm, CkKey* key, CkMethodList methods, const CkProgress* progress);
[[nodiscard]] int CkDigestAdd(CkAlgorithm* algorithm, const uint8_t* data, uint32_t length, const CkProgress* progress);
[[nodiscard]] int CkDigestEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                              const CkProgress* progress);

// Generators are deterministic: they are only as unpredictable as the seeds they are given.
[[nodiscard]] int CkRandomBegin(CkAlgorithm* algorithm, CkMethodList methods, const CkProgress* progress);
[[nodiscard]] int CkRandomSeed(CkAlgorithm* algorithm, const uint8_t* seed, uint32_t length,
                               const CkProgress* progress);
[[nodiscard]] int CkRandomFill(CkAlgorithm* algorithm, uint8_t* output, uint32_t length, const CkProgress* progress);

// `random` is a begun generator, or null where the algorithm needs none.
[[nodiscard]] int CkEncryptBegin(CkAlgorithm* algorithm, CkKey* key, CkMethodList methods, const CkProgress* progress);
[[nodiscard]] int CkEncryptAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                               const uint8_t* input, uint32_t inputLength, CkAlgorithm* random,
                               const CkProgress* progress);
[[nodiscard]] int CkEncryptEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                               CkAlgorithm* random, const CkProgress* progress);

[[nodiscard]] int CkDecryptBegin(CkAlgorithm* algorithm, CkKey* key, CkMethodList methods, const CkProgress* progress);
[[nodiscard]] int CkDecryptAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                               const uint8_t* input, uint32_t inputLength, CkAlgorithm* random,
                               const CkProgress* progress);
[[nodiscard]] int CkDecryptEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                               CkAlgorithm* random, const CkProgress* progress);

[[nodiscard]] int CkEncodeBegin(CkAlgorithm* algorithm);
[[nodiscard]] int CkEncodeAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                              const uint8_t* input, uint32_t inputLength);
[[nodiscard]] int CkEncodeEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum);

[[nodiscard]] int CkDecodeBegin(CkAlgorithm* algorithm);
[[nodiscard]] int CkDecodeAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                              const uint8_t* input, uint32_t inputLength);
[[nodiscard]] int CkDecodeEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum);

// Destroys its object at the end of the scope: `CkKeyHolder key; CkKeyCreate(key.Put());`.
template <class Object, void (*kDestroy)(Object**)>
class CkHolder {
 public:
  CkHolder() = default;
  CkHolder(CkHolder&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  CkHolder& operator=(CkHolder&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~CkHolder() { kDestroy(&object_); }

  Object* Get() const { return object_; }
  Object** Put() {
    kDestroy(&object_);
    return &object_;
  }

 private:
  Object* object_ = nullptr;
};

using CkAlgorithmHolder = CkHolder<CkAlgorithm, CkAlgorithmDestroy>;
using CkKeyHolder = CkHolder<CkKey, CkKeyDestroy>;
