#include "requestprocessor/verification/cert_verifier.h"

#include <softpub.h>
#include <wintrust.h>

#include <algorithm>

#include "platform/module.h"
#include "platform/text.h"
#include "requestprocessor/verification/calling_module.h"
#include "requestprocessor/verification/certificate_chain.h"
#include "requestprocessor/verification/certificate_details.h"
#include "requestprocessor/verification/crl_installer.h"
#include "requestprocessor/verification/signed_message.h"
#include "requestprocessor/verification/verify_failure.h"
#include "util/process_image_lookup.h"

namespace {

struct TrustOutcome {
  HRESULT result;
  VerifyStatus status;
  const char* programText;
  const char* moduleText;
};

// Any other answer means an invalid signature.
constexpr TrustOutcome kTrustOutcomes[] = {
    {S_OK, VerifyStatus::Valid, "The Authenticode signature validated OK.",
     "The Authenticode signature validated OK for the embedded module."},
    {TRUST_E_NOSIGNATURE, VerifyStatus::Unsigned, "The file does not contain an Authenticode signature.",
     "The embedded module does not contain an Authenticode signature."},
    {CERT_E_EXPIRED, VerifyStatus::Expired, "The Authenticode signature is not within its validity period.",
     "The Authenticode signature for embedded module is not within its validity period."},
    {CERT_E_REVOKED, VerifyStatus::Revoked, "The certificate has been revoked by the issuer.",
     "The certificate of the embedded module has been revoked by the issuer."},
};

// Revocation is left to CheckCertificateChain, which never waits for a revocation server.
HRESULT AskTrustProvider(const std::wstring& path, HANDLE file) {
  WINTRUST_FILE_INFO subject{};
  subject.cbStruct = sizeof subject;
  subject.pcwszFilePath = path.c_str();
  subject.hFile = file;

  WINTRUST_DATA request{};
  request.cbStruct = sizeof request;
  request.dwUIChoice = WTD_UI_NONE;
  request.fdwRevocationChecks = WTD_REVOKE_NONE;
  request.dwUnionChoice = WTD_CHOICE_FILE;
  request.pFile = &subject;
  request.dwStateAction = WTD_STATEACTION_IGNORE;
  request.dwProvFlags = WTD_REVOCATION_CHECK_NONE;

  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  return WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &request);
}

// The lookup takes any module with ".EXE" in its path.
bool NamesOwnProgram(const wchar_t* path) {
  return CompareStringOrdinal(path, -1, Platform::ModulePath(nullptr).c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

VerifyStatus CCertVerifier::GetCallingExeName(std::wstring& path) {
  Util::TStringW image;
  if (!ProcessImageLookup().GetProcessImagePath(GetCurrentProcessId(), image, MAX_PATH) ||
      !NamesOwnProgram(image.CStr())) {
    kVerifierLog.Error("Failed getting name of calling exe.");
    return VerifyStatus::NoCallingExe;
  }
  path = image.CStr();
  return VerifyStatus::Valid;
}

VerifyStatus CCertVerifier::GetCallingModule() {
  if (const auto path = FindCallingModule()) return VerifyFile(*path, FileRole::EmbeddedModule);
  // The signer of an earlier file must not pass for the caller's.
  Reset();
  kVerifierLog.Debug("Failed to get the calling module.");
  return VerifyStatus::Unsigned;
}

VerifyStatus CCertVerifier::VerifyFile(const std::wstring& path, FileRole role) try {
  // Copied first, because the path may be our own GetFileName().
  auto name = AllocateOrFail<std::wstring>(path.size(), "Failed allocating memory for name of exe file.");
  std::ranges::copy(path, name.begin());
  Reset();
  path_ = std::move(name);
  CCRLInstaller().Install();

  // One handle serves both steps, so the signature that is read is the one that was checked.
  const Platform::KernelHandle file = OpenForReading(kVerifierLog, path_);
  if (!file) return VerifyStatus::CannotOpenFile;
  const VerifyStatus signature = VerifyAuthenticode(file.Get(), role);
  if (signature != VerifyStatus::Valid && signature != VerifyStatus::Expired) return signature;
  const VerifyStatus signer = IdentifySigner(file.Get());
  return signer == VerifyStatus::Valid ? signature : signer;
} catch (const VerifyFailure& failure) {
  return failure.status;
} catch (const std::bad_alloc&) {
  return VerifyStatus::OutOfMemory;
}

VerifyStatus CCertVerifier::VerifyAuthenticode(HANDLE file, FileRole role) {
  // The signer is read from the first entry, so that must be the one which the trust provider judges.
  trustResult_ = StartsWithForeignCertificate(file) ? TRUST_E_NOSIGNATURE : AskTrustProvider(path_, file);
  const auto* outcome = std::ranges::find(kTrustOutcomes, trustResult_, &TrustOutcome::result);
  const bool known = outcome != std::end(kTrustOutcomes);
  if (role == FileRole::EmbeddedModule) {
    kVerifierLog.Debug(
        known ? outcome->moduleText
              : Platform::Format("Authenticode validation for embedded module error = %lX.", trustResult_));
  } else if (known) {
    kVerifierLog.Info(outcome->programText);
  } else {
    kVerifierLog.Error(Platform::Format("Authenticode validation error = %lX.", trustResult_));
  }
  return known ? outcome->status : VerifyStatus::Invalid;
}

VerifyStatus CCertVerifier::IdentifySigner(HANDLE file) {
  const SignedMessage message(ReadSignatureData(file));
  const CertificateContext certificate = message.FindSignerCertificate();
  ReadCertificateDetails(*certificate.Get(), signer_);
  ReadOpusInfo(message.SignerInfo().AuthAttrs, signer_);
  const VerifyStatus chain = CheckCertificateChain(*certificate.Get());
  // Anyone can put any name into a certificate that no trusted authority stands behind.
  if (chain == VerifyStatus::Invalid) signer_ = {};
  return chain;
}
