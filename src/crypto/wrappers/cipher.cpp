#include "crypto/wrappers/cipher.h"

#include <algorithm>

#include "crypto/toolkit/cipher/aes.h"
#include "crypto/toolkit/cipher/rc4.h"
#include "crypto/toolkit/cipher/rc5.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/rsa/raw.h"
#include "crypto/toolkit/rsa/schemes.h"

namespace Crypto {
namespace {

constexpr uint32_t kOaepOverhead = 42;
constexpr uint32_t kPkcs1Overhead = 11;
constexpr uint32_t kAesPaddingRoom = 32;
constexpr uint32_t kRc5PaddingRoom = 16;

bool IsOaep(CkParamType type) { return type == CkParamRsaOaepPublic || type == CkParamRsaOaepPrivate; }
bool IsPkcs1(CkParamType type) { return type == CkParamRsaPkcs1Public || type == CkParamRsaPkcs1Private; }
bool IsRawRsa(CkParamType type) { return type == CkParamRsaRawPublic || type == CkParamRsaRawPrivate; }

}  // namespace

uint32_t PaddingOverhead(CkParamType type) {
  if (IsOaep(type)) return kOaepOverhead;
  return IsPkcs1(type) || IsRawRsa(type) ? kPkcs1Overhead : 0;
}

Cipher::Cipher(const Calls& calls, CkParamType type, const void* parameter, const Key& key)
    : calls_(calls), type_(type), parameter_(parameter), key_(&key) {
  SetUp();
}

void Cipher::SetKey(const Key& key) {
  key_ = &key;
  ready_ = false;
}

void Cipher::SetParameter(const void* parameter) {
  parameter_ = parameter;
  ready_ = false;
}

CkAlgorithm* Cipher::EnsureRandomGenerator() {
  if (!random_) random_.emplace();
  return random_->Get();
}

bool Cipher::SetUp() {
  ready_ = key_->Valid() && algorithm_.Bind(type_, parameter_) &&
           calls_.begin(algorithm_.Get(), key_->Get(), calls_.methods, nullptr) == CkStatus::kOk;
  return ready_;
}

std::optional<Buffer> Cipher::Transform(const Buffer& input, uint64_t capacity, bool needsRandom) {
  if (!input.Valid() || capacity == 0 || !(ready_ || SetUp())) return std::nullopt;
  CkAlgorithm* random = needsRandom ? EnsureRandomGenerator() : nullptr;
  Buffer output(capacity);
  if ((needsRandom && !random) || !output.Valid()) return std::nullopt;

  uint32_t added = 0;
  uint32_t last = 0;
  ready_ = calls_.add(algorithm_.Get(), output.Data(), &added, output.Capacity(), input.Data(), input.Length(), random,
                      nullptr) == CkStatus::kOk &&
           calls_.end(algorithm_.Get(), output.Data() + added, &last, output.Capacity() - added, random, nullptr) ==
               CkStatus::kOk;
  if (!ready_) return std::nullopt;
  output.SetLength(added + last);
  return output;
}

Encrypt::Encrypt(CkParamType type, const void* parameter, const Key& key)
    : Cipher({CkEncryptBegin, CkEncryptAdd, CkEncryptEnd, kCkEncryptMethods}, type, parameter, key) {}

std::optional<Buffer> Encrypt::Run(const Buffer& input) {
  const bool needsRandom = IsOaep(Type()) || IsRawRsa(Type()) || Type() == CkParamRsaPkcs1Public;
  return Transform(input, OutputCapacity(input.Length()), needsRandom);
}

// An encoded RSA key is longer than its modulus, so the key's size is room enough for one block.
uint64_t Encrypt::OutputCapacity(uint64_t inputLength) const {
  uint64_t capacity = 0;
  if (Type() == CkParamAesCbcPad) capacity = inputLength + kAesPaddingRoom;
  if (Type() == CkParamRc5Cbc || Type() == CkParamRc5CbcPad) capacity = inputLength + kRc5PaddingRoom;
  if (Type() == CkParamRc4) capacity = inputLength;
  return std::max<uint64_t>(capacity, KeySize());
}

Decrypt::Decrypt(CkParamType type, const void* parameter, const Key& key)
    : Cipher({CkDecryptBegin, CkDecryptAdd, CkDecryptEnd, kCkDecryptMethods}, type, parameter, key) {}

std::optional<Buffer> Decrypt::Run(const Buffer& input) {
  return Transform(input, uint64_t{2} * input.Length(), IsOaep(Type()) || IsRawRsa(Type()));
}

}  // namespace Crypto
