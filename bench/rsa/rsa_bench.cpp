// Usage: rsa_bench private|public < KEY
// Prints the microseconds that the toolkit's public calls take to make or to open a block of format 1, which is the
// work of signing and verifying. The key is a PrivateKeyInfo.
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

#include "crypto/toolkit/asn1/rsa_keys.h"
#include "crypto/toolkit/core/api.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/rsa/schemes.h"
#include "support/timing.h"

namespace {

using Bench::Require;

// One direction of a scheme, and its latest output.
template <auto kBegin, auto kAdd, auto kEnd>
class Operation {
 public:
  Operation(CkParamType scheme, CkKey* key, CkMethodList methods) {
    Require(CkAlgorithmCreate(algorithm_.Put()));
    Require(CkAlgorithmSetParams(algorithm_.Get(), scheme, nullptr));
    Require(kBegin(algorithm_.Get(), key, methods, nullptr));
  }

  CkBytes operator()(CkBytes input) {
    uint32_t length = 0;
    Require(kAdd(algorithm_.Get(), nullptr, &length, 0, input.data, input.length, nullptr, nullptr));
    Require(kEnd(algorithm_.Get(), output_, &length, sizeof output_, nullptr, nullptr));
    return {output_, length};
  }

 private:
  CkAlgorithmHolder algorithm_;
  uint8_t output_[512];
};

}  // namespace

int main(int argc, char** argv) {
  const std::string_view name = argc == 2 ? argv[1] : "";
  if (name != "private" && name != "public") {
    std::fputs("usage: rsa_bench private|public < KEY\n", stderr);
    return EXIT_FAILURE;
  }
  const std::vector<uint8_t> encoding(std::istreambuf_iterator<char>(std::cin), {});
  const CkBytes keyData = CkBytesOf(encoding);
  CkKeyHolder key;
  Require(CkKeyCreate(key.Put()));
  Require(CkKeySetData(key.Get(), CkKeyRsaPrivateBer, &keyData));
  Operation<CkEncryptBegin, CkEncryptAdd, CkEncryptEnd> sign(CkParamRsaPkcs1Private, key.Get(), kCkEncryptMethods);
  Operation<CkDecryptBegin, CkDecryptAdd, CkDecryptEnd> verify(CkParamRsaPkcs1Public, key.Get(), kCkDecryptMethods);

  uint8_t message[36] = {};
  if (name == "private") {
    // The blinding value follows from the message; were it always the same, the processor would learn its branches.
    uint32_t serial = 0;
    Bench::PrintCpuTime([&] {
      CkStoreBig32(message, ++serial);
      sign(CkBytesOf(message));
    });
  } else {
    const CkBytes signature = sign(CkBytesOf(message));
    Bench::PrintCpuTime([&] { verify(signature); });
  }
  return EXIT_SUCCESS;
}
