// The leaves of a filter tree. Each comment starts with the type name and the attributes in a subscription file.
#pragma once

#include "diagnostics/regex/reg_exp.h"
#include "diagnostics/subscription.h"

namespace Util {

// NUM_LOCK_FILTER: passes while the key is held down.
class NumLockFilter final : public OpsSubscriptionFilter {
 public:
  bool Matches(const OpsEvent& event) const override;
};

// EVENT_TYPE_FILTER (type): passes that type. With an unknown name it passes nothing.
class EventTypeFilter final : public OpsSubscriptionFilter {
 public:
  explicit EventTypeFilter(OpsEventType type = MESSAGE) : type_(type) {}
  explicit EventTypeFilter(const char* name) : type_(OpsEventTypeFromName(name)) {}
  // This one publishes a message about an unknown name.
  explicit EventTypeFilter(const AttributeSet& attributes);

  bool Matches(const OpsEvent& event) const override { return event.type == type_; }
  OpsMasks GetMasks() const override;

 private:
  const OpsEventType type_;
};

// LEVEL_FILTER (level): passes that level and those above. With an unknown name it passes nothing.
class LevelFilter final : public OpsSubscriptionFilter {
 public:
  explicit LevelFilter(OpsEventLevel level = LVL_NA) : level_(level) {}
  explicit LevelFilter(const char* name) : level_(OpsEventLevelFromName(name)) {}
  explicit LevelFilter(const AttributeSet& attributes) : LevelFilter(attributes.GetString("level").CStr()) {}

  bool Matches(const OpsEvent& event) const override;
  OpsMasks GetMasks() const override;

 private:
  const OpsEventLevel level_;
};

// Passes when the expression occurs in one of the event's texts, ignoring case. A faulty one passes nothing.
class RegexFilter : public OpsSubscriptionFilter {
 public:
  explicit RegexFilter(const char* expression = ".*") : expression_(expression) {}
  explicit RegexFilter(const AttributeSet& attributes) : RegexFilter(attributes.GetString("regexp").CStr()) {}

  bool Matches(const OpsEvent& event) const override;

 private:
  virtual const char* GetMatchText(const OpsEvent& event) const = 0;

  const RegExp expression_;
};

template <const char* SourceLocation::*kText>
class LocationFilter final : public RegexFilter {
 public:
  using RegexFilter::RegexFilter;

 private:
  const char* GetMatchText(const OpsEvent& event) const override { return event.location.*kText; }
};

// FILE_NAME_FILTER, FUNC_NAME_FILTER and FUNC_SIG_FILTER (regexp). The file name includes its folder.
using FileNameFilter = LocationFilter<&SourceLocation::file>;
using FuncNameFilter = LocationFilter<&SourceLocation::function>;
using FuncSigFilter = LocationFilter<&SourceLocation::signature>;

// MESSAGE_FILTER (regexp)
class MessageFilter final : public RegexFilter {
 public:
  using RegexFilter::RegexFilter;

 private:
  const char* GetMatchText(const OpsEvent& event) const override { return event.message; }
};

// INI_VALUE_FILTER (file_name, group, key, expected_value): passes while the setting *differs* from the expected value,
// ignoring case. It reads the setting for every event.
class INIValueFilter final : public OpsSubscriptionFilter {
 public:
  INIValueFilter() = default;
  INIValueFilter(TString fileName, TString group, TString key, TString expectedValue);
  explicit INIValueFilter(const AttributeSet& attributes);

  bool Matches(const OpsEvent& event) const override;

 private:
  TString fileName_;
  TString group_;
  TString key_;
  TString expectedValue_;
};

}  // namespace Util
