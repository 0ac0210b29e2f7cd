#pragma once

#include "requestprocessor/verification/crypt_handles.h"
#include "requestprocessor/verification/verify_status.h"

// Invalid when the certificate does not descend from a trusted root, and otherwise Revoked when revocation data that is
// already on this machine says so. Otherwise Valid: all else, the validity period included, is for WinVerifyTrust to
// judge.
[[nodiscard]] VerifyStatus CheckCertificateChain(const CERT_CONTEXT& certificate);
