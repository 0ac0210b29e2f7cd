/*
 * Compares the names in a signature with a fixed table of signers. IsSignedBy does the main work:
 * the subject name, common name, unit and issuer of a row must all fit. IsTrustedSigner then
 * applies the application list of the row it found, while IsTrustedWebConnector tests a single row
 * and the program's file name. IsTrustedSignerName uses only the subject names, and compares them
 * whole instead of through MatchNameComponent.
 */
#include "requestprocessor/verification/trusted_signers.h"

#include <mbstring.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/text.h"
#include "util/cstring.h"

namespace {

// One of the texts must fit. With none, anything does.
using Choices = std::array<const char*, 3>;

// The texts within one field are alternatives, but the fields have to fit together. The
// applications do not help to identify the signer; they limit what it is trusted for.
struct TrustedSigner {
  Choices subjectName;
  Choices commonName;
  Choices unit;
  Choices issuer = {};
  Choices applications = {};
};

// Stands apart from the table because IsTrustedWebConnector tests it alone. It differs from the
// table's first row in the unit, and its applications play no part in the web connector test.
constexpr TrustedSigner kDeveloperNetwork = {
    .subjectName = {"Varnik, Inc."},
    .commonName = {"CN=\"Varnik, Inc.\""},
    .unit = {"OU=Varnik Developer Network (VPX)"},
    .applications = {"Linkwell", "Quillon Inventory for Fenwold", "Marrowgate Fenwold Integration"},
};

// The first row whose signer fits decides. The texts have to equal those in certificates, so none is to be corrected.
constexpr TrustedSigner kTrustedSigners[] = {
    {
        .subjectName = {"Varnik, Inc."},
        .commonName = {"CN=\"Varnik, Inc.\""},
        .unit = {"OU=KMR"},
    },
    {
        .subjectName = {"Varnik", "Varnik Inc"},
        .commonName = {"CN=Varnik", "CN=Varnik Inc"},
        .unit = {"OU=735", "OU=Dorsell Software Corporation"},
    },
    {
        .subjectName = {"Varnik Inc."},
        .commonName = {"CN=Varnik Inc."},
        .unit = {"OU=PLM"},
    },
    {
        .subjectName = {"Harrow Field Works, Inc."},
        .commonName = {"CN=\"Harrow Field Works, Inc.\""},
        .unit = {"OU=Digital ID Class 3 - Microsoft Software Validation v2"},
        .applications = {"Ventureplan"},
    },
    kDeveloperNetwork,
    {
        .subjectName = {"Tessaro Incorporated"},
        .commonName = {"CN=Tessaro Incorporated"},
        .unit = {"OU=Engineering"},
        .issuer = {"O=Thawte Consluting (Pty) Ltd"},
        .applications = {"Tessaro Integration"},
    },
};

constexpr const wchar_t* kWebConnectorPrograms[] = {L"FWWebConnector.exe", L"Varnik.FWDT.Webconnector.Application.exe"};

// The _mbs functions take unsigned characters.
const unsigned char* Multibyte(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

template <class Fits>
bool AnyFits(const Choices& choices, Fits fits) {
  // Only the first place decides whether the list is empty, so a list has to be filled from the
  // front. Unused places are null and are skipped.
  return !choices.front() || std::ranges::any_of(choices, [&](const char* choice) { return choice && fits(choice); });
}

// A field that was not read never fits, not even an empty list: a row without an issuer takes any
// issuer, but the signer must have one.
bool HasComponent(const SignerDetails::Text& field, const Choices& choices) {
  return field && AnyFits(choices, [&](const char* text) { return MatchNameComponent(*field, text); });
}

bool IsSignedBy(const SignerDetails& signer, const TrustedSigner& row) {
  return HasComponent(signer.subjectName, row.subjectName) && HasComponent(signer.subjectDN, row.commonName) &&
         HasComponent(signer.subjectDN, row.unit) && HasComponent(signer.issuerDN, row.issuer);
}

}  // namespace

bool IsTrustedSigner(const SignerDetails& signer, std::string_view applicationName) {
  for (const TrustedSigner& row : kTrustedSigners) {
    // A fitting row ends the search even if its applications do not fit. The application name is
    // compared exactly, so "linkwell" does not pass for "Linkwell".
    if (IsSignedBy(signer, row))
      return AnyFits(row.applications, [&](const char* name) { return name == applicationName; });
  }
  return false;
}

bool IsTrustedWebConnector(const SignerDetails& signer, std::wstring_view programPath) {
  // The position after the last backslash, or 0 when there is none.
  const size_t folderLength = programPath.find_last_of(L'\\') + 1;
  // Without a backslash, npos + 1 wraps round to 0, and a backslash only at the very start gives
  // 1; neither names a folder, and both are refused. In "C:\Apps\FWWebConnector.exe" the last
  // backslash is at 7, so the file name starts at 8.
  if (folderLength <= 1 || !IsSignedBy(signer, kDeveloperNetwork)) return false;
  // Copied because the comparison takes a terminated string, which a view need not be.
  const std::wstring fileName(programPath.substr(folderLength));
  return std::ranges::any_of(kWebConnectorPrograms, [&](const wchar_t* name) {
    return Util::StrCompareW(fileName.c_str(), name, Util::kIgnoreCase) == 0;
  });
}

bool IsTrustedSignerName(VerifyStatus status, std::wstring_view name) {
  // Any other status gives false, even for a listed name.
  if (status != VerifyStatus::Unsigned && status != VerifyStatus::Invalid) return false;
  return std::ranges::any_of(kTrustedSigners, [&](const TrustedSigner& row) {
    // Relies on every row having a subject name, since an empty list would fit any name.
    return AnyFits(row.subjectName, [&](const char* text) { return Platform::ToWide(text) == name; });
  });
}

// The character after the match keeps a longer value from passing: "CN=Varnik" does not fit
// "CN=Varnik Inc", where a space follows. Later occurrences are not tried, so "OU=KMR" is not
// found in "OU=KMR2, OU=KMR". The search goes by whole multibyte characters, so it does not start
// at the second byte of one.
bool MatchNameComponent(const std::string& field, const char* text) {
  const unsigned char* found = _mbsstr(Multibyte(field.c_str()), Multibyte(text));
  if (!found) return false;
  const unsigned char next = found[std::strlen(text)];
  return next == '\0' || next == ',' || next == ';';
}
