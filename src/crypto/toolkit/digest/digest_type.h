// Makes a parameter type and a method of a digest such as CkSha1.
#pragma once

#include "crypto/toolkit/core/state_encoding.h"

inline constexpr CkAlgorithmClass kCkDigestClass = {CkBindNoParams, CkMakeMethodObject<CkDigestObject>};

// Beside the members of the digest, `Traits` has kParamType, the state encoding's kStateTag and IsSound, and
// kReportsNeededLength: whether a final without enough room still tells the length.
template <class Traits>
class CkDigestType {
  using Context = typename Traits::Context;

  static int Init(void* context, const CkMethodSetup&) {
    Traits::Init(*static_cast<Context*>(context));
    return CkMethodStatus::kOk;
  }

  static int Update(void* context, CkBytes data) {
    Traits::Update(*static_cast<Context*>(context), data);
    return CkMethodStatus::kOk;
  }

  static int Final(void* context, CkOutput output) {
    const bool fits = output.maximum >= Traits::kLength;
    if (fits || Traits::kReportsNeededLength) *output.length = Traits::kLength;
    if (!fits) return CkMethodStatus::kOutputTooSmall;
    Traits::Final(*static_cast<Context*>(context), output.data);
    return CkMethodStatus::kOk;
  }

  static int Encode(CkAlgorithm* algorithm, CkBytes* encoding) {
    return CkEncodeState(algorithm, kDescriptor, CkMethodKind::Digest, CkBytesOf(Traits::kStateTag), encoding);
  }

  static int Decode(CkAlgorithm* algorithm, const void*, const CkBytes* encoding, CkMethodList methods) {
    if (int status = CkAlgorithmSetParams(algorithm, Traits::kParamType, nullptr)) return status;
    if (int status = CkDigestBegin(algorithm, nullptr, methods, nullptr)) return status;
    return CkRestoreState(*algorithm, CkBytesOf(Traits::kStateTag), encoding, Traits::IsSound);
  }

  static constexpr CkDigestMethodTable kTable = {
      {CkContextSizeOf<Context>, Init, nullptr}, Update, Final, Traits::kLength};

 public:
  static constexpr CkAlgorithmDescriptor kDescriptor = {&kCkDigestClass, Encode, Decode};
  static constexpr CkMethodRecord kRecord = {.algorithm = &kDescriptor, .table = &kTable};
};
