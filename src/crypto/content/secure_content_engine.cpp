#include "crypto/content/secure_content_engine.h"

#include <algorithm>
#include <utility>

#include "crypto/content/result_block.h"
#include "crypto/content/secure_object.h"
#include "crypto/wrappers/rfc1113.h"

namespace SCE {
namespace {

// A plain pointer rather than a std::unique_ptr, so that the module's exit-time clean-up has nothing to destroy: an
// engine still alive then is left to the system, like the rest of the process-wide state. Instance and
// DestroyInstance are its only writers.
SecureContentEngine* instance = nullptr;

}  // namespace

SecureContentEngine* SecureContentEngine::Instance() {
  if (!instance) instance = new SecureContentEngine;
  return instance;
}

void SecureContentEngine::DestroyInstance() { delete std::exchange(instance, nullptr); }

Result SecureContentEngine::Decrypt(SecureProperty& property, const void* data, unsigned length, char** text,
                                    const char* keyFile) {
  ResultBlock plain;
  const Result result = DecryptData(property, data, length, &plain.data, &plain.length, keyFile);
  return result == kSuccess ? plain.CopyAsText(text) : result;
}

Result SecureContentEngine::Encrypt(SecureProperty& property, const void* data, unsigned length, char** text,
                                    const char* keyFile) {
  ResultBlock content;
  const Result result = EncryptData(property, data, length, &content.data, &content.length, keyFile);
  return result == kSuccess ? content.CopyAsText(text) : result;
}

Result SecureContentEngine::DecryptData(SecureProperty& property, const void* data, unsigned length, void** out,
                                        unsigned* outLength, const char* keyFile) {
  const unsigned rsaKeySize = property.rsaKeySize;  // creating the object wipes it
  const SecureObjectPtr object = CreateDecryptObject(property, data, length);
  if (!object) return kNoSecureObject;
  if (keyFile && rsaKeySize != 0) object->SetNumberProperty(kRsaKeySize, rsaKeySize, 0);
  return object->Decrypt(data, length, out, outLength, keyFile);
}

Result SecureContentEngine::EncryptData(SecureProperty& property, const void* data, unsigned length, void** out,
                                        unsigned* outLength, const char* keyFile) {
  const SecureObjectPtr object = CreateObjectForProperty(property);
  return object ? object->Encrypt(data, length, out, outLength, keyFile) : kNoSecureObject;
}

Result SecureContentEngine::DeriveKey(SecureProperty& property, const void* data, unsigned length, void** out,
                                      unsigned* outLength, const void* salt, unsigned saltLength, unsigned iterations) {
  const SecureObjectPtr object = CreateObjectForProperty(property);
  if (!object) return kNoSecureObject;
  object->SetNumberProperty(kIterations, iterations, 0);
  object->SetDataProperty(kSalt, salt, saltLength);
  return object->Encrypt(data, length, out, outLength, nullptr);
}

Result SecureContentEngine::GetContentAlgorithm(SecureProperty& property, const void* data, unsigned length,
                                                unsigned* version, unsigned* algorithm) {
  if (property.algorithm_ == kAlgorithmFromHeader) {
    if (!data || length == 0) return kNoSecureObject;
    const SecureVersionSignature header = DecodeContentHeader(ViewOf(data, length));
    *version = header.GetVersion();
    property.algorithm_ = header.GetAlgorithm();
  } else {
    *version = 0;
  }
  *algorithm = property.algorithm_;
  return kSuccess;
}

// The header is text if it decodes, and raw bytes if not. Missing bytes are zeros, which make no algorithm's id.
SecureVersionSignature SecureContentEngine::DecodeContentHeader(ByteView content) {
  const ByteView start = content.first(std::min(content.size(), SecureVersionSignature::kTextSize));
  const std::optional<Buffer> decoded = Crypto::Decode(Buffer(start));
  const ByteView header = decoded ? decoded->View() : start;

  SecureVersionSignature::Bytes bytes{};
  std::copy_n(header.begin(), std::min(header.size(), bytes.size()), bytes.begin());
  SecureVersionSignature signature;
  signature.SetFromBytes(bytes);
  return signature;
}

}  // namespace SCE
