#pragma once

#include <string>

namespace Varnik::Utilities {

// The identity of the host product, after which most data directories are named.
class ProductStratumInfo {
 public:
  ProductStratumInfo(const std::string& version, const std::string& flavor, const std::string& product);
  explicit ProductStratumInfo(const std::string& executablePath);

  // Makes the texts final. A flavor of "<NA>" means none.
  void SetValues(const std::string& version, const std::string& flavor, const std::string& product);
  // Leaves the texts to the host instance that runs this executable; empty means the executable of this process.
  void SetPath(const std::string& executablePath);

  bool IsValid() const { return valid_; }

  // Until the record is valid each of these asks the host, provided that this process's executable exports
  // AppKnowsAboutFileRedirection. What the host has not told is empty.
  std::string GetVersion();
  std::string GetFlavor();
  std::string GetProductName();

 private:
  void FillProductStratumInfo();
  void AskHost();

  bool valid_ = false;
  std::string path_;
  std::string version_;
  std::string flavor_;
  std::string product_;
};

// The identity last given to the store; at first valid and empty. Guarded by LockStore.
ProductStratumInfo& CurrentProductStratumInfo();

// The identity of this process's executable. Guarded by LockStore.
ProductStratumInfo& ProcessProductStratumInfo();

}  // namespace Varnik::Utilities
