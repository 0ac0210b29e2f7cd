// Establishes who the calling application is. The host decides from the outcome what the application may do.
#pragma once

#include "platform/windows.h"

#include <string_view>

#include "platform/com_types.h"

// The host knows the values of both enumerations.
enum class CertificateState : long { Unsigned = 0, Valid = 1, Invalid = 2, Expired = 3, Revoked = 4 };
enum class CallerTrust : long { None = 0, TrustedSigner = 1, WebConnector = 2 };

// A text that the signature does not give is null.
struct CallerCertificate {
  CertificateState state = CertificateState::Unsigned;
  CallerTrust trust = CallerTrust::None;
  Platform::Bstr issuer;
  Platform::Bstr subject;
  Platform::Bstr serialNumber;
  Platform::Bstr description;
  DATE issueDate = 0;
  DATE expiryDate = 0;
};

// Checks the signature of the client, which goes by the given name (empty before a connection is open).
// A failed check is an outcome like any other: only std::bad_alloc is thrown.
CallerCertificate VerifyCaller(std::string_view applicationName);
