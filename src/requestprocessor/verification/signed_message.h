// The PKCS #7 message in which a program carries its signature. Failures throw VerifyFailure.
#pragma once

#include <span>
#include <vector>

#include "requestprocessor/verification/crypt_handles.h"

// Whether the file has a certificate table whose first entry is of another kind than an Authenticode signature.
bool StartsWithForeignCertificate(HANDLE file);

// The content of the first entry in the file's certificate table.
std::vector<BYTE> ReadSignatureData(HANDLE file);

// Decodes a message, and checks nothing about it.
class SignedMessage {
 public:
  explicit SignedMessage(std::span<const BYTE> encoded);

  // Of the first signer.
  const CMSG_SIGNER_INFO& SignerInfo() const { return *reinterpret_cast<const CMSG_SIGNER_INFO*>(signerInfo_.data()); }
  // To be released before this object.
  CertificateContext FindSignerCertificate() const;

 private:
  void Decode(std::span<const BYTE> encoded);
  void ReadSignerInfo();
  DWORD CountCertificates() const;

  CryptProvider provider_;
  CryptMessage message_;
  std::vector<BYTE> signerInfo_;
  CertificateStore store_;
};
