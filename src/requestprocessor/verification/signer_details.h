#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>

// What a signature says about its signer. Texts are ANSI; what was not read is absent, or 0 for a date.
struct SignerDetails {
  using Text = std::optional<std::string>;

  Text subjectName = {};
  // Distinguished names are in X.500 form, which quotes a value that has a comma: CN="Varnik, Inc.", OU=KMR
  Text subjectDN = {};
  Text issuerName = {};
  Text issuerDN = {};
  // Upper-case hexadecimal, most significant byte first.
  Text serialNumber = {};
  Text description = {};
  Text descriptionUrl = {};
  DATE issueDate = 0;
  DATE expirationDate = 0;
};
