// The engine's operations on files.
#include <algorithm>

#include "crypto/content/result_block.h"
#include "crypto/content/secure_content_engine.h"
#include "crypto/wrappers/system.h"

namespace SCE {
namespace {

using Crypto::Sharing;

// Runs `operation(data, length)` on the file's bytes.
template <class Operation>
Result FromFile(const char* path, Operation operation) {
  const std::optional<Crypto::Buffer> bytes = Crypto::ReadFileBytes(path, Sharing::Anything);
  // The pointer reaches into `bytes`, so the operation must be done with it when it returns.
  return bytes ? operation(bytes->Data(), bytes->Length()) : kFileNotRead;
}

std::optional<uint32_t> Write(const char* path, ByteView bytes) {
  return Crypto::WriteFileBytes(path, bytes, Crypto::WriteMode::Replace, Sharing::Anything);
}

// Writes what `operation(out, outLength)` produces. The file is not touched when the operation fails.
template <class Operation>
Result ToFile(const char* path, Operation operation) {
  // Holds the whole result until it is written, so the output file is opened only after the
  // operation has succeeded.
  ResultBlock output;
  if (const Result result = operation(&output.data, &output.length); result != kSuccess) return result;
  // A partial write fails, as when 10 of 12 bytes are written. A write that gives no count also
  // fails for empty output, because an empty optional does not equal 0.
  return Write(path, output.View()) == output.length ? kSuccess : kFileNotWritten;
}

}  // namespace

// Returns a malloc'ed copy that the caller owns, or null when reading, allocating or copying
// fails.
void* SecureContentEngine::ReadFile(const char* path, unsigned* length) {
  *length = 0;
  const std::optional<Crypto::Buffer> bytes = Crypto::ReadFileBytes(path, Sharing::Anything);
  // At least one byte is requested, because malloc(0) may return null and an empty file would then
  // look like a failed read.
  Block<void> block(bytes ? std::malloc(std::max(bytes->Length(), 1u)) : nullptr);
  // A non-null block implies that `bytes` has a value, so it can be dereferenced here. Ownership
  // passes to the caller only after the copy succeeds.
  return block && bytes->CopyOut(block.get(), length) ? block.release() : nullptr;
}

unsigned SecureContentEngine::WriteFile(const char* path, const void* data, unsigned length) {
  // A failed write gives 0, the same as a successful write of no data.
  return Write(path, ViewOf(data, length)).value_or(0);
}

Result SecureContentEngine::GetFileAlgorithm(SecureProperty& property, const char* path, unsigned* version,
                                             unsigned* algorithm) {
  std::optional<Crypto::Buffer> start;
  // The file is read only when its header has to name the algorithm, and then no more than the
  // header's text is requested.
  if (property.algorithm_ == kAlgorithmFromHeader) {
    start = Crypto::ReadFileBytes(path, Sharing::Anything, SecureVersionSignature::kTextSize);
  }
  // A file that was not read becomes an empty view instead of kFileNotRead, which leaves the
  // outcome to GetContentAlgorithm. `start` must outlive the view.
  const ByteView bytes = start ? start->View() : ByteView();
  return GetContentAlgorithm(property, bytes.data(), bytes.size(), version, algorithm);
}

Result SecureContentEngine::DecryptFile(SecureProperty& property, const char* path, char** text, const char* keyFile) {
  return FromFile(path, [&](const void* data, unsigned size) { return Decrypt(property, data, size, text, keyFile); });
}

Result SecureContentEngine::DecryptFileData(SecureProperty& property, const char* path, void** out, unsigned* outLength,
                                            const char* keyFile) {
  return FromFile(path, [&](const void* data, unsigned size) {
    return DecryptData(property, data, size, out, outLength, keyFile);
  });
}

Result SecureContentEngine::DecryptToFile(SecureProperty& property, const void* data, unsigned length,
                                          const char* outPath, const char* keyFile) {
  // Uses the data form and not the text form, because the file needs the exact length of the
  // output.
  return ToFile(outPath,
                [&](void** out, unsigned* size) { return DecryptData(property, data, length, out, size, keyFile); });
}

Result SecureContentEngine::DecryptFileToFile(SecureProperty& property, const char* path, const char* outPath,
                                              const char* keyFile) {
  // The two helpers nest: FromFile reads and deciphers the input inside ToFile's operation, before
  // outPath is written. An unreadable input thus gives kFileNotRead and leaves outPath alone.
  return ToFile(outPath,
                [&](void** out, unsigned* size) { return DecryptFileData(property, path, out, size, keyFile); });
}

Result SecureContentEngine::EncryptFile(SecureProperty& property, const char* path, char** text, const char* keyFile) {
  return FromFile(path, [&](const void* data, unsigned size) { return Encrypt(property, data, size, text, keyFile); });
}

Result SecureContentEngine::EncryptFileData(SecureProperty& property, const char* path, void** out, unsigned* outLength,
                                            const char* keyFile) {
  return FromFile(path, [&](const void* data, unsigned size) {
    return EncryptData(property, data, size, out, outLength, keyFile);
  });
}

Result SecureContentEngine::EncryptToFile(SecureProperty& property, const void* data, unsigned length,
                                          const char* outPath, const char* keyFile) {
  return ToFile(outPath,
                [&](void** out, unsigned* size) { return EncryptData(property, data, length, out, size, keyFile); });
}

Result SecureContentEngine::EncryptFileToFile(SecureProperty& property, const char* path, const char* outPath,
                                              const char* keyFile) {
  // As in DecryptFileToFile, the input is read and enciphered in full before outPath is written.
  return ToFile(outPath,
                [&](void** out, unsigned* size) { return EncryptFileData(property, path, out, size, keyFile); });
}

}  // namespace SCE
