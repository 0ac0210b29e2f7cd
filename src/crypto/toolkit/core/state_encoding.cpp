/*
 * Copies a begun method's context, behind its tag, into a buffer that the algorithm object keeps
 * and reuses while the size stays the same.
 */
#include "crypto/toolkit/core/state_encoding.h"

int CkEncodeState(CkAlgorithm* algorithm, const CkAlgorithmDescriptor& descriptor, CkMethodKind kind, CkBytes tag,
                  CkBytes* encoding) {
  if (int status = CkCheckBegun(algorithm, kind)) return status;
  const CkMethodInstance* method = algorithm->method->Instance();
  // The kind alone would admit another digest, whose context has a different layout.
  if (!method || &method->Algorithm() != &descriptor) return CkStatus::kWrongKind;
  if (!encoding) return CkStatus::kNullArgument;

  CkBuffer& buffer = algorithm->encoding;
  const uint64_t size = uint64_t{tag.length} + method->ContextSize();
  if (buffer.size() != size && !buffer.Allocate(size)) return CkStatus::kNoMemory;
  // std::copy returns the end of the tag, where the context starts.
  CkMemCopy(std::copy(tag.begin(), tag.end(), buffer.data()), method->Context(), method->ContextSize());
  *encoding = CkBytesOf(buffer);
  return CkStatus::kOk;
}
