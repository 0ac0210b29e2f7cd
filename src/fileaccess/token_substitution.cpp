#include "fileaccess/token_substitution.h"

#include <string>

namespace {

// Both lie far beyond any folder template. A value that holds its token twice outgrows memory before it runs out of
// passes, hence the second limit.
constexpr int kMaxPasses = 64;
constexpr size_t kMaxLength = 32767;

}  // namespace

bool Util::TokenLookupForMap::Lookup(const char* name, TString& value) const {
  const auto found = tokens_.find(name);
  if (found == tokens_.end()) return false;
  value = found->second;
  return true;
}

bool SubstituteTokens(Util::TString& text, char delimiter, const Util::ITokenLookup& lookup) {
  std::string result = text.CStr();
  bool replaced = false;
  for (size_t start = result.find(delimiter); start != result.npos;) {
    const size_t end = result.find(delimiter, start + 1);
    if (end == result.npos) break;
    const std::string name = result.substr(start + 1, end - start - 1);
    Util::TString value;
    if (name.empty() || !lookup.Lookup(name.c_str(), value)) {
      start = end;
      continue;
    }
    result.replace(start, end - start + 1, value.CStr());
    replaced = true;
    const size_t resume = start + value.Length();
    // An empty value at the very start ends the pass and leaves the rest to the next one.
    start = resume == 0 ? result.npos : result.find(delimiter, resume);
  }
  if (replaced) text = result.c_str();
  return replaced;
}

bool SubstituteTokens(Util::TString& text, char delimiter, const TokenMap& tokens) {
  return SubstituteTokens(text, delimiter, Util::TokenLookupForMap(tokens));
}

void SubstituteTokensRepeatedly(Util::TString& text, char delimiter, const TokenMap& tokens) {
  const Util::TokenLookupForMap lookup(tokens);
  Util::TString result = text;
  for (int pass = 0; pass < kMaxPasses && result.Length() <= kMaxLength; ++pass) {
    if (!SubstituteTokens(result, delimiter, lookup)) {
      text = result;
      return;
    }
  }
}
