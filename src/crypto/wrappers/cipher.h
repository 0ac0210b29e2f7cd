// One encipherment or decipherment of a whole message, with a symmetric cipher or an RSA scheme.
#pragma once

#include <optional>

#include "crypto/wrappers/algorithm.h"
#include "crypto/wrappers/buffer.h"
#include "crypto/wrappers/key.h"
#include "crypto/wrappers/randgen.h"

namespace Crypto {

// How much of an RSA block the scheme keeps for its padding; 0 for a type that is not RSA.
uint32_t PaddingOverhead(CkParamType type);

// What the two directions share. The key and the parameter value (a block cipher's IV) must outlive the object.
class Cipher {
 public:
  bool Ready() const { return ready_; }
  uint32_t PaddingOverhead() const { return Crypto::PaddingOverhead(type_); }

  // Both take effect with the next run.
  void SetKey(const Key& key);
  void SetParameter(const void* parameter);

  // The random object for the toolkit, made on first need; null when it cannot be seeded.
  CkAlgorithm* EnsureRandomGenerator();

 protected:
  // The toolkit's calls of one direction.
  struct Calls {
    decltype(&CkEncryptBegin) begin;
    decltype(&CkEncryptAdd) add;
    decltype(&CkEncryptEnd) end;
    CkMethodList methods;
  };

  Cipher(const Calls& calls, CkParamType type, const void* parameter, const Key& key);

  CkParamType Type() const { return type_; }
  uint32_t KeySize() const { return key_->Size(); }
  std::optional<Buffer> Transform(const Buffer& input, uint64_t capacity, bool needsRandom);

 private:
  bool SetUp();

  Calls calls_;
  CkParamType type_;
  const void* parameter_;
  const Key* key_;
  Algorithm algorithm_;
  std::optional<randgen> random_;
  bool ready_ = false;
};

class Encrypt : public Cipher {
 public:
  Encrypt(CkParamType type, const void* parameter, const Key& key);
  std::optional<Buffer> Run(const Buffer& input);

 private:
  uint64_t OutputCapacity(uint64_t inputLength) const;
};

class Decrypt : public Cipher {
 public:
  Decrypt(CkParamType type, const void* parameter, const Key& key);
  std::optional<Buffer> Run(const Buffer& input);
};

}  // namespace Crypto
