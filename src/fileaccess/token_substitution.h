// Replaces names between two delimiters, such as %version%, by their values.
#pragma once

#include <map>
#include <utility>

#include "platform/text.h"
#include "util/tstring.h"

using TokenMap = std::map<Util::TString, Util::TString, Platform::LessNoCase>;

namespace Util {

class ITokenLookup {
 public:
  // `value` is left alone when the name is unknown.
  virtual bool Lookup(const char* name, TString& value) const = 0;

 protected:
  ~ITokenLookup() = default;
};

class TokenLookupForMap final : public ITokenLookup {
 public:
  explicit TokenLookupForMap(TokenMap tokens) : tokens_(std::move(tokens)) {}
  bool Lookup(const char* name, TString& value) const override;

 private:
  TokenMap tokens_;
};

}  // namespace Util

// One pass from left to right; true when something was replaced. An inserted value is not searched. An unknown token
// stays, and its closing delimiter may open the next one.
bool SubstituteTokens(Util::TString& text, char delimiter, const Util::ITokenLookup& lookup);
bool SubstituteTokens(Util::TString& text, char delimiter, const TokenMap& tokens);

// Passes until one replaces nothing. A text that never gets there, because a value leads back to its own token, is
// left as it was.
void SubstituteTokensRepeatedly(Util::TString& text, char delimiter, const TokenMap& tokens);
