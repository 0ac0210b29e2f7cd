#include "requestprocessor/verification/certificate_chain.h"

#include "platform/text.h"
#include "requestprocessor/verification/verify_failure.h"

namespace {

// The way to a trusted root is also broken where a certificate lacks the signature of the issuer that it names, or
// where that issuer is no authority.
constexpr DWORD kNotRooted = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN | CERT_TRUST_IS_CYCLIC |
                             CERT_TRUST_IS_NOT_SIGNATURE_VALID | CERT_TRUST_INVALID_BASIC_CONSTRAINTS;

void LogFailedCall(const char* function) {
  kVerifierLog.Debug(Platform::Format("Error 0x%lX returned by %s!", GetLastError(), function));
}

CertificateChain BuildChain(const CERT_CONTEXT& certificate) {
  CERT_CHAIN_PARA anyUsage{};
  anyUsage.cbSize = sizeof anyUsage;
  CertificateChain chain;
  if (!CertGetCertificateChain(nullptr, &certificate, nullptr, certificate.hCertStore, &anyUsage,
                               CERT_CHAIN_REVOCATION_CHECK_END_CERT | CERT_CHAIN_REVOCATION_CHECK_CACHE_ONLY, nullptr,
                               chain.Put())) {
    LogFailedCall("CertGetCertificateChain");
  }
  return chain;
}

HRESULT AskAuthenticodePolicy(const CERT_CHAIN_CONTEXT& chain) {
  CERT_CHAIN_POLICY_PARA parameters{};
  parameters.cbSize = sizeof parameters;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof status;
  if (CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_AUTHENTICODE, &chain, &parameters, &status)) {
    return static_cast<HRESULT>(status.dwError);
  }
  LogFailedCall("CertVerifyCertificateChainPolicy");
  return S_OK;
}

}  // namespace

VerifyStatus CheckCertificateChain(const CERT_CONTEXT& certificate) {
  const CertificateChain chain = BuildChain(certificate);
  if (!chain) return VerifyStatus::Valid;

  // The policy names one error only, which may hide these two; the chain's own status has them all.
  const HRESULT policyError = AskAuthenticodePolicy(*chain.Get());
  const DWORD chainErrors = chain.Get()->TrustStatus.dwErrorStatus;
  // Checked first, because a revocation list from an authority that we do not trust says nothing either.
  if (chainErrors & kNotRooted) {
    kVerifierLog.Error(Platform::Format("Authenticode validation error = %lX.", CERT_E_UNTRUSTEDROOT));
    return VerifyStatus::Invalid;
  }
  if (policyError == CERT_E_REVOKED || (chainErrors & CERT_TRUST_IS_REVOKED)) {
    kVerifierLog.Error("The certificate was revoked by its certification authority.");
    return VerifyStatus::Revoked;
  }
  return VerifyStatus::Valid;
}
