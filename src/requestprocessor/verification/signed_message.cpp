/*
 * Takes the signature out of a program file and finds the certificate of its signer.
 * ReadSignatureData returns the first certificate entry without its header, and SignedMessage
 * decodes bytes of that kind. Its constructor has a fixed order: the provider comes first, then
 * the decoded message, and last the certificate store, which is opened on both.
 * FindSignerCertificate then searches that store for the certificate that the signer info names.
 * Each failing step throws its own status, so the caller can tell how far the work came.
 */
#include "requestprocessor/verification/signed_message.h"

#include <imagehlp.h>

#include <algorithm>
#include <cstddef>

#include "platform/text.h"
#include "requestprocessor/verification/verify_failure.h"

namespace {

// The index is not used; only the count matters. A count of zero has a status of its own, apart
// from that of a failed call.
void RequireCertificateEntry(HANDLE file) {
  DWORD count = 0;
  DWORD index = 0;
  if (!ImageEnumerateCertificates(file, CERT_SECTION_TYPE_ANY, &count, &index, 1)) {
    FailVerificationCall(VerifyStatus::CannotEnumerateCertificates, "Failure with ImageEnumerateCertificates.");
  }
  kVerifierLog.Debug(Platform::Format("Success with ImageEnumerateCertificates.  Cert count is %lu", count));
  if (count == 0) throw VerifyFailure{VerifyStatus::NoCertificateInFile};
}

// PKCS #7 names a signer's certificate by its issuer and serial number together, so both have to
// agree. The blobs are copied because the system functions take pointers to non-const; a copy
// holds just a size and a pointer to the same bytes.
bool IsNamedBy(const CMSG_SIGNER_INFO& signer, CERT_INFO& certificate) {
  CERT_NAME_BLOB issuer = signer.Issuer;
  CRYPT_INTEGER_BLOB serialNumber = signer.SerialNumber;
  return CertCompareCertificateName(kCertificateEncoding, &certificate.Issuer, &issuer) &&
         CertCompareIntegerBlob(&certificate.SerialNumber, &serialNumber);
}

}  // namespace

// A header that cannot be read gives false, so a file without a certificate table does not count
// as foreign.
bool StartsWithForeignCertificate(HANDLE file) {
  WIN_CERTIFICATE header{};
  return ImageGetCertificateHeader(file, 0, &header) && header.wCertificateType != WIN_CERT_TYPE_PKCS_SIGNED_DATA;
}

std::vector<BYTE> ReadSignatureData(HANDLE file) {
  RequireCertificateEntry(file);
  WIN_CERTIFICATE probe{};
  DWORD length = 0;
  // Asks for the length only. With no room offered the call is expected to fail, so its result is
  // ignored and the length is tested instead.
  ImageGetCertificateData(file, 0, &probe, &length);
  if (length == 0) {
    FailVerification(VerifyStatus::NoCertificateLength, "Failed to get required length for certificate data.");
  }

  // The extra room means that the buffer holds a whole header even if the reported length is tiny,
  // so reading dwLength below stays inside it.
  auto data = AllocateOrFail<std::vector<BYTE>>(length + sizeof(WIN_CERTIFICATE),
                                                "Failed to allocate enough memory for certificate data.");
  auto* entry = reinterpret_cast<WIN_CERTIFICATE*>(data.data());
  if (!ImageGetCertificateData(file, 0, entry, &length)) {
    FailVerificationCall(VerifyStatus::CannotReadCertificateData, "Failed to extract certificate from the exe file.");
  }
  kVerifierLog.Debug(Platform::Format("Got %lu bytes of cert data.", length));

  // The entry's own length counts its header.
  constexpr size_t kHeaderSize = offsetof(WIN_CERTIFICATE, bCertificate);
  // The length is a number from the file, so it is capped at what the buffer holds. With a header
  // of 8 bytes, a dwLength of 1008 leaves 1000 bytes of content; one of 8 or less leaves none and
  // is refused, and without that test the erase could run past the end.
  data.resize(std::min<size_t>(entry->dwLength, data.size()));
  if (data.size() <= kHeaderSize) throw VerifyFailure{VerifyStatus::EmptyCertificateData};
  data.erase(data.begin(), data.begin() + kHeaderSize);
  return data;
}

SignedMessage::SignedMessage(std::span<const BYTE> encoded) : provider_(AcquireVerifyingProvider()) {
  if (!provider_) FailVerification(VerifyStatus::NoProvider, "Failed getting crypt context.");
  Decode(encoded);
  ReadSignerInfo();
  // Without the flag, closing the store would release our provider.
  store_.Reset(CertOpenStore(CERT_STORE_PROV_MSG, kCertificateEncoding, provider_.Get(),
                             CERT_STORE_NO_CRYPT_RELEASE_FLAG, message_.Get()));
  if (!store_) FailVerificationCall(VerifyStatus::NoCertificateStore, "Failed to get certificate store.");
}

void SignedMessage::Decode(std::span<const BYTE> encoded) {
  // The system picks the provider here, because ours lacks SHA-256.
  message_.Reset(CryptMsgOpenToDecode(kCertificateEncoding, 0, 0, 0, nullptr, nullptr));
  if (!message_) FailVerificationCall(VerifyStatus::CannotOpenMessage, "Failed to open the message for decoding.");
  // TRUE marks the last piece of the message. The whole blob goes in at once, so there is just
  // this one update.
  if (!CryptMsgUpdate(message_.Get(), encoded.data(), static_cast<DWORD>(encoded.size()), TRUE)) {
    FailVerificationCall(VerifyStatus::CannotDecodeMessage, "Failed to update message with encoded blob.");
  }
}

void SignedMessage::ReadSignerInfo() {
  // The first call gives the size, the second fills the buffer. The structure at its start points
  // to data further on in the same buffer, so signerInfo_ must not be changed or reallocated while
  // a signer info is in use.
  DWORD size = 0;
  if (!CryptMsgGetParam(message_.Get(), CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size)) {
    FailVerificationCall(VerifyStatus::NoSignerInfoSize, "Failed to get size of signer info param.");
  }
  signerInfo_ = AllocateOrFail<std::vector<BYTE>>(size, "Failed to allocate enough memory for signer info.");
  if (!CryptMsgGetParam(message_.Get(), CMSG_SIGNER_INFO_PARAM, 0, signerInfo_.data(), &size)) {
    FailVerificationCall(VerifyStatus::NoSignerInfo, "Failed to get signer info param.");
  }
  kVerifierLog.Debug("Got the signer info.");
}

DWORD SignedMessage::CountCertificates() const {
  DWORD count = 0;
  DWORD size = sizeof count;
  if (!CryptMsgGetParam(message_.Get(), CMSG_CERT_COUNT_PARAM, 0, &count, &size)) {
    FailVerificationCall(VerifyStatus::NoCertificateCount, "Failed to get cert count from crypt message.");
  }
  return count;
}

CertificateContext SignedMessage::FindSignerCertificate() const {
  const DWORD count = CountCertificates();
  // Tested ahead of the search, so that a message without certificates gets another status than
  // one whose certificates do not fit the signer.
  if (count == 0) FailVerification(VerifyStatus::NoCertificateInMessage, "Cert count in crypt message is zero!");
  kVerifierLog.Debug(Platform::Format("Cert count in crypt message is %lu.", count));

  // Each step of the enumeration releases the certificate before it.
  PCCERT_CONTEXT certificate = nullptr;
  // Returning from inside the loop skips the release that the next step would do, so the
  // certificate is handed to a CertificateContext. When the loop runs to its end, the last step
  // has released the last certificate and nothing is left over.
  while ((certificate = CertEnumCertificatesInStore(store_.Get(), certificate))) {
    if (IsNamedBy(SignerInfo(), *certificate->pCertInfo)) {
      kVerifierLog.Debug("Found signature certificate.");
      return CertificateContext(certificate);
    }
  }
  FailVerification(VerifyStatus::NoSignerCertificate, "Did not find signature certificate.");
}
