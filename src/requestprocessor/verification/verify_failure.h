// How a step of a verification gives up. CCertVerifier turns the exception into its result.
#pragma once

#include <new>
#include <string_view>

#include "requestprocessor/sdk_log.h"
#include "requestprocessor/verification/system_calls.h"
#include "requestprocessor/verification/verify_status.h"

inline constexpr SdkLogSource kVerifierLog("CertVerifier");

// Logged by the time it is thrown, through the calls below, except for a file without certificates and a certificate
// entry without data: those two have no line of their own.
struct VerifyFailure {
  VerifyStatus status;
};

[[noreturn]] inline void FailVerification(VerifyStatus status, std::string_view text) {
  kVerifierLog.Error(text);
  throw VerifyFailure{status};
}

// Adds the system's message for the thread's last error.
[[noreturn]] inline void FailVerificationCall(VerifyStatus status, std::string_view text) {
  LogWin32Error(kVerifierLog, text);
  throw VerifyFailure{status};
}

// Sizes come from the file under test, so running out of memory is one of the ways in which it can be bad.
template <class Buffer>
Buffer AllocateOrFail(size_t size, std::string_view failureText) try {
  return Buffer(size, {});
} catch (const std::bad_alloc&) {
  FailVerification(VerifyStatus::OutOfMemory, failureText);
}
