#include "requestprocessor/verification/trusted_signers.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

SignerDetails Signer(const char* name, const char* subject, SignerDetails::Text issuer = "CN=Some Authority") {
  return {.subjectName = name, .subjectDN = subject, .issuerDN = std::move(issuer)};
}

TEST(TrustedSigners, FollowTheTableAndTheWebConnectorRule) {
  const auto kmr = Signer("Varnik, Inc.", "C=US, OU=KMR, CN=\"Varnik, Inc.\"");
  const auto network = Signer("Varnik, Inc.", "OU=Varnik Developer Network (VPX), CN=\"Varnik, Inc.\"");
  const auto harrow =
      Signer("Harrow Field Works, Inc.",
             "OU=Digital ID Class 3 - Microsoft Software Validation v2, CN=\"Harrow Field Works, Inc.\"");
  const auto tessaro = [](const char* issuer) {
    return Signer("Tessaro Incorporated", "OU=Engineering, CN=Tessaro Incorporated", issuer);
  };
  // Fits rows 5 and 6; the first row that fits decides.
  const auto twoRows =
      Signer("Varnik, Inc.; Tessaro Incorporated",
             "OU=Varnik Developer Network (VPX), CN=\"Varnik, Inc.\", OU=Engineering, CN=Tessaro Incorporated",
             "O=Thawte Consluting (Pty) Ltd");
  enum Verdict { kNo, kSigner, kConnector };
  const struct {
    Verdict verdict;
    SignerDetails signer;
    const char* application = "";
    const wchar_t* program = L"C:\\Tools\\app.exe";
  } cases[] = {
      {kSigner, kmr},
      {kSigner, Signer("Varnik", "CN=Varnik; OU=735")},
      {kSigner, Signer("Varnik Inc", "CN=Varnik Inc, OU=Dorsell Software Corporation")},
      {kSigner, Signer("Varnik Inc.", "CN=Varnik Inc., OU=PLM")},
      {kSigner, harrow, "Ventureplan"},
      {kSigner, network, "Linkwell"},
      {kSigner, network, "Quillon Inventory for Fenwold"},
      {kSigner, network, "Marrowgate Fenwold Integration"},
      {kSigner, tessaro("O=Thawte Consluting (Pty) Ltd, C=ZA"), "Tessaro Integration"},

      {kSigner, twoRows, "Linkwell"},
      {kNo, twoRows, "Tessaro Integration"},
      {kNo, harrow, "ventureplan"},
      {kNo, harrow, "Linkwell"},
      {kNo, network},
      {kNo, tessaro("O=Thawte Consluting (Pty) Ltd"), "Tessaro"},
      {kNo, tessaro("O=Thawte Consulting (Pty) Ltd"), "Tessaro Integration"},
      {kNo, Signer("Varnik Inc. Labs", "CN=Varnik Inc., OU=PLM")},
      {kNo, Signer("Varnik Inc.", "CN=Varnik Inc. Labs, OU=PLM")},
      {kNo, Signer("Varnik Inc.", "CN=Varnik Inc., OU=KMR")},
      {kNo, Signer("Varnik", "CN=Varnik, OU=7350, OU=735")},
      {kNo, Signer("Varnik", "CN=Varnik, OU=735", std::nullopt)},
      {kNo, SignerDetails{}},

      {kConnector, network, "", L"C:\\TOOLS\\FWWEBCONNECTOR.EXE"},
      {kConnector, network, "", L"C:\\Varnik.FWDT.Webconnector.Application.exe"},
      {kNo, network, "", L"FWWebConnector.exe"},
      {kNo, network, "", L"\\FWWebConnector.exe"},
      {kNo, network, "", L"C:\\FWWebConnector.exe\\MyFWWebConnector.exe"},
      {kNo, harrow, "", L"C:\\FWWebConnector.exe"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.signer.subjectDN.value_or("") + " as '" + each.application + "' in " +
                 Platform::ToAnsi(each.program));
    EXPECT_EQ(IsTrustedSigner(each.signer, each.application), each.verdict == kSigner);
    EXPECT_EQ(IsTrustedWebConnector(each.signer, each.program), each.verdict == kConnector);
  }
}

TEST(TrustedSigners, AreKnownByExactNameOnFilesWithoutAGoodSignature) {
  EXPECT_TRUE(IsTrustedSignerName(VerifyStatus::Unsigned, L"Varnik Inc"));
  EXPECT_TRUE(IsTrustedSignerName(VerifyStatus::Invalid, L"Tessaro Incorporated"));
  EXPECT_FALSE(IsTrustedSignerName(VerifyStatus::Invalid, L"varnik"));
  EXPECT_FALSE(IsTrustedSignerName(VerifyStatus::Valid, L"Varnik"));
}

}  // namespace
