#pragma once

#include "requestprocessor/verification/crypt_handles.h"
#include "requestprocessor/verification/verify_status.h"

// Revoked when revocation data that is already on this machine says so, and Invalid when the certificate does not
// descend from a trusted root. Otherwise Valid: all else, the validity period included, is for WinVerifyTrust to judge.
[[nodiscard]] VerifyStatus CheckCertificateChain(const CERT_CONTEXT& certificate);
