#pragma once

// How the verification of one file ended.
enum class VerifyStatus {
  Valid = 0,
  Unsigned = 1,
  Expired = 2,
  Invalid = 3,
  Revoked = 28,

  // The rest say which step could not be done.
  OutOfMemory = 4,
  NoCallingExe = 5,
  CannotOpenFile = 6,
  EmptyCertificateData = 7,
  CannotEnumerateCertificates = 8,
  NoCertificateLength = 9,
  CannotReadCertificateData = 10,
  NoCertificateInFile = 11,
  NoProvider = 12,
  CannotOpenMessage = 14,
  CannotDecodeMessage = 15,
  NoSignerInfo = 16,
  NoSignerInfoSize = 17,
  NoCertificateStore = 18,
  NoCertificateCount = 19,
  NoCertificateInMessage = 20,
  NoSignerCertificate = 21,
  NoIssuerNameSize = 22,
  NoIssuerName = 23,
  NoSubjectNameSize = 24,
  NoSubjectName = 25,
  BadValidityDate = 26,
  NoServerKey = 27,
};
