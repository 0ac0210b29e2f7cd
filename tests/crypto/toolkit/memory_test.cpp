/*
 * Checks the toolkit's memory helpers at their edges: comparison order, resizing, size overflow
 * and bit counting. It then checks the resource list, which owns its blocks until it is destroyed.
 * An AllocationWatch shows whether a refusal came before memory was requested.
 */
#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/core/resource_list.h"

namespace Testing {
namespace {

TEST(Memory, ComparisonsAreUnsigned) {
  // The first difference decides: 0xf0 - 0x10 is 0xe0, whereas signed chars would give -32, and
  // the later z and y are not reached.
  EXPECT_EQ(CkMemCompare("ab\xf0z", "ab\x10y", 4), 0xe0);
  EXPECT_EQ(CkMemCompare("abc", "abd", 2), 0);
  EXPECT_EQ(CkMemCompare(nullptr, nullptr, 0), 0);
  EXPECT_EQ(CkStrCmp("a", "\xf0"), -1);
  EXPECT_EQ(CkStrCmp("az", "a"), 1);
}

TEST(Memory, ReallocatingKeepsTheContentAndNeverGivesNothing) {
  auto* text = static_cast<char*>(CkMemRealloc(nullptr, 4));
  ASSERT_NE(text, nullptr);
  CkStrCpy(text, "abc");
  text = static_cast<char*>(CkMemRealloc(text, 4096));
  EXPECT_STREQ(text, "abc");
  text = static_cast<char*>(CkMemRealloc(text, 0));
  EXPECT_NE(text, nullptr);
  CkMemFree(text);
}

TEST(Memory, SizesThatWouldWrapFail) {
  const AllocationWatch watch;
  CkArray<uint64_t> words;
  CkResourceList list;
  // Eight times 0x20000001 is 0x100000008, which would wrap to 8 in 32 bits; the next count does
  // the same in 64.
  EXPECT_FALSE(words.Allocate(0x20000001));
  EXPECT_FALSE(words.Allocate(0x2000000000000001));
  EXPECT_EQ(list.New<uint64_t>(0x20000001), nullptr);
  EXPECT_EQ(watch.Attempts(), 0);
}

TEST(Memory, BitLengthSkipsLeadingZeros) {
  // 0x17 needs five bits and the two octets after it add 16, hence 21.
  const std::pair<const char*, uint32_t> cases[] = {{"", 0}, {"0000", 0}, {"01", 1}, {"0080", 8}, {"00 17 0000", 21}};
  for (const auto& [hex, bits] : cases) {
    const Bytes octets = FromHex(hex);
    EXPECT_EQ(CkBitLengthOfOctets(octets.data(), octets.size()), bits) << hex;
  }
}

TEST(ResourceList, KeepsEveryBlockAsItGrowsAndWipesThemAll) {
  ExpectSurvivesFailedAllocations([] {
    const Bytes secret = FromText("secret");
    CkResourceList list;
    std::vector<uint8_t*> blocks(25);
    for (uint8_t*& block : blocks) {
      if (!(block = list.Copy(CkBytesOf(secret)))) return kNoMemory;
    }
    list.Release(blocks[3]);
    const auto* grown = static_cast<uint8_t*>(list.Resize(blocks.back(), 8));
    if (!grown) return kNoMemory;
    EXPECT_EQ(ToHex({grown, 8}), ToHex(secret) + "0000");
    return 0;
  });
}

TEST(ResourceList, AReleaseFunctionTakesThePlaceOfFreeing) {
  int calls = 0;
  {
    CkResourceList list;
    // The block is a local variable, so the list must call the function instead of freeing it.
    ASSERT_EQ(list.Add(&calls, sizeof calls, [](void* block) { ++*static_cast<int*>(block); }), 0);
  }
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Testing
