#include "platform/com_types.h"

#include <climits>
#include <new>

#include "platform/text.h"

namespace Platform {

Bstr::Bstr(std::wstring_view text) {
  if (text.size() <= INT_MAX) Reset(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
  if (!*this) throw std::bad_alloc();
}

Bstr::Bstr(std::string_view text, UINT codePage) : Bstr(ToWide(text, codePage)) {}

std::string Bstr::ToAnsi(UINT codePage) const { return Platform::ToAnsi(View(), codePage); }

Variant::Variant(std::wstring_view text) : Variant() {
  V_BSTR(&value_) = Bstr(text).Detach();
  V_VT(&value_) = VT_BSTR;
}

Variant::Variant(long number) : Variant() {
  V_I4(&value_) = number;
  V_VT(&value_) = VT_I4;
}

std::wstring Variant::ToText() const {
  Variant text;
  if (FAILED(VariantChangeType(text.Put(), const_cast<VARIANT*>(&value_), 0, VT_BSTR))) return {};
  return std::wstring(BstrView(V_BSTR(&text.value_)));
}

SafeArray::SafeArray(std::span<const std::wstring> texts) {
  Reset(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size())));
  if (!*this) throw std::bad_alloc();
  auto* element = static_cast<BSTR*>(Get()->pvData);
  for (const std::wstring& text : texts) *element++ = Bstr(text).Detach();
}

std::vector<std::wstring> SafeArray::Texts() const {
  std::vector<std::wstring> texts;
  if (!*this || Get()->cDims != 1 || !(Get()->fFeatures & FADF_BSTR)) return texts;
  for (BSTR text : std::span(static_cast<BSTR*>(Get()->pvData), Get()->rgsabound[0].cElements)) {
    texts.emplace_back(BstrView(text));
  }
  return texts;
}

std::wstring GuidText(REFGUID guid) {
  wchar_t text[std::size("{00000000-0000-0000-0000-000000000000}")];
  StringFromGUID2(guid, text, std::size(text));
  return text;
}

}  // namespace Platform
