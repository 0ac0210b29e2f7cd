// A result that the engine itself goes on to use.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "crypto/content/result.h"
#include "crypto/content/secret_bytes.h"
#include "crypto/toolkit/core/memory.h"

namespace SCE {

// Receives the output of an operation, and wipes and frees it at the end.
struct ResultBlock {
  ResultBlock() = default;
  ResultBlock(const ResultBlock&) = delete;
  ResultBlock& operator=(const ResultBlock&) = delete;
  ~ResultBlock() {
    CkWipe(data, length);
    std::free(data);
  }

  ByteView View() const { return ViewOf(data, length); }

  // A new block with the bytes and a null.
  Result CopyAsText(char** text) const {
    auto* copy = static_cast<char*>(std::malloc(size_t{length} + 1));
    if (!copy) return kOutOfMemory;
    *std::ranges::copy(View(), copy).out = '\0';
    *text = copy;
    return kSuccess;
  }

  void* data = nullptr;
  unsigned length = 0;
};

}  // namespace SCE
