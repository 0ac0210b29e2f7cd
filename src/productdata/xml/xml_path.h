// The shape of an XML store, and the XPath expressions that lead through it:
//   <FENWOLD><VERSION number="17.0"><FLAVOR name="vesko"><AnyValue>text</AnyValue>
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "productdata/stores.h"

constexpr std::string_view kProductTag = "FENWOLD";
constexpr std::string_view kRegistrationTag = "FENWOLDREGISTRATION";
constexpr std::string_view kCommonTag = "FENWOLDCOMMON";
constexpr std::string_view kVersionTag = "VERSION";
constexpr std::string_view kFlavorTag = "FLAVOR";

constexpr size_t kMaxXPathLength = 1027;

// The tag of the store's branch element; empty for a store that has none.
std::string_view GetStoreXMLElement(StoreType store);

// The attribute that tells elements of this tag apart; null for a tag that is itself the name.
const wchar_t* KeyAttributeOf(std::string_view tag);

// Only digits and points, for a version from 6 to 32.
bool IsVersionNumberText(const std::string& text);

// One element on a path. Versions and flavors have a key.
struct XmlStep {
  // Whether a document can hold such an element. Only a valid step may go into an expression.
  bool IsValid() const;
  // Such as /FLAVOR[@name="vesko"].
  std::string XPath() const;

  std::string tag;
  std::optional<std::string> key = std::nullopt;
};

// The expression that finds the first step anywhere in the document and the others below it.
std::string BuildPrefixPath(std::span<const XmlStep> steps);
