/*
 * Reads a signer's names, serial number, dates and optional description into SignerDetails,
 * logging the values on the way. ReadCertificateDetails works on the certificate, where a missing
 * name or an unusable date ends the work through FailVerification. ReadOpusInfo works on the
 * signed attributes, where missing text, a failed decoding or a failed allocation costs no more
 * than the optional details. Names and decoded attributes are fetched by calling the API twice,
 * first for the size and then for the content.
 */
#include "requestprocessor/verification/certificate_details.h"

#include <wintrust.h>

#include <cstring>
#include <span>
#include <vector>

#include "platform/text.h"
#include "requestprocessor/verification/sdk_date_time.h"
#include "requestprocessor/verification/verify_failure.h"

namespace {

// One of the two parties that a certificate names.
struct Party {
  std::string_view word;
  DWORD nameFlags;
  // Selects the matching field of CERT_INFO, so ReadDistinguishedName needs no branch for issuer
  // or subject.
  CERT_NAME_BLOB CERT_INFO::*encodedName;
  // Reported when the call that asks for the size fails; noName belongs to the call that fetches
  // the text.
  VerifyStatus noSize;
  VerifyStatus noName;
};

constexpr Party kIssuer{"issuer", CERT_NAME_ISSUER_FLAG, &CERT_INFO::Issuer, VerifyStatus::NoIssuerNameSize,
                        VerifyStatus::NoIssuerName};
constexpr Party kSubject{"subject", 0, &CERT_INFO::Subject, VerifyStatus::NoSubjectNameSize,
                         VerifyStatus::NoSubjectName};

std::string AllocateText(size_t size, const std::string& what) {
  return AllocateOrFail<std::string>(size, "Failed allocating memory for " + what + " of cert.");
}

// The names come from the signature, which anyone can write.
void LogDetail(const std::string& label, const std::string& text) {
  kVerifierLog.Debug("  " + label + ": " + Platform::EscapeControlCharacters(text));
}

// CertGetNameStringA takes the issuer's name from this same certificate when the flag asks for it,
// so the issuer's own certificate is not needed.
std::string ReadSimpleName(const CERT_CONTEXT& certificate, const Party& party) {
  const auto read = [&](char* buffer, DWORD size) {
    return CertGetNameStringA(&certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, party.nameFlags, nullptr, buffer, size);
  };
  const std::string label = "simple " + std::string(party.word);
  const DWORD size = read(nullptr, 0);
  if (size == 0) FailVerification(party.noSize, "Failed to get size of " + label + " name.");
  std::string name = AllocateText(size, label + " name");
  if (read(name.data(), size) == 0) FailVerification(party.noName, "Failed to get " + label + " name.");
  // The size from CryptoAPI counts the terminating null, so "Root" is read into five characters
  // and cut back to four here.
  name.resize(std::strlen(name.c_str()));
  LogDetail(label, name);
  return name;
}

std::string ReadDistinguishedName(const CERT_CONTEXT& certificate, const Party& party) {
  const auto read = [&](char* buffer, DWORD size) {
    return CertNameToStrA(certificate.dwCertEncodingType, &(certificate.pCertInfo->*party.encodedName),
                          CERT_X500_NAME_STR, buffer, size);
  };
  const std::string label(party.word);
  const DWORD size = read(nullptr, 0);
  std::string name = AllocateText(size, label + " name");
  // The result is not tested: CertNameToStrA reports a length, terminator included, and has no
  // failure value.
  read(name.data(), size);
  name.resize(std::strlen(name.c_str()));
  LogDetail(label, name);
  return name;
}

// CryptoAPI keeps the least significant byte first.
std::string ReadSerialNumber(const CRYPT_INTEGER_BLOB& number) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = AllocateText(size_t{2} * number.cbData, "serial number");
  // Filling from the back, low half of the byte first, reverses the byte order: the bytes 34 12
  // (hex) become "1234". Leading zeros stay, since a byte always gives two digits.
  auto digit = text.rbegin();
  for (const BYTE byte : std::span(number.pbData, number.cbData)) {
    *digit++ = kDigits[byte % 16];
    *digit++ = kDigits[byte / 16];
  }
  LogDetail("serial number", text);
  return text;
}

DATE ReadDate(const FILETIME& time, const std::string& label) {
  SYSTEMTIME calendarTime{};
  DATE date = 0;
  // The date stays in UTC, as the certificate has it. ToOleDate refuses years outside 1901 to
  // 9999, which ends the verification here.
  if (!FileTimeToSystemTime(&time, &calendarTime) || !SdkDateTime(calendarTime).ToOleDate(date)) {
    FailVerification(VerifyStatus::BadValidityDate, "Could not get DATE from " + label + ".");
  }
  // A date that cannot be formatted loses its log line, but is still returned.
  if (sdk_string text; SdkDateTime::FormatOleDateXml(date, text, false)) LogDetail(label, text.str());
  return date;
}

// An SPC_SP_OPUS_INFO with all that it points to; empty for another attribute, or one that cannot be decoded.
std::vector<BYTE> DecodeOpusInfo(const CRYPT_ATTRIBUTE& attribute) try {
  // The object identifier is compared first, so other attributes are not decoded. Just the first
  // value of a matching attribute is read.
  if (Platform::ViewOf(attribute.pszObjId) != SPC_SP_OPUS_INFO_OBJID || attribute.cValue == 0) return {};
  const CRYPT_ATTR_BLOB& value = attribute.rgValue[0];
  DWORD size = 0;
  const auto decode = [&](BYTE* buffer) {
    // `size` goes both ways: the first call stores the number of bytes needed, the second reads it
    // as the room in the buffer.
    return CryptDecodeObject(kCertificateEncoding, SPC_SP_OPUS_INFO_OBJID, value.pbData, value.cbData, 0, buffer,
                             &size);
  };
  if (!decode(nullptr)) return {};
  std::vector<BYTE> decoded(size);
  if (!decode(decoded.data())) return {};
  // The structure holds pointers into this same buffer. Returning the vector by value keeps its
  // storage in place, whereas a copy would point back into the old one.
  return decoded;
} catch (const std::bad_alloc&) {
  kVerifierLog.Error("Failed to allocate enough memory for opus info.");
  return {};
}

void ReadOpusText(const wchar_t* text, const std::string& label, SignerDetails::Text& detail) try {
  if (!text) return kVerifierLog.Debug("  no " + label + " found.");
  // Assigned after the conversion has succeeded, so a ComError leaves the detail as it was. A
  // failed allocation passes on to the handler in ReadOpusInfo.
  detail = sdk_string(text).str();
  LogDetail(label, *detail);
} catch (const Platform::ComError& error) {
  kVerifierLog.Info(Platform::Format("UnicodeToAnsi conversion of %s failed.  HR=%lX", label.c_str(), error.Code()));
}

}  // namespace

void ReadCertificateDetails(const CERT_CONTEXT& certificate, SignerDetails& signer) {
  const CERT_INFO& info = *certificate.pCertInfo;
  signer.issuerName = ReadSimpleName(certificate, kIssuer);
  signer.subjectName = ReadSimpleName(certificate, kSubject);
  // The version counts from zero, so an X.509 v3 certificate is logged as 2.
  LogDetail("version", std::to_string(info.dwVersion));
  signer.issuerDN = ReadDistinguishedName(certificate, kIssuer);
  signer.subjectDN = ReadDistinguishedName(certificate, kSubject);
  signer.serialNumber = ReadSerialNumber(info.SerialNumber);
  signer.issueDate = ReadDate(info.NotBefore, "issueDate");
  signer.expirationDate = ReadDate(info.NotAfter, "expirationDate");
}

void ReadOpusInfo(const CRYPT_ATTRIBUTES& attributes, SignerDetails& signer) try {
  for (const CRYPT_ATTRIBUTE& attribute : std::span(attributes.rgAttr, attributes.cAttr)) {
    const std::vector<BYTE> decoded = DecodeOpusInfo(attribute);
    if (decoded.empty()) continue;
    kVerifierLog.Debug("Got the Opus Info.");
    // `opus` and its strings live in `decoded`, so they must be used before this pass of the loop
    // ends.
    const auto& opus = *reinterpret_cast<const SPC_SP_OPUS_INFO*>(decoded.data());
    // The link is a union: pwszUrl may be read only when dwLinkChoice names a URL. Another choice
    // is treated like a missing URL.
    const bool hasUrl = opus.pMoreInfo && opus.pMoreInfo->dwLinkChoice == SPC_URL_LINK_CHOICE;
    ReadOpusText(opus.pwszProgramName, "description", signer.description);
    ReadOpusText(hasUrl ? opus.pMoreInfo->pwszUrl : nullptr, "description URL", signer.descriptionUrl);
  }
} catch (const std::bad_alloc&) {
  kVerifierLog.Error("Failed to allocate enough memory for auth attr data.");
}
