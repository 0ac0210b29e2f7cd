// What sign-callers made for this run.
#pragma once

#include <gmock/gmock.h>

#include "requestprocessor/verification/crypt_handles.h"
#include "support/files.h"
#include "support/process.h"

inline std::filesystem::path SignedFile(const std::string& name) { return Testing::BuiltFile("signed") / name; }

// Makes this test program's own Wine prefix trust the root.
inline void TrustTestRoot() {
  const std::string root = Testing::ReadFile(SignedFile("root.cer"));
  const CertificateStore store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root"));
  ASSERT_TRUE(store);
  ASSERT_TRUE(CertAddEncodedCertificateToStore(store.Get(), X509_ASN_ENCODING,
                                               reinterpret_cast<const BYTE*>(root.data()), root.size(),
                                               CERT_STORE_ADD_USE_EXISTING, nullptr));
}
