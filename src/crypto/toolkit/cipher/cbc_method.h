// Makes the method tables of a block cipher in CBC mode. `Cipher` has:
//   Key, kBlock           the key context and the block size
//   ContextSize           the table's function of that name
//   IvOf(params)          where the IV is in the bound parameter value
//   SetUp(key, setup, direction)    the key schedule; answers a CkMethodStatus
//   Operation(key, direction)       the block operation
#pragma once

#include "crypto/toolkit/cipher/cbc.h"
#include "crypto/toolkit/core/method_table.h"

template <uint32_t kBlock, class Key>
struct CkCbcMethodContext {
  CkCbcContext<kBlock> cbc;
  Key key;
};

template <class Cipher, CkDirection kDirection>
class CkCbcMethod {
  using Context = CkCbcMethodContext<Cipher::kBlock, typename Cipher::Key>;
  using Engine = CkCbcEngine<Cipher::kBlock>;

  static int Init(void* context, const CkMethodSetup& setup) {
    auto& [cbc, key] = *static_cast<Context*>(context);
    if (int status = Cipher::SetUp(key, setup, kDirection)) return status;
    Engine::Init(cbc, Cipher::IvOf(setup.params), setup.holdBackMode);
    return CkMethodStatus::kOk;
  }

  static int Update(void* context, CkOutput output, CkBytes input, const CkProgress*) {
    auto& [cbc, key] = *static_cast<Context*>(context);
    if constexpr (kDirection == CkDirection::Encrypt) {
      return Engine::Encrypt(cbc, key, Cipher::Operation(key, kDirection), output.data, output.length, output.maximum,
                             input.data, input.length);
    } else {
      return Engine::Decrypt(cbc, key, Cipher::Operation(key, kDirection), output.data, output.length, output.maximum,
                             input.data, input.length);
    }
  }

  static int Final(void* context, CkOutput output) {
    auto& [cbc, key] = *static_cast<Context*>(context);
    if constexpr (kDirection == CkDirection::Encrypt) {
      *output.length = 0;
      return Engine::EncryptFinal(cbc);
    } else {
      return Engine::DecryptFinal(cbc, key, Cipher::Operation(key, kDirection), output.data, output.length,
                                  output.maximum);
    }
  }

  static int OutputSize(const void*, uint32_t* size, uint32_t inputLength) {
    const uint64_t rounded = CkCbcContext<Cipher::kBlock>::WholeBlocks(uint64_t{inputLength} + Cipher::kBlock - 1);
    if (rounded > UINT32_MAX) return CkMethodStatus::kOutputTooSmall;
    *size = static_cast<uint32_t>(rounded);
    return CkMethodStatus::kOk;
  }

  static int BlockSize(const void*, uint32_t* size) {
    *size = Cipher::kBlock;
    return CkMethodStatus::kOk;
  }

 public:
  static constexpr CkCipherMethodTable kTable = {
      {Cipher::ContextSize, Init, nullptr}, Update, Final, OutputSize, BlockSize};
};

template <class Cipher>
constexpr CkMethodPair CkCbcMethods(const CkAlgorithmDescriptor& algorithm, const CkKeyFormat& keyFormat) {
  return CkMakeMethodPair(algorithm, keyFormat, CkCbcMethod<Cipher, CkDirection::Decrypt>::kTable,
                          CkCbcMethod<Cipher, CkDirection::Encrypt>::kTable);
}
