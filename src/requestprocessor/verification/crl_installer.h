#pragma once

#include <string>
#include <vector>

#include "productdata/stores.h"
#include "requestprocessor/verification/crypt_handles.h"

enum class CrlResult {
  Added = 0,
  OutOfMemory = 1,
  NoProvider = 6,
  CannotOpen = 8,
  CannotRead = 9,
  NotACrl = 10,
  CannotOpenStore = 11,
  RefusedByStore = 12,
};

// Moves the certificate revocation lists (*.crl) that installed hosts leave in their Components\Services folder into
// the user's "My" store. A file is deleted once it is in the store or has proved to be no list; any other waits for
// the next time. Failures are logged.
class CCRLInstaller {
 public:
  // The result of the last file, and Added when there was none.
  CrlResult Install();

 private:
  void Reset();
  void CollectFolders();
  void AddProductFolders(AccessMode view);
  CrlResult InstallFile(const std::string& path) const;
  CrlResult AddCrlFile(const std::string& path) const;
  CrlResult AddCrl(const std::string& encoded) const;

  std::vector<std::string> folders_;
  CryptProvider provider_;
};
