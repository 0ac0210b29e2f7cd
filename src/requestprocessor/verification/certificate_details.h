// Fills SignerDetails from the pieces of a signature, and writes each detail to the debug log.
#pragma once

#include "requestprocessor/verification/crypt_handles.h"
#include "requestprocessor/verification/signer_details.h"

// The names, the serial number and the dates. Throws VerifyFailure, leaving what was read before.
void ReadCertificateDetails(const CERT_CONTEXT& certificate, SignerDetails& signer);

// The description and its URL, as far as the signer's authenticated attributes give them.
void ReadOpusInfo(const CRYPT_ATTRIBUTES& attributes, SignerDetails& signer);
