// Owners of the Automation types: BSTR, VARIANT and SAFEARRAY. A failed allocation throws std::bad_alloc.
#pragma once

#include "platform/windows.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace Platform {

// The whole text of a BSTR, embedded nulls included. Null is the empty text.
inline std::wstring_view BstrView(BSTR text) {
  return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view(L"");
}

class Bstr : public UniqueHandle<BSTR, SysFreeString> {
 public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text);
  explicit Bstr(std::string_view text, UINT codePage = CP_ACP);

  std::wstring_view View() const { return BstrView(Get()); }
  std::string ToAnsi(UINT codePage = CP_ACP) const;
};

class Variant {
 public:
  Variant() { VariantInit(&value_); }
  explicit Variant(std::wstring_view text);
  explicit Variant(long number);
  Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
  Variant& operator=(Variant&& other) noexcept {
    std::swap(value_, other.value_);
    return *this;
  }
  ~Variant() { VariantClear(&value_); }

  const VARIANT& Get() const { return value_; }
  VARTYPE Type() const { return V_VT(&value_); }

  // Empties the holder and gives the address for a call to fill.
  VARIANT* Put() {
    VariantClear(&value_);
    return &value_;
  }

  // The value converted to text; empty when it has no such form.
  std::wstring ToText() const;

 private:
  VARIANT value_;
};

class SafeArray : public UniqueHandle<SAFEARRAY*, SafeArrayDestroy> {
 public:
  SafeArray() = default;
  // A one-dimensional array of BSTR that starts at index 0.
  explicit SafeArray(std::span<const std::wstring> texts);

  // The elements of a one-dimensional array of BSTR; none for any other array.
  std::vector<std::wstring> Texts() const;
};

constexpr VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Registry form, with braces and capitals.
std::wstring GuidText(REFGUID guid);

}  // namespace Platform
