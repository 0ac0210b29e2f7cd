#include "requestprocessor/verification/caller_verification.h"

#include <optional>
#include <string>

#include "idl/host.h"
#include "platform/com_ptr.h"
#include "requestprocessor/verification/cert_verifier.h"
#include "requestprocessor/verification/trusted_signers.h"

namespace {

CertificateState StateOf(VerifyStatus status) {
  switch (status) {
    case VerifyStatus::Valid:
      return CertificateState::Valid;
    case VerifyStatus::Invalid:
      return CertificateState::Invalid;
    case VerifyStatus::Expired:
      return CertificateState::Expired;
    case VerifyStatus::Revoked:
      return CertificateState::Revoked;
    default:
      return CertificateState::Unsigned;
  }
}

Platform::Bstr ToBstr(const SignerDetails::Text& text) { return text ? Platform::Bstr(*text) : Platform::Bstr(); }

CallerCertificate RecordCallerCertificate(const CCertVerifier& verifier, VerifyStatus status,
                                          std::string_view applicationName) {
  const bool genuine = status == VerifyStatus::Valid || status == VerifyStatus::Expired;
  const bool trusted = genuine && IsTrustedSigner(verifier.Signer(), applicationName);
  return {
      .state = StateOf(status),
      .trust = trusted ? CallerTrust::TrustedSigner : CallerTrust::None,
      .issuer = ToBstr(verifier.GetIssuerName()),
      .subject = ToBstr(verifier.GetSubjectName()),
      .serialNumber = ToBstr(verifier.GetSerialNumber()),
      .description = ToBstr(verifier.GetDescription()),
      .issueDate = verifier.GetIssueDate(),
      .expiryDate = verifier.GetExpirationDate(),
  };
}

CallerCertificate VerifyProgram(CCertVerifier& verifier, std::string_view applicationName) {
  std::wstring path;
  VerifyStatus status = CCertVerifier::GetCallingExeName(path);
  if (status == VerifyStatus::Valid) status = verifier.Verify(path);
  CallerCertificate program = RecordCallerCertificate(verifier, status, applicationName);
  if (program.trust == CallerTrust::None && status == VerifyStatus::Valid &&
      IsTrustedWebConnector(verifier.Signer(), path)) {
    program.trust = CallerTrust::WebConnector;
  }
  return program;
}

std::optional<std::wstring> AskHostForCallerPath() {
  Platform::ComPtr<ICallerIdentity> identity;
  Platform::Bstr path;
  if (FAILED(Platform::CreateInstance(CLSID_CallerIdentity, identity)) ||
      FAILED(identity->get_CallerPath(path.Put())) || path.View().empty()) {
    return std::nullopt;
  }
  return std::wstring(path.View());
}

}  // namespace

CallerCertificate VerifyCaller(std::string_view applicationName) {
  CCertVerifier verifier;
  CallerCertificate program = VerifyProgram(verifier, applicationName);
  if (program.trust != CallerTrust::None) return program;

  // The program may only be the shell around the real caller, which takes its place if a trusted signer signed it.
  const auto namedPath = AskHostForCallerPath();
  const VerifyStatus status = namedPath ? verifier.Verify(*namedPath) : verifier.GetCallingModule();
  if (!IsTrustedSigner(verifier.Signer(), applicationName)) return program;
  return RecordCallerCertificate(verifier, status, applicationName);
}
