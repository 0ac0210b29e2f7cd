// What the secure-content classes answer.
#pragma once

namespace SCE {

// Some failures are positive: compare with kSuccess, never test the sign.
enum [[nodiscard]] Result : int{
    kSuccess = 7000,          kOutOfMemory = -7001,    kFileNotRead = -7002,  kFileNotWritten = -7003,
    kDigestFailed = -7004,    kNoKey = -7005,          kEncodeFailed = -7006, kDecodeFailed = -7007,
    kEncryptFailed = -7008,   kDecryptFailed = -7009,  kJoinFailed = -7010,   kSplitFailed = -7011,
    kWrongHeader = -7013,     kDigestMismatch = -7014,
    kNoSecureObject = -7015,  // also: no content
    kContentTooShort = -7016, kInputTooLong = -7017,   kNoPassword = 7018,    kNoDigestLength = 7019,
    kDerivationFailed = 7020,
};

}  // namespace SCE
