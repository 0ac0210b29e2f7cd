/*
 * Checks the text that string operations give and also the memory block behind it: its size, guard
 * words and count of sharers. Copies share a block until one is edited, so many tests read the
 * header directly to see whether a block was shared, detached or grown. The last tests drive the
 * allocator's pool, which is state common to the whole process, and so switch it on and off around
 * each test.
 */
#include "util/tstring.h"

#include <cstring>
#include <functional>
#include <thread>

#include <gmock/gmock.h>

#include "platform/lifetime.h"
#include "util/memory_manager.h"
#include "util/support/events.h"
#include "util/tstring_allocator.h"

namespace Util {
namespace {

using testing::ElementsAre;

// Header fields by their place in memory, as another module would see them.
template <class Field, class Char>
Field ReadBlock(const BasicTString<Char>& text, size_t offset) {
  Field field;
  // The header takes the 32 bytes before the text, so offset 0 is its first byte and offset 32 the
  // first character.
  std::memcpy(&field, reinterpret_cast<const char*>(text.CStr()) - 32 + offset, sizeof field);
  return field;
}

uint16_t Sharers(const TString& text) { return ReadBlock<uint16_t>(text, 0); }

// The stored size covers header, text and closing guard. Reading it also checks both guard words,
// so a write past the end of the text is noticed here.
template <class Char>
uint64_t BlockSize(const BasicTString<Char>& text) {
  const auto size = ReadBlock<uint64_t>(text, 16);
  EXPECT_EQ(ReadBlock<uint32_t>(text, 24), 0xfdfdfdfd);
  EXPECT_EQ(ReadBlock<uint32_t>(text, size - 4), 0xfdfdfdfd);
  return size;
}

TEST(TString, AFirstBlockFitsExactlyAndEmptyStringsShareAStaticOne) {
  const TString text("abcdef");
  EXPECT_EQ(ReadBlock<uint32_t>(text, 0), 0x24010001u);
  EXPECT_EQ(ReadBlock<uint64_t>(text, 8), 7u);
  // 32 bytes of header, 7 of text with its terminator and 4 of guard make 43, rounded up to an
  // even 44. The 42 of "abcde" needs no rounding.
  EXPECT_EQ(BlockSize(text), 44u);
  EXPECT_EQ(BlockSize(TString("abcde")), 42u);
  EXPECT_EQ(TString("abcdef", 3), "abc");

  for (const TString& empty : {TString(), TString(""), TString(static_cast<const char*>(nullptr), 5), TString(L"")})
    EXPECT_EQ(empty.CStr(), TString::GetNilString());
  EXPECT_EQ(ReadBlock<uint32_t>(TString::EmptyString(), 0), 0x24090001u);
  EXPECT_EQ(BlockSize(TString()), 38u);
  EXPECT_EQ(BlockSize(TStringW()), 40u);
}

TEST(TString, ABlockGrowsBySizeClassAndCompactsToItsText) {
  TString text("a");
  // Room is at least 32 and doubles up to 4096; larger requests get the next multiple of 4096
  // above them, so 5000 gives 8192 and, further down, 8192 gives 12288. The 36 added are header
  // and closing guard.
  for (const auto& [size, room] : {std::pair{3, 32}, {33, 64}, {64, 64}, {65, 128}, {4096, 4096}, {5000, 8192}}) {
    text.PrepareWrite(false, size);
    EXPECT_EQ(BlockSize(text), room + 36u) << size;
  }
  text.Compact();
  EXPECT_EQ(BlockSize(text), 38u);
  text.PrepareWrite(false, 8192);
  EXPECT_EQ(BlockSize(text), 12288 + 36u);
  EXPECT_EQ(text, "a");

  TString copy = text;
  copy += 'b';
  EXPECT_EQ(BlockSize(copy), 12288 + 36u);
}

struct Edit {
  // Positions out of range leave the text alone, while a count that is too large stops at the end.
  // ReplaceNotIn changes a and c but not e, so its 2 limits the replacements.
  const char* expected;
  std::function<void(TString&)> apply;
};

// Every edit starts from "abcdef".
const Edit kEdits[] = {
    {"xy", [](TString& s) { s = "xy"; }},
    {"", [](TString& s) { s = static_cast<const char*>(nullptr); }},
    {"xy", [](TString& s) { s.Assign("xyz", 2); }},
    {"", [](TString& s) { s.Assign("xyz", -1); }},
    {"", [](TString& s) { s.Empty(); }},
    {"7-abcdef", [](TString& s) { s.Format("%d-%s", 7, s.CStr()); }},
    {"abcdef", [](TString& s) { s.Format(nullptr); }},
    {"abcdefg", [](TString& s) { (s += 'g') += '\0'; }},
    {"abcdefgh", [](TString& s) { s = s + "g" + TString("h"); }},
    {"abcdefgh", [](TString& s) { EXPECT_EQ(s.Insert(6, "gh"), 8); }},
    {"abcdef", [](TString& s) { EXPECT_EQ(s.Insert(7, "x") + s.Insert(-1, "x") + s.Insert(0, nullptr), 18); }},
    {"abef", [](TString& s) { EXPECT_EQ(s.Delete(2, 2), 4); }},
    {"ab", [](TString& s) { s.Delete(2, UINT64_MAX); }},
    {"abcdef", [](TString& s) { EXPECT_EQ(s.Delete(6, 1) + s.Delete(7, 1) + s.Delete(-1, 1), 18); }},
    {"aXYZdef", [](TString& s) { s.Replace(1, 2, "XYZ"); }},
    {"aXYZ", [](TString& s) { s.Replace(1, 99, "XYZ"); }},
    {"adef", [](TString& s) { s.Replace(1, 2, ""); }},
    {"abcdef", [](TString& s) { s.Replace(6, 1, "x"), s.Replace(1, 0x80000000, "x"), s.Replace(1, 1, nullptr); }},
    {"_b_def", [](TString& s) { s.ReplaceNotIn('_', "bd", 2); }},
    {"aXc", [](TString& s) { s.SetAt(1, 'X'), s.SetAt(3, '\0'), s.SetAt(3, 'x'), s.SetAt(-1, 'x'); }},
    {"abcdef", [](TString& s) { (s += " \t\n").TrimRight(); }},
    {"xbcdefg", [](TString& s) { std::strcpy(s.LendBuffer(8), "xbcdefg"), s.ReturnBuffer(); }},
    // With pieces of the string's own text.
    {"cdef", [](TString& s) { s = s.CStr() + 2; }},
    {"bcdef", [](TString& s) { s.Assign(s.CStr() + 1, 100000); }},
    {"abcdefabcdef", [](TString& s) { s += s; }},
    {"abcdefdef", [](TString& s) { s += s.CStr() + 3; }},
    {"acdefbcdef", [](TString& s) { s.Insert(1, s.CStr() + 2); }},
    {"bcdefcdef", [](TString& s) { s.Replace(0, 2, s.CStr() + 1); }},
};

TEST(TString, AnEditGivesItsTextAndNeverReachesACopy) {
  // Makes freed memory change, so an edit that takes a piece of its own text from a block it has
  // already freed gives a wrong result.
  MemoryManager()->SetFlags(FillFreedPtr);
  const Platform::ScopeExit reset([] { MemoryManager()->SetFlags(0); });
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(&edit - kEdits);
    TString alone("abcdef");
    edit.apply(alone);
    EXPECT_EQ(alone, edit.expected);
    EXPECT_STREQ(alone.CStr(), edit.expected);
    EXPECT_GE(BlockSize(alone), alone.Length() + 37);

    const TString original("abcdef");
    TString copy = original;
    edit.apply(copy);
    EXPECT_EQ(copy, edit.expected);
    EXPECT_EQ(original, "abcdef");
    // An edit that changes nothing may leave both strings on one block, with a count of 2.
    // Otherwise the copy must have given up its share.
    EXPECT_EQ(Sharers(original), copy.CStr() == original.CStr() ? 2 : 1);
  }
}

TEST(TString, PiecesOutOfRangeAreEmpty) {
  const TString text("abcdef");
  EXPECT_THAT((std::vector{text.Mid(2, 3), text.Mid(2), text.Left(10), text.Right(2)}),
              ElementsAre("cde", "cdef", "abcdef", "ef"));
  // Right gives nothing when asked for more than there is, whereas Left(10) above gives the whole
  // text.
  EXPECT_THAT((std::vector{text.Mid(6, 1), text.Mid(-1, 2), text.Mid(2, 0), text.Right(7), text.Right(0)}),
              testing::Each(""));
}

TEST(TString, CopyingAssigningAndAppendingToNothingShareTheBlock) {
  const TString text("abc");
  TString copied = text, assigned("other"), appended;
  assigned = text;
  appended += text;
  // Assigning a string its own text must keep the shared block, or the count below would be 3.
  copied = copied.CStr();
  EXPECT_EQ(Sharers(text), 4);
  EXPECT_EQ(appended.Release(), TString::GetNilString());
  EXPECT_EQ(Sharers(text), 3);
}

TEST(TString, TheSharerThatWouldWrapTheCountGetsItsOwnBlock) {
  const TString text("shared");
  // With the original this makes 65535 sharers, the most that the 16-bit count can hold. One more
  // would wrap it to 0.
  std::vector<TString> copies(65534, text);
  EXPECT_EQ(Sharers(text), 65535);
  TString extra;
  extra = text;
  EXPECT_NE(extra.CStr(), text.CStr());
  EXPECT_EQ(extra, "shared");
  copies.clear();
  EXPECT_EQ(Sharers(text), 1);
}

TEST(TString, AnOversizedOrUnobtainableBlockThrowsAndKeepsTheText) {
  TString text("kept");
  EXPECT_THROW(text.PrepareWrite(false, INT32_MAX - 100), std::length_error);
  EXPECT_THROW(text.PrepareWrite(true, SIZE_MAX), std::length_error);
  // The count asked for decides, although "x" ends much sooner. For wide text the limit is in
  // bytes: 1 << 30 characters take 2^31.
  EXPECT_THROW(text.Assign("x", INT32_MAX), std::length_error);
  EXPECT_THROW(TString("x", SIZE_MAX), std::length_error);
  EXPECT_THROW(TStringW(L"x", 1u << 30), std::length_error);
  EXPECT_EQ(text, "kept");

  size_t size = size_t{1} << 60;
  EXPECT_THROW((void)TStringAllocator::Allocate(size), std::bad_alloc);
  const std::unique_ptr<void, FreePtrDeleter> block(MemoryManager()->AllocPtr(8));
  EXPECT_THROW((void)TStringAllocator::Resize(block.get(), size), std::bad_alloc);
}

TEST(TString, WideStringsConvertAndEditLikeNarrowOnes) {
  TStringW wide("caf\xe9");
  EXPECT_STREQ(wide.CStr(), L"caf\u00e9");
  EXPECT_EQ(BlockSize(wide), 46u);
  wide.Format(L"%s %d ", wide.CStr(), 2);
  wide.TrimRight();
  // The text is "café 2" by now, and the piece from position 4 is " 2". It lies in the block being
  // edited.
  wide.Insert(0, wide.CStr() + 4);
  EXPECT_EQ(BlockSize(wide), 64 + 36u);
  EXPECT_EQ(TString(wide.CStr()), " 2caf\xe9 2");
}

TEST(TString, TokenizeDropsEmptyPiecesAndEarlierTokens) {
  std::vector<TString> tokens{",a;,bc,"};
  // The source is an element of the vector that receives the tokens, so it must outlast the
  // clearing of that vector.
  EXPECT_EQ(Tokenize(tokens[0], ",;", tokens), 2u);
  EXPECT_THAT(tokens, ElementsAre("a", "bc"));
}

struct StringPool : testing::Test {
  StringPool() { TStringAllocator::SetPooling(1); }
  ~StringPool() override { TStringAllocator::SetPooling(0); }

  static void Offer(size_t size) { TStringAllocator::Free(MemoryManager()->AllocPtr(size), size); }

  // Allocate changes size to that of the block it gives. Freeing through the memory manager keeps
  // the block out of the pool, so each call uses up what it was given.
  static size_t SizeGivenFor(size_t size) {
    MemoryManager()->FreePtr(TStringAllocator::Allocate(size));
    return size;
  }
};

TEST_F(StringPool, ABlockIsReusedUnlessItIsFarTooLarge) {
  const struct {
    size_t wanted, largestReused;
  } cases[] = {{60, 499}, {100, 2999}, {4999, 9999}, {5000, 19999}, {12000, 13499}};
  for (const auto& c : cases) {
    TStringAllocator::FlushPool();
    TStringAllocator::SetPooling(1);
    // One block is a byte too small, one just fits the limit and one is a byte over it. The first
    // request takes the middle one, and the second has to get a new block.
    for (const size_t size : {c.wanted - 1, c.largestReused, c.largestReused + 1}) Offer(size);
    EXPECT_EQ(SizeGivenFor(c.wanted), c.largestReused);
    EXPECT_EQ(SizeGivenFor(c.wanted), c.wanted);
  }
  Offer(480);
  EXPECT_EQ(BlockSize(TString("text")), 480u);
}

TEST_F(StringPool, AFullPoolIsThinnedAndAFlushedOneStaysOff) {
  for (size_t number = 1; number <= 501; ++number) Offer(1000 + number);
  // Of the sizes 1001 to 1501, the pool keeps 1002, 1003, 1006, 1007 and so on in pairs up to
  // 1446, which makes 223. A request takes the smallest that fits.
  EXPECT_EQ(TStringAllocator::PooledBlockCount(), 223u);
  for (const size_t survivor : {1002, 1003, 1006, 1007}) EXPECT_EQ(SizeGivenFor(1000), survivor);
  EXPECT_EQ(SizeGivenFor(1444), 1446u);
  EXPECT_EQ(SizeGivenFor(1444), 1444u);

  TStringAllocator::SetPooling(0);
  // Unlike 1, a 2 does not switch pooling on again, so the offered block is not kept.
  TStringAllocator::SetPooling(2);
  Offer(50);
  EXPECT_EQ(TStringAllocator::PooledBlockCount(), 0u);
}

TEST_F(StringPool, EightThreadsCopyAndEditOneSharedString) {
  const TString shared("shared");
  std::vector<std::thread> threads;
  for (char id = '0'; id < '8'; ++id) {
    threads.emplace_back([&shared, id] {
      for (int round = 0; round < 2000; ++round) {
        // At most 1601 strings share the block at once, far below the limit of the count, so the
        // copies stay sharers.
        std::vector<TString> copies(200, shared);
        copies[0] += id;
        ASSERT_EQ(copies[0], std::string("shared") + id);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared, "shared");
  // A lost update of the count in any thread would leave something other than 1 here.
  EXPECT_EQ(Sharers(shared), 1);
}

}  // namespace
}  // namespace Util
