// The installation's enciphered files.
#pragma once

#include <mutex>
#include <string>

#include "crypto/content/deployment.h"

// Guards the crypto engine, which each reader destroys after use, and the caches of what was read with it.
[[nodiscard]] std::unique_lock<std::recursive_mutex> LockProtectedFiles();

enum class ProtectedFileResult { Ok, Unreadable, Undecipherable };

// Deciphers the file with the key that the three shares combine to.
[[nodiscard]] ProtectedFileResult ReadProtectedFile(const std::string& path, const SCE::Deployment::KeyShares& shares,
                                                    std::string& text);
