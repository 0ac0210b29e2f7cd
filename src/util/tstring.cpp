#include "util/tstring.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/last_error.h"
#include "platform/lifetime.h"
#include "platform/text.h"
#include "util/char_traits.h"
#include "util/cstring.h"
#include "util/memory_manager.h"

namespace Util {
namespace {

// Refuses a count so large that the size would wrap; the block itself has the exact limit.
size_t CheckedCount(size_t characters) {
  if (characters > INT32_MAX) throw std::length_error("string too long");
  return characters;
}

template <class Char>
size_t BlockSizeFor(size_t characters) {
  return CheckedCount(characters) * sizeof(Char) + TStringBlock::kOverhead;
}

// The room that a growing block takes: a power of two up to a page, then whole pages.
size_t SizeClass(size_t characters) {
  constexpr size_t kSmallest = 32;
  constexpr size_t kPage = 4096;
  if (CheckedCount(characters) > kPage) return characters / kPage * kPage + kPage;
  return std::max(kSmallest, std::bit_ceil(characters));
}

template <class Char>
struct NilBlock {
  static constexpr size_t kTextSize = 2;

  TStringBlock header{.flags = TStringBlock::Always | TStringBlock::StaticBlock,
                      .blockSize = TStringBlock::kOverhead + kTextSize * sizeof(Char)};
  Char text[kTextSize] = {};
  uint8_t guard[sizeof TStringBlock::kGuard] = {0xfd, 0xfd, 0xfd, 0xfd};
};

}  // namespace

template <class Char>
Char* BasicTString<Char>::GetNilString() noexcept {
  static constinit NilBlock<Char> block;
  return block.text;
}

template <class Char>
const BasicTString<Char>& BasicTString<Char>::EmptyString() {
  static Platform::Immortal<BasicTString> empty;
  return *empty;
}

template <class Char>
BasicTString<Char>::BasicTString(const Char* text, size_t count) : BasicTString() {
  if (!text || !*text) return;
  const StringView taken = count == 0 ? StringView(text) : BoundedView(text, count);
  Overwrite(taken, std::max(count, taken.size()));
}

template <class Char>
BasicTString<Char>::BasicTString(StringView text) : BasicTString() {
  text = text.substr(0, text.find(Char{}));
  if (!text.empty()) Overwrite(text, text.size());
}

template <class Char>
BasicTString<Char>::BasicTString(const OtherChar* text) : BasicTString() {
  const Platform::LastErrorGuard keepLastError;
  *this = CharTraits<Char>::Convert(Platform::ViewOf(text)).c_str();
}

template <class Char>
BasicTString<Char>::BasicTString(const BasicTString& other)
    : text_(other.Block()->AddReference() ? other.text_ : CloneBlock(other.text_, other.Length() + 1)) {}

template <class Char>
BasicTString<Char>& BasicTString<Char>::operator=(const BasicTString& other) {
  if (text_ != other.text_) *this = BasicTString(other);
  return *this;
}

template <class Char>
BasicTString<Char>& BasicTString<Char>::operator=(const Char* text) {
  if (text == text_) return *this;
  if (const StringView view = Platform::ViewOf(text); view.empty())
    Release();
  else
    Overwrite(view, view.size());
  return *this;
}

template <class Char>
void BasicTString<Char>::Assign(const Char* text, int count) {
  if (!text || !*text || count < 1) return Empty();
  Overwrite(BoundedView(text, count), count);
}

template <class Char>
void BasicTString<Char>::Format(const Char* format, ...) {
  const Platform::LastErrorGuard keepLastError;
  va_list arguments;
  va_start(arguments, format);
  const std::unique_ptr<Char, FreePtrDeleter> text(CString<Char>::VFormatAlloc(format, arguments));
  va_end(arguments);
  if (text) *this = text.get();
}

template <class Char>
void BasicTString<Char>::Empty() {
  if (IsEmpty()) return;
  PrepareWrite(true, 1);
  SetLength(0);
}

template <class Char>
Char* BasicTString<Char>::Release() noexcept {
  Adopt(GetNilString());
  return text_;
}

template <class Char>
BasicTString<Char> BasicTString<Char>::Mid(int64_t start, uint64_t count) const {
  if (start < 0 || std::cmp_greater_equal(start, Length())) return {};
  if (static_cast<int64_t>(count) < 1 && count != kToEnd) return {};
  return BasicTString(View().substr(start, count));
}

template <class Char>
BasicTString<Char>& BasicTString<Char>::operator+=(Char character) {
  const Char text[] = {character, Char{}};
  if (character != Char{} && IsEmpty()) return *this = BasicTString(text);
  return *this += text;
}

template <class Char>
BasicTString<Char>& BasicTString<Char>::operator+=(const BasicTString& other) {
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return *this = other;
  Splice(Length(), 0, other);
  return *this;
}

template <class Char>
BasicTString<Char>& BasicTString<Char>::operator+=(const Char* text) {
  if (!text || !*text) return *this;
  if (IsEmpty()) return *this = text;
  Splice(Length(), 0, text);
  return *this;
}

template <class Char>
int BasicTString<Char>::Insert(int64_t position, const Char* text) {
  if (text && *text && position >= 0 && std::cmp_less_equal(position, Length())) Splice(position, 0, text);
  return static_cast<int>(Length());
}

template <class Char>
int BasicTString<Char>::Delete(int64_t position, uint64_t count) {
  if (count != 0 && position >= 0 && std::cmp_less_equal(position, Length())) Splice(position, count, {});
  return static_cast<int>(Length());
}

template <class Char>
void BasicTString<Char>::Replace(int64_t position, uint64_t count, const Char* text) {
  const auto removed = static_cast<int32_t>(count);
  if (text && removed >= 1 && position >= 0 && std::cmp_less(position, Length())) Splice(position, removed, text);
}

template <class Char>
void BasicTString<Char>::ReplaceNotIn(Char replacement, BasicTString allowed, int keepAtEnd) {
  const int64_t end = static_cast<int64_t>(Length()) - std::max(keepAtEnd, 0);
  for (int64_t position = 0; position < end; ++position) {
    if (allowed.View().find((*this)[position]) == StringView::npos) SetAt(position, replacement);
  }
}

template <class Char>
void BasicTString<Char>::SetAt(int64_t position, Char character) {
  if (position < 0 || std::cmp_greater_equal(position, Length())) return;
  PrepareWrite(false, 0);
  text_[position] = character;
  if (character == Char{}) SetLength(position);
}

template <class Char>
void BasicTString<Char>::TrimRight() {
  if (IsEmpty() || !CharTraits<Char>::IsSpace(View().back())) return;
  CString<Char>::TrimRight(LendBuffer(0));
  ReturnBuffer();
}

template <class Char>
void BasicTString<Char>::PrepareWrite(bool discardText, size_t size) {
  if (Block()->IsPrivate()) {
    if (size > Capacity()) text_ = TextOf(Block()->Resize(BlockSizeFor<Char>(SizeClass(size))));
  } else if (discardText || text_ == GetNilString()) {
    Adopt(FreshBlock(std::max<size_t>(size, 1)));
  } else {
    Adopt(CloneBlock(text_, std::max(size, Length() + 1)));
  }
}

template <class Char>
void BasicTString<Char>::Compact() {
  PrepareWrite(false, 0);
  text_ = TextOf(Block()->Resize(BlockSizeFor<Char>(Length() + 1)));
}

template <class Char>
Char* BasicTString<Char>::LendBuffer(size_t size) {
  PrepareWrite(false, size);
  Block()->flags |= TStringBlock::BufferLent;
  return text_;
}

template <class Char>
void BasicTString<Char>::ReturnBuffer() {
  if (!(Block()->flags & TStringBlock::BufferLent)) return;
  Block()->flags &= ~TStringBlock::BufferLent;
  SetLength(BoundedView(text_, Capacity() - 1).size());
}

template <class Char>
Char* BasicTString<Char>::FreshBlock(size_t size) {
  const size_t blockSize = BlockSizeFor<Char>(size);
  Char* text = TextOf(TStringBlock::Make(blockSize + blockSize % 2));
  text[0] = Char{};
  return text;
}

template <class Char>
Char* BasicTString<Char>::CloneBlock(Char* text, size_t size) {
  const TStringBlock* original = BlockOf(text);
  TStringBlock* clone = TStringBlock::Make(std::max(BlockSizeFor<Char>(SizeClass(size)), original->blockSize));
  clone->storedLength = original->storedLength;
  std::copy_n(text, original->storedLength, TextOf(clone));
  return TextOf(clone);
}

template <class Char>
bool BasicTString<Char>::Holds(const Char* text) const {
  constexpr std::less<const Char*> kBefore;
  return !kBefore(text, text_) && kBefore(text, text_ + Length());
}

template <class Char>
void BasicTString<Char>::SetLength(size_t length) {
  text_[length] = Char{};
  Block()->storedLength = length + 1;
}

// Making room may move or release the block, so here and in Splice a piece of the string's own text is copied first.
template <class Char>
void BasicTString<Char>::Overwrite(StringView text, size_t room) {
  if (Holds(text.data())) return Overwrite(BasicTString(text), room);
  PrepareWrite(true, CheckedCount(room) + 1);
  std::ranges::copy(text, text_);
  SetLength(text.size());
}

template <class Char>
void BasicTString<Char>::Splice(size_t position, size_t removed, StringView inserted) {
  if (Holds(inserted.data())) return Splice(position, removed, BasicTString(inserted));
  removed = std::min(removed, Length() - position);
  const size_t tail = Length() - position - removed;
  const size_t newLength = position + inserted.size() + tail;
  PrepareWrite(false, newLength + 1);
  std::char_traits<Char>::move(text_ + position + inserted.size(), text_ + position + removed, tail);
  std::ranges::copy(inserted, text_ + position);
  SetLength(newLength);
}

template class BasicTString<char>;
template class BasicTString<wchar_t>;

size_t Tokenize(const TString& text, const char* delimiters, std::vector<TString>& tokens) {
  const std::string_view whole = text;
  const std::string_view separators = Platform::ViewOf(delimiters);
  std::vector<TString> found;
  for (size_t start = whole.find_first_not_of(separators); start != std::string_view::npos;) {
    const size_t end = whole.find_first_of(separators, start);
    found.emplace_back(whole.substr(start, end - start));
    start = whole.find_first_not_of(separators, end);
  }
  tokens = std::move(found);
  return tokens.size();
}

}  // namespace Util
