#pragma once

#include "platform/windows.h"

#include <memory>
#include <string>

#include "requestprocessor/verification/signer_details.h"
#include "requestprocessor/verification/verify_status.h"

// Checks the Authenticode signature of one file at a time, and keeps what it learned of the signer until the next.
// Every verification first installs pending revocation lists. A failure is a status and a line in the SDK log.
class CCertVerifier {
 public:
  [[nodiscard]] VerifyStatus Verify(const std::wstring& path) { return VerifyFile(path, FileRole::Program); }
  // Verifies the module that called into this one. Unsigned when the stack shows none.
  [[nodiscard]] VerifyStatus GetCallingModule();
  // These verify the program that is registered as the local server of a class.
  [[nodiscard]] VerifyStatus VerifyExeSignatureFromCLSID(const std::string& classId);
  [[nodiscard]] VerifyStatus VerifyExeSignatureFromProgID(const std::string& progId);

  // The executable of this process, in upper case. Valid, or else NoCallingExe.
  [[nodiscard]] static VerifyStatus GetCallingExeName(std::wstring& path);

  // Details alone prove nothing: a revoked certificate has them too. An Invalid signature has none.
  const SignerDetails& Signer() const { return signer_; }
  const SignerDetails::Text& GetIssuerName() const { return signer_.issuerName; }
  const SignerDetails::Text& GetSubjectName() const { return signer_.subjectName; }
  const SignerDetails::Text& GetIssuerDN() const { return signer_.issuerDN; }
  const SignerDetails::Text& GetSubjectDN() const { return signer_.subjectDN; }
  const SignerDetails::Text& GetSerialNumber() const { return signer_.serialNumber; }
  const SignerDetails::Text& GetDescription() const { return signer_.description; }
  const SignerDetails::Text& GetDescriptionURL() const { return signer_.descriptionUrl; }
  DATE GetIssueDate() const { return signer_.issueDate; }
  DATE GetExpirationDate() const { return signer_.expirationDate; }
  const std::wstring& GetFileName() const { return path_; }
  // What WinVerifyTrust answered; TRUST_E_NOSIGNATURE when there was nothing to ask it about.
  HRESULT GetTrustResult() const { return trustResult_; }

 private:
  // Only the wording of the log depends on it.
  enum class FileRole { Program, EmbeddedModule };

  void Reset() { *this = CCertVerifier(); }
  VerifyStatus VerifyFile(const std::wstring& path, FileRole role);
  VerifyStatus VerifyAuthenticode(HANDLE file, FileRole role);
  VerifyStatus IdentifySigner(HANDLE file);

  std::wstring path_;
  HRESULT trustResult_ = S_OK;
  SignerDetails signer_;
};

inline std::unique_ptr<CCertVerifier> CreateCertVerifier() { return std::make_unique<CCertVerifier>(); }
