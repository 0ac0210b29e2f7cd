#include "util/attribute_set.h"

#include <cstdlib>
#include <locale>
#include <sstream>

#include "platform/lifetime.h"

namespace Util {
namespace {

template <class Kind>
const Kind* As(const boost::any& value) {
  return boost::any_cast<Kind>(&value);
}

// Numbers are read and written the same way in every locale.
std::stringstream NumberStream(const char* text = "") {
  std::stringstream stream(text);
  stream.imbue(std::locale::classic());
  return stream;
}

template <class Number>
TString ToText(Number number) {
  std::stringstream stream = NumberStream();
  stream << number;
  return TString(stream.view());
}

}  // namespace

void AttributeSet::Set(const char* name, const boost::any& value) {
  values_.insert_or_assign(name, value);
  OnChanged();
}

void AttributeSet::Remove(const char* name) {
  values_.erase(name);
  OnChanged();
}

bool AttributeSet::Has(const char* name) const { return !Find(name).empty(); }

void AttributeSet::Clear() {
  values_.clear();
  OnChanged();
}

bool AttributeSet::GetBool(const char* name) const {
  const boost::any& value = Find(name);
  if (const auto* text = As<TString>(value)) return Platform::EqualsNoCase(*text, "true");
  if (const auto* flag = As<bool>(value)) return *flag;
  return false;
}

long AttributeSet::GetLong(const char* name) const {
  const boost::any& value = Find(name);
  if (const auto* text = As<TString>(value)) return std::atol(text->CStr());
  if (const auto* number = As<long>(value)) return *number;
  if (const auto* flag = As<bool>(value)) return *flag;
  if (const auto* large = As<int64_t>(value)) return static_cast<long>(*large);
  return 0;
}

double AttributeSet::GetDouble(const char* name) const {
  const boost::any& value = Find(name);
  if (const auto* text = As<TString>(value)) {
    double number = 0;
    return NumberStream(text->CStr()) >> number ? number : 0;
  }
  if (const auto* number = As<double>(value)) return *number;
  if (const auto* flag = As<bool>(value)) return *flag;
  return 0;
}

TString AttributeSet::GetString(const char* name) const {
  const boost::any& value = Find(name);
  if (const auto* text = As<TString>(value)) return *text;
  if (const auto* number = As<long>(value)) return ToText(*number);
  if (const auto* flag = As<bool>(value)) return *flag ? "true" : "false";
  if (const auto* real = As<double>(value)) return ToText(*real);
  if (const auto* large = As<int64_t>(value)) return ToText(*large);
  return {};
}

const boost::any& AttributeSet::Find(const char* name) const {
  static Platform::Immortal<boost::any> nothing;
  const auto entry = values_.find(Platform::ViewOf(name));
  return entry == values_.end() ? *nothing : entry->second;
}

}  // namespace Util
