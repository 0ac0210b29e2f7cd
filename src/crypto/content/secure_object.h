// What the engine sees of the object that serves an algorithm.
#pragma once

#include <optional>
#include <utility>

#include "crypto/content/property_ids.h"
#include "crypto/content/result.h"
#include "crypto/content/secret_bytes.h"
#include "crypto/toolkit/core/api.h"
#include "crypto/wrappers/buffer.h"

namespace SCE {

using Crypto::Buffer;

// The bits of the number kFlagWord. Content is header, leading block and body, the first two where their flags say so.
enum ContentFlag : unsigned {
  kEncipherBody = 0x1,
  kLeadingBlock = 0x10,  // the enciphered digest of the plain content
  kAsText = 0x100,       // each part is RFC 1113 text on its own
  kHeader = 0x1000,
  kKeyBlockWithoutIv = 0x10000,
  kKeyFromPassPhrase = 0x100000,
};

class ISecureObject {
 public:
  virtual ~ISecureObject() = default;

  // Deletes the instance of the object's class, so that the next operation starts from the defaults.
  virtual void Release() = 0;

  // On kSuccess `*out` is a new block for the caller to free. A failure leaves it untouched.
  virtual Result Encrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) = 0;
  virtual Result Decrypt(const void* data, unsigned length, void** out, unsigned* outLength, const char* keyFile) = 0;

  // An object ignores the ids that it has no use for.
  virtual void SetObjectProperty(int /*id*/, CkParamType /*value*/) {}
  virtual void SetDataProperty(int /*id*/, const void* /*data*/, int /*length*/) {}
  virtual void SetNumberProperty(int /*id*/, unsigned /*value*/, unsigned /*second*/) {}

 protected:
  // Copies the data into a buffer, lets `transform` replace that by the result, and copies the result out.
  template <class Transform>
  static Result RunOnCopy(const void* data, unsigned length, void** out, unsigned* outLength, Transform transform) {
    if (!data && length != 0) return kNoSecureObject;
    Buffer content(ViewOf(data, length));
    if (!content.Valid()) return kOutOfMemory;
    const Result result = transform(content);
    return result == kSuccess ? CopyToNewBlock(content, out, outLength) : result;
  }

 private:
  static Result CopyToNewBlock(const Buffer& content, void** out, unsigned* outLength);
};

// Gives a class its factory and its Release. The instance is the whole process's, and lasts for one operation.
template <class Object, class Base = ISecureObject>
class SingleInstance : public Base {
 public:
  // The arguments count only when the instance has to be created.
  template <class... Args>
  static Object* Instance(Args... args) {
    if (!instance_) instance_ = new Object(args...);
    return instance_;
  }

  void Release() final { delete std::exchange(instance_, nullptr); }

 private:
  // A plain pointer rather than a std::unique_ptr, so that the module's exit-time clean-up has nothing to destroy: an
  // instance still alive then is left to the system, like the rest of the process-wide state. Instance and Release
  // are its only writers.
  static inline Object* instance_ = nullptr;
};

// Moves a wrapper's output into `target`, or answers `failure` when there is none.
Result Store(std::optional<Buffer> output, Buffer& target, Result failure);

}  // namespace SCE
