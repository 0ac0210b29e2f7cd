// All that the wrappers and the secure content need of the operating system. The *_windows.cpp files define it; native
// test and fuzz programs bring definitions of their own.
#pragma once

#include <cstdint>
#include <optional>

#include "crypto/wrappers/buffer.h"

namespace Crypto {

class Digest;

// What others may do with a file while we have it open.
enum class Sharing { Anything, ReadOnly, Nothing };
enum class WriteMode { Replace, Append };

// The file's bytes, or its first `limit`. None when it cannot be opened or a read comes short.
std::optional<Buffer> ReadFileBytes(const char* path, Sharing sharing, uint64_t limit = UINT64_MAX);

// Creates the file if need be. Answers the number of bytes written, or none when the file cannot be opened or written.
std::optional<uint32_t> WriteFileBytes(const char* path, ByteView bytes, WriteMode mode, Sharing sharing);

// Feeds the digest the machine's state and bytes of the system's random generator. False without the latter.
[[nodiscard]] bool GatherSeed(Digest& digest);

enum class Pbkdf2Outcome { Derived, NoDigestLength, NoMemory, Failed };

// One block of PBKDF2 with HMAC-SHA-256.
[[nodiscard]] Pbkdf2Outcome DerivePbkdf2(ByteView password, ByteView salt, uint32_t iterations, Buffer& key);

}  // namespace Crypto
