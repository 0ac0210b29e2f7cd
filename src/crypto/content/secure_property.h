// The description of one operation of the secure content engine.
#pragma once

#include "crypto/content/algorithm_ids.h"
#include "crypto/content/property_ids.h"
#include "crypto/content/secret_bytes.h"

namespace SCE {

// A set serves one operation: the engine wipes it once it has handed the parts on.
class SecureProperty {
 public:
  // `version` is what the content's header must carry, for the algorithms that have one.
  SecureProperty(unsigned algorithm, unsigned version) : algorithm_(algorithm), version_(version) {}
  virtual ~SecureProperty() { FreeParts(); }

  // Stores a private copy of a part, replacing an earlier one. Ids that name no part are ignored.
  void SetProperty(int id, const void* data, unsigned length);

  // Both overwrite every part with zeros and reset the lengths and the RSA key size. Wipe keeps the blocks for reuse.
  void Wipe();
  void FreeParts();

  unsigned Algorithm() const { return algorithm_; }

  // In bits; 0 stands for 1024.
  unsigned rsaKeySize = 0;

 private:
  friend class SecureContentEngine;

  unsigned algorithm_;
  unsigned version_;
  SecretBytes iv_;
  SecretBytes key_;
  unsigned keyLength_ = 0;
  ShareTriple publicShares_;
  ShareTriple privateShares_;
  SecretBytes extraData_;
};

}  // namespace SCE
