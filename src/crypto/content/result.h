// What the secure-content classes answer.
#pragma once

namespace SCE {

// Some failures are positive: compare with kSuccess, never test the sign.
// clang-format off
enum [[nodiscard]] Result : int {
  kSuccess = 7000,

  kOutOfMemory = -7001,
  kFileNotRead = -7002,
  kFileNotWritten = -7003,
  kDigestFailed = -7004,     // also: a derived key could not be kept
  kNoKey = -7005,            // also: no IV
  kEncodeFailed = -7006,     // also: RFC1113Encode could not decode
  kDecodeFailed = -7007,
  kEncryptFailed = -7008,
  kDecryptFailed = -7009,
  kJoinFailed = -7010,
  kSplitFailed = -7011,
  kWrongHeader = -7013,
  kDigestMismatch = -7014,
  kNoSecureObject = -7015,   // also: no content
  kContentTooShort = -7016,  // nothing follows the header or the leading block, or the key block lacks a part
  kInputTooLong = -7017,     // for one RSA block, or for a password record

  // Of PBKDF2.
  kNoPassword = 7018,
  kNoDigestLength = 7019,
  kDerivationFailed = 7020,
};
// clang-format on

}  // namespace SCE
