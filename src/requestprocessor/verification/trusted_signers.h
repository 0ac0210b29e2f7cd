// Whom the host is told to trust. These rules look at names only: whether the signature holds is the caller's to check.
#pragma once

#include "platform/windows.h"

#include <string>
#include <string_view>

#include "requestprocessor/verification/signer_details.h"
#include "requestprocessor/verification/verify_status.h"

// Some signers are trusted under any application name, others under certain exact ones.
bool IsTrustedSigner(const SignerDetails& signer, std::string_view applicationName);

// Our own web connector, known by its signer and its file name.
bool IsTrustedWebConnector(const SignerDetails& signer, std::wstring_view programPath);

// Whether an Unsigned or Invalid file bears exactly the name of one of the trusted signers.
bool IsTrustedSignerName(VerifyStatus status, std::wstring_view name);

// Whether the first occurrence of the text in the field is followed by a comma, a semicolon or the field's end.
bool MatchNameComponent(const std::string& field, const char* text);
