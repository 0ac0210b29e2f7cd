// The one entry through which the system deciphers, enciphers, hashes and derives.
//
//   SCE::SecureProperty property(SCE::kRsaAesSigned, 1);
//   property.SetProperty(SCE::kPublicShare1, share.data(), share.size());  // and the other two
//   char* text = nullptr;
//   if (SCE::SecureContentEngine::Instance()->Decrypt(property, data, length, &text, nullptr) == SCE::kSuccess) ...
//
// Every block that comes back is the caller's, to be released with free; Block<T> does that. A failure leaves the
// output arguments untouched. Bad input never throws; exhausted memory may throw std::bad_alloc. `keyFile`, unless
// null or empty, names a file with the RFC 1113 text of the RSA key, which then goes before shares and extra data.
#pragma once

#include <cstdlib>
#include <memory>

#include "crypto/content/result.h"
#include "crypto/content/secure_property.h"
#include "crypto/content/secure_version_signature.h"

namespace SCE {

class ISecureObject;

struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};
template <class T>
using Block = std::unique_ptr<T, FreeBlock>;

struct ReleaseObject {
  void operator()(ISecureObject* object) const;
};
using SecureObjectPtr = std::unique_ptr<ISecureObject, ReleaseObject>;

class SecureContentEngine {
 public:
  // The process has one engine and one secure object of each class, and none of them takes a lock. Callers on
  // different threads need one of their own, held from Instance to DestroyInstance.
  static SecureContentEngine* Instance();
  static void DestroyInstance();

  virtual ~SecureContentEngine() = default;

  // The result as a text: its bytes followed by a null.
  Result Decrypt(SecureProperty& property, const void* data, unsigned length, char** text, const char* keyFile);
  Result Encrypt(SecureProperty& property, const void* data, unsigned length, char** text, const char* keyFile);

  // The result as bytes.
  Result DecryptData(SecureProperty& property, const void* data, unsigned length, void** out, unsigned* outLength,
                     const char* keyFile);
  Result EncryptData(SecureProperty& property, const void* data, unsigned length, void** out, unsigned* outLength,
                     const char* keyFile);

  // PBKDF2 with kPbkdf2. A hash id gives the plain digest of the data.
  Result DeriveKey(SecureProperty& property, const void* data, unsigned length, void** out, unsigned* outLength,
                   const void* salt, unsigned saltLength, unsigned iterations);

  // The same from a file, to a file, or both.
  Result DecryptFile(SecureProperty& property, const char* path, char** text, const char* keyFile);
  Result DecryptFileData(SecureProperty& property, const char* path, void** out, unsigned* outLength,
                         const char* keyFile);
  Result DecryptToFile(SecureProperty& property, const void* data, unsigned length, const char* outPath,
                       const char* keyFile);
  Result DecryptFileToFile(SecureProperty& property, const char* path, const char* outPath, const char* keyFile);
  Result EncryptFile(SecureProperty& property, const char* path, char** text, const char* keyFile);
  Result EncryptFileData(SecureProperty& property, const char* path, void** out, unsigned* outLength,
                         const char* keyFile);
  Result EncryptToFile(SecureProperty& property, const void* data, unsigned length, const char* outPath,
                       const char* keyFile);
  Result EncryptFileToFile(SecureProperty& property, const char* path, const char* outPath, const char* keyFile);

  // The whole file, or null and length 0. An empty file gives an empty block.
  void* ReadFile(const char* path, unsigned* length);
  // Creates or replaces the file. Answers the number of bytes written.
  unsigned WriteFile(const char* path, const void* data, unsigned length);

  // For kAlgorithmFromHeader, reads the content's header and stores its algorithm id in the property. For any other
  // id, answers that id and version 0.
  Result GetContentAlgorithm(SecureProperty& property, const void* data, unsigned length, unsigned* version,
                             unsigned* algorithm);
  Result GetFileAlgorithm(SecureProperty& property, const char* path, unsigned* version, unsigned* algorithm);

  // Replaces the password in `record`, which has room for 21 bytes, by byte 6, 19 bytes of the SHA-1 digest of prefix
  // and password, and a null. A record that begins with byte 6 is left alone. More than 59 characters in all give
  // kInputTooLong.
  Result HashPasswordRecord(const char* prefix, char* record);
  // Replaces the password in `record`, which has room for 34 bytes, by byte 7, its 32 PBKDF2 bytes and a null. A
  // record that begins with byte 6 or 7 is left alone.
  Result DerivePasswordRecord(const char* salt, char* record, int iterations);

  // Hands the set's values to the object and wipes the set.
  void ApplyProperties(ISecureObject& object, SecureProperty& property);

 private:
  enum class Direction { Forward, Inverse };

  SecureContentEngine() = default;

  // The object that serves the property's algorithm, ready for one operation, or none.
  SecureObjectPtr CreateDecryptObject(SecureProperty& property, const void* data, unsigned length);
  SecureObjectPtr CreateObjectForProperty(SecureProperty& property);
  SecureObjectPtr CreateObject(SecureProperty& property, Direction direction);

  SecureVersionSignature DecodeContentHeader(ByteView content);
};

}  // namespace SCE
