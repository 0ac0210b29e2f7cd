// The Begin, Add and End calls: each checks its objects and arguments, and hands over to the method object.
#include "crypto/toolkit/core/algorithm.h"
#include "crypto/toolkit/core/cipher_object.h"
#include "crypto/toolkit/core/key.h"
#include "crypto/toolkit/core/provider.h"

namespace {

// The cast is unchecked, so the caller must have confirmed the object's kind first; otherwise the
// reference would name the wrong class.
template <class Object>
Object& MethodOf(CkAlgorithm* algorithm) {
  return static_cast<Object&>(*algorithm->method);
}

// Where there is no buffer there is no room.
CkOutput OutputOf(uint8_t* data, uint32_t* length, uint32_t maximum) { return {data, length, data ? maximum : 0}; }

// The object counts as begun only once `start` has succeeded on its method object.
template <class Object, class Start>
int Begin(CkAlgorithm* algorithm, const CkKey* key, Start start) {
  if (!CkIsValid(algorithm)) return CkStatus::kBadAlgorithmObject;
  // Cleared before the remaining checks, so that a failed restart, even one with a bad key object,
  // leaves the object not begun. The other flags survive: 3 becomes 2, which keeps kAdmitsIv8.
  algorithm->flags &= ~CkAlgorithmFlag::kBegun;
  // Withdraws the keyless digest tag too. Were it left in place after a failed restart,
  // CkDigestAdd would take its short path and skip the begun check.
  algorithm->tag = CkAlgorithm::kTag;
  if (key && !CkIsValid(key)) return CkStatus::kBadKeyObject;
  // Must precede the call of `start`, because MethodOf relies on a method object being there and
  // being of this family. A null key has passed by now, and it is for the method object to accept
  // or refuse it.
  if (int status = CkCheckBound(algorithm, Object::kKind)) return status;
  if (int status = start(MethodOf<Object>(algorithm))) return status;
  algorithm->flags |= CkAlgorithmFlag::kBegun;
  return CkStatus::kOk;
}

// Generators are handed to other calls as well, so they have statuses that tell them from the main object.
int AsRandomStatus(int status) {
  // Only these two statuses are renamed. Others, such as kNotBound or kWrongKind, pass through
  // unchanged.
  if (status == CkStatus::kBadAlgorithmObject) return CkStatus::kBadRandomObject;
  return status == CkStatus::kNotBegun ? CkStatus::kRandomNotBegun : status;
}

int CheckRandomCall(const CkAlgorithm* algorithm, CkBytes buffer) {
  // The state is checked before the buffer, so a generator that is not begun is reported even if
  // the buffer is missing too. A null buffer of length 0 is accepted.
  if (int status = CkCheckBegun(algorithm, CkMethodKind::Random)) return AsRandomStatus(status);
  return buffer.IsMissing() ? CkStatus::kNullArgument : CkStatus::kOk;
}

// Both directions come through here and differ only in the member function they pass, which is
// called virtually on the bound cipher object.
int CipherBegin(decltype(&CkCipherObject::EncryptBegin) begin, CkAlgorithm* algorithm, CkKey* key, CkMethodList methods,
                const CkProgress* progress) {
  return Begin<CkCipherObject>(algorithm, key, [&](CkCipherObject& cipher) {
    if (int status = (cipher.*begin)(key, methods, progress)) return status;
    // A cipher need not have a method instance; the provider name is then bound as null. If
    // binding the name fails, the whole Begin fails and the begun flag stays clear, although the
    // cipher itself has started.
    const CkMethodInstance* method = cipher.Instance();
    return CkBindProviderName(*algorithm, method ? method->ProviderName() : nullptr);
  });
}

int CheckCipherCall(CkAlgorithm* algorithm, const CkAlgorithm* random, const uint32_t* outputLength, CkBytes input) {
  // CkCheckBegun tests this again, but testing it here makes a bad main object win over a bad
  // generator when both are wrong.
  if (!CkIsValid(algorithm)) return CkStatus::kBadAlgorithmObject;
  // Only validity is checked here, not that the object is a generator or has begun.
  if (random && !CkIsValid(random)) return CkStatus::kBadRandomObject;
  if (int status = CkCheckBegun(algorithm, CkMethodKind::Cipher)) return status;
  // Such an object receives the arguments as the caller gave them, so its operations must cope
  // with a null output length and with missing input.
  if (MethodOf<CkCipherObject>(algorithm).ChecksOwnArguments()) return CkStatus::kOk;
  // The End calls pass empty input, which is never missing, so for them only the output length can
  // fail here.
  return !outputLength || input.IsMissing() ? CkStatus::kNullArgument : CkStatus::kOk;
}

int CheckEncodeCall(const CkAlgorithm* algorithm, const uint32_t* outputLength, CkBytes input) {
  if (int status = CkCheckBegun(algorithm, CkMethodKind::Encode)) return status;
  return !outputLength || input.IsMissing() ? CkStatus::kNullArgument : CkStatus::kOk;
}

}  // namespace

int CkDigestBegin(CkAlgorithm* algorithm, CkKey* key, CkMethodList methods, const CkProgress* progress) {
  const int status = Begin<CkDigestObject>(
      algorithm, key, [&](CkDigestObject& digest) { return digest.Begin(key, methods, progress); });
  // Set only after success and only without a key, since it lets CkDigestAdd skip the check of
  // kind and begun flag. A keyed digest keeps the plain tag and is checked in full on each call.
  if (status == CkStatus::kOk && !key) algorithm->tag = CkAlgorithm::kKeylessDigestTag;
  return status;
}

int CkDigestAdd(CkAlgorithm* algorithm, const uint8_t* data, uint32_t length, const CkProgress*) {
  // The tag's high byte is not tested here: the short path compares the whole tag, and the other
  // path validates the object in CkCheckBegun.
  if (!algorithm || algorithm->self != algorithm) return CkStatus::kBadAlgorithmObject;
  // The tag vouches for kind and state, so hashing in many small pieces costs one indirect call for each.
  if (algorithm->tag == CkAlgorithm::kKeylessDigestTag) {
    // Null data of length 0 is an empty piece here, whereas the branch below refuses null data
    // whatever its length.
    if (!data && length != 0) return CkStatus::kNullArgument;
  } else {
    if (int status = CkCheckBegun(algorithm, CkMethodKind::Digest)) return status;
    if (!data) return CkStatus::kNullArgument;
  }
  return MethodOf<CkDigestObject>(algorithm).Update({data, length});
}

int CkDigestEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum, const CkProgress*) {
  // Neither the flag nor the tag is changed by ending, so the next message can be added without
  // another Begin.
  if (int status = CkCheckBegun(algorithm, CkMethodKind::Digest)) return status;
  if (!outputLength) return CkStatus::kNullArgument;
  return MethodOf<CkDigestObject>(algorithm).Final(OutputOf(output, outputLength, maximum));
}

int CkRandomBegin(CkAlgorithm* algorithm, CkMethodList methods, const CkProgress* progress) {
  // Generators take no key, so null is passed and the key check in Begin has no effect. Their
  // input comes later, through CkRandomSeed.
  return AsRandomStatus(Begin<CkRandomObject>(algorithm, nullptr,
                                              [&](CkRandomObject& random) { return random.Begin(methods, progress); }));
}

int CkRandomSeed(CkAlgorithm* algorithm, const uint8_t* seed, uint32_t length, const CkProgress*) {
  if (int status = CheckRandomCall(algorithm, {seed, length})) return status;
  return MethodOf<CkRandomObject>(algorithm).Seed({seed, length});
}

int CkRandomFill(CkAlgorithm* algorithm, uint8_t* output, uint32_t length, const CkProgress*) {
  if (int status = CheckRandomCall(algorithm, {output, length})) return status;
  return MethodOf<CkRandomObject>(algorithm).Fill(output, length);
}

int CkEncryptBegin(CkAlgorithm* algorithm, CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return CipherBegin(&CkCipherObject::EncryptBegin, algorithm, key, methods, progress);
}

int CkEncryptAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                 const uint8_t* input, uint32_t inputLength, CkAlgorithm* random, const CkProgress* progress) {
  if (int status = CheckCipherCall(algorithm, random, outputLength, {input, inputLength})) return status;
  // A null output turns the maximum into 0. An operation that claims 16 bytes then still stores 16
  // at the length, but is told there is no room, so the caller learns the size it needs.
  return MethodOf<CkCipherObject>(algorithm).EncryptAdd(OutputOf(output, outputLength, maximum), {input, inputLength},
                                                        {random, progress});
}

int CkEncryptEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum, CkAlgorithm* random,
                 const CkProgress* progress) {
  // Ending has no input but may still produce output, so the output length is required here as
  // well, unless the cipher checks its own arguments.
  if (int status = CheckCipherCall(algorithm, random, outputLength, {})) return status;
  return MethodOf<CkCipherObject>(algorithm).EncryptEnd(OutputOf(output, outputLength, maximum), {random, progress});
}

int CkDecryptBegin(CkAlgorithm* algorithm, CkKey* key, CkMethodList methods, const CkProgress* progress) {
  return CipherBegin(&CkCipherObject::DecryptBegin, algorithm, key, methods, progress);
}

int CkDecryptAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum,
                 const uint8_t* input, uint32_t inputLength, CkAlgorithm* random, const CkProgress* progress) {
  if (int status = CheckCipherCall(algorithm, random, outputLength, {input, inputLength})) return status;
  return MethodOf<CkCipherObject>(algorithm).DecryptAdd(OutputOf(output, outputLength, maximum), {input, inputLength},
                                                        {random, progress});
}

int CkDecryptEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum, CkAlgorithm* random,
                 const CkProgress* progress) {
  if (int status = CheckCipherCall(algorithm, random, outputLength, {})) return status;
  return MethodOf<CkCipherObject>(algorithm).DecryptEnd(OutputOf(output, outputLength, maximum), {random, progress});
}

int CkEncodeBegin(CkAlgorithm* algorithm) {
  // The codec's own Begin returns nothing, so this call can fail only by the checks on the
  // algorithm object.
  return Begin<CkEncodeObject>(algorithm, nullptr, [](CkEncodeObject& codec) {
    codec.Begin();
    return CkStatus::kOk;
  });
}

int CkEncodeAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum, const uint8_t* input,
                uint32_t inputLength) {
  if (int status = CheckEncodeCall(algorithm, outputLength, {input, inputLength})) return status;
  return MethodOf<CkEncodeObject>(algorithm).EncodeAdd(OutputOf(output, outputLength, maximum), {input, inputLength});
}

int CkEncodeEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum) {
  if (int status = CheckEncodeCall(algorithm, outputLength, {})) return status;
  return MethodOf<CkEncodeObject>(algorithm).EncodeEnd(OutputOf(output, outputLength, maximum));
}

// Encoding and decoding share one object and one begun state; the direction is chosen by which Add
// and End calls follow.
int CkDecodeBegin(CkAlgorithm* algorithm) { return CkEncodeBegin(algorithm); }

int CkDecodeAdd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum, const uint8_t* input,
                uint32_t inputLength) {
  if (int status = CheckEncodeCall(algorithm, outputLength, {input, inputLength})) return status;
  return MethodOf<CkEncodeObject>(algorithm).DecodeAdd(OutputOf(output, outputLength, maximum), {input, inputLength});
}

int CkDecodeEnd(CkAlgorithm* algorithm, uint8_t* output, uint32_t* outputLength, uint32_t maximum) {
  // The check is the same as for encoding, as both directions belong to the Encode kind.
  if (int status = CheckEncodeCall(algorithm, outputLength, {})) return status;
  return MethodOf<CkEncodeObject>(algorithm).DecodeEnd(OutputOf(output, outputLength, maximum));
}
