#pragma once

#include <cstdint>
#include <map>

#include <boost/any.hpp>

#include "platform/text.h"
#include "util/tstring.h"

namespace Util {

// Named values: long, double, bool, int64_t or TString. Names ignore case. Reading never changes the set.
class AttributeSet {
 public:
  AttributeSet() = default;
  AttributeSet(const AttributeSet&) = default;
  // Does not call OnChanged.
  AttributeSet& operator=(const AttributeSet&) = default;
  virtual ~AttributeSet() = default;

  // An empty value is the same as none.
  void Set(const char* name, const boost::any& value);
  void Set(const char* name, const char* value) { Set(name, boost::any(TString(value))); }
  void Set(const char* name, long value) { Set(name, boost::any(value)); }
  void Set(const char* name, int value) { Set(name, long{value}); }
  // Kept as a long of the same 32 bits.
  void Set(const char* name, unsigned long value) { Set(name, static_cast<long>(value)); }
  void Set(const char* name, unsigned value) { Set(name, static_cast<long>(value)); }
  void Set(const char* name, int64_t value) { Set(name, boost::any(value)); }
  void Set(const char* name, double value) { Set(name, boost::any(value)); }
  void Set(const char* name, bool value) { Set(name, boost::any(value)); }

  virtual void Remove(const char* name);
  virtual bool Has(const char* name) const;
  virtual void Clear();

  boost::any Get(const char* name) const { return Find(name); }

  // A value that is missing, or of a kind not named here, gives false, 0 or the empty text.
  // From a bool, or the text "true" in any case.
  bool GetBool(const char* name) const;
  // From a long, a bool, the low half of an int64_t, or the number that a text starts with.
  long GetLong(const char* name) const;
  // From a double, a bool, or the number that a text starts with.
  double GetDouble(const char* name) const;
  // From every kind; a double has six significant digits.
  TString GetString(const char* name) const;
  void GetString(const char* name, TString& out) const { out = GetString(name); }

 protected:
  // Called after Set, Remove and Clear.
  virtual void OnChanged() {}

 private:
  const boost::any& Find(const char* name) const;

  std::map<TString, boost::any, Platform::LessNoCase> values_;
};

}  // namespace Util
