// Owners of CryptoAPI's handles and contexts.
#pragma once

#include "platform/windows.h"

#include <wincrypt.h>

#include "platform/handle.h"

// CryptoAPI takes the certificate encoding and the message encoding as one combined value.
constexpr DWORD kCertificateEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// CryptReleaseContext and CertCloseStore take flags as a second argument, so these wrappers give
// UniqueHandle a function of the handle alone.
inline void ReleaseCryptProvider(HCRYPTPROV provider) { CryptReleaseContext(provider, 0); }
// With flags of zero, contexts from the store that are still held stay valid after it closes.
inline void CloseCertificateStore(HCERTSTORE store) { CertCloseStore(store, 0); }

using CryptProvider = Platform::UniqueHandle<HCRYPTPROV, ReleaseCryptProvider>;
using CryptMessage = Platform::UniqueHandle<HCRYPTMSG, CryptMsgClose>;
using CertificateStore = Platform::UniqueHandle<HCERTSTORE, CloseCertificateStore>;
using CertificateContext = Platform::UniqueHandle<PCCERT_CONTEXT, CertFreeCertificateContext>;
using CertificateChain = Platform::UniqueHandle<PCCERT_CHAIN_CONTEXT, CertFreeCertificateChain>;
using CrlContext = Platform::UniqueHandle<PCCRL_CONTEXT, CertFreeCRLContext>;

// A provider that has no private keys; empty on failure.
inline CryptProvider AcquireVerifyingProvider() {
  HCRYPTPROV provider = 0;
  const bool acquired = CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
  // Only a successful call makes the value a handle to own; otherwise the owner starts out empty.
  return CryptProvider(acquired ? provider : 0);
}
