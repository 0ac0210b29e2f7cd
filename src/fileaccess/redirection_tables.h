// Where the host's files and folders belong.
#pragma once

#include <array>
#include <span>

namespace Redirection {

// A folder: a base folder, and below it a template that may hold %token% sequences.
struct Place {
  int baseId;
  const char* folderTemplate;
};

// One place per variant: the installed layout first, then the layout beside the executable.
inline constexpr unsigned kVariantCount = 2;
using Places = std::array<Place, kVariantCount>;

struct Rule {
  const char* key;
  Places places;
};

// Of two rules with the same key the later one holds.
std::span<const Rule> ExtensionRules();
std::span<const Rule> FileNameRules();

// The base folders that paths are redirected from. Of two equal folders the earlier one is taken.
std::span<const int> BaseIdOrder();

// Indexed by LocationKind.
std::span<const Places> LocationPlaces();

}  // namespace Redirection

inline size_t GetExtensionTableSize() { return Redirection::ExtensionRules().size(); }
inline size_t GetFileNameTableSize() { return Redirection::FileNameRules().size(); }
inline size_t GetBaseIdOrderSize() { return Redirection::BaseIdOrder().size(); }
