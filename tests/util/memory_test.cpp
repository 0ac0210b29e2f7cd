#include <cstring>
#include <functional>

#include <gmock/gmock.h>

#include "platform/module.h"
#include "platform/registry.h"
#include "support/process.h"
#include "util/memory_diagnostics.h"
#include "util/memory_manager_win32.h"
#include "util/support/events.h"

namespace Util {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Manager = IMemoryManager;

struct Family {
  std::string name;
  uint32_t zeroFlag;
  void* (Manager::*allocate)(size_t);
  void* (Manager::*allocateClear)(size_t);
  bool (Manager::*resize)(void**, size_t);
  bool (Manager::*resizeClear)(void**, size_t);
  void (Manager::*fill)(void*, uint8_t, size_t);
  void (Manager::*free)(void*);
  std::function<void*(Manager&, void*, size_t)> clone;
  std::function<size_t(Manager&, void*)> size;
  std::function<bool(Manager&, void*, size_t)> validate;
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

const Family kFamilies[] = {
    {"standard", 0x1, &Manager::AllocPtr, &Manager::AllocPtrClear, &Manager::ReAllocPtr, &Manager::ReAllocPtrClear,
     &Manager::FillPtr, &Manager::FreePtr, &Manager::ClonePtr, &Manager::GetPtrSize, &Manager::ValidatePtr},
    {"global", 0x2, &Manager::AllocHandle, &Manager::AllocHandleClear, &Manager::ReAllocHandle,
     &Manager::ReAllocHandleClear, &Manager::FillHandle, &Manager::FreeHandle, &Manager::CloneHandle,
     &Manager::GetHandleSize, &Manager::ValidateHandle},
    {"forever", 0x4, &Manager::AllocPermanentBlock, &Manager::AllocPermanentBlockClear, &Manager::ReAllocPermanentBlock,
     &Manager::ReAllocPermanentBlockClear, &Manager::FillPermanentBlock, &Manager::FreePermanentBlock,
     &Manager::ClonePermanentBlock, &Manager::GetPermanentBlockSize, &Manager::ValidatePermanentBlock},
};

struct MemoryFamily : testing::TestWithParam<Family> {
  std::string BytesOf(void* block) {
    const bool movable = family.name == "global";
    std::string bytes(static_cast<char*>(movable ? memory.LockHandle(block) : block), family.size(memory, block));
    if (movable) memory.UnlockHandle(block);
    return bytes;
  }

  void* Filled(uint8_t value, size_t size) {
    void* block = (memory.*family.allocate)(size);
    (memory.*family.fill)(block, value, size);
    return block;
  }

  const Family& family = GetParam();
  MemoryManagerWin32 memory;
  Testing::EventRecorder events;
};

INSTANTIATE_TEST_SUITE_P(, MemoryFamily, testing::ValuesIn(kFamilies));

TEST_P(MemoryFamily, NewBytesAreZeroedOnRequestOrByFlagAndOldOnesKept) {
  memory.SetFlags(CheckHeaps);
  void* block = Filled('x', 20);
  ASSERT_TRUE((memory.*family.resizeClear)(&block, 10));
  ASSERT_TRUE((memory.*family.resizeClear)(&block, 15));
  EXPECT_EQ(BytesOf(block), std::string(10, 'x') + std::string(5, '\0'));
  memory.SetFlag(family.zeroFlag);
  ASSERT_TRUE((memory.*family.resize)(&block, 20));
  void* clone = family.clone(memory, block, 20);
  EXPECT_EQ(BytesOf(clone), std::string(10, 'x') + std::string(10, '\0'));
  EXPECT_EQ(memory.ClearFlag(family.zeroFlag), CheckHeaps | family.zeroFlag);

  (memory.*family.free)(clone);
  (memory.*family.free)(block);
  block = (memory.*family.allocateClear)(20);
  EXPECT_EQ(BytesOf(block), std::string(20, '\0'));
  (memory.*family.free)(block);
  EXPECT_THAT(events.Take(), IsEmpty());
}

TEST_P(MemoryFamily, AFailedAllocationIsPublishedAndKeepsTheBlock) {
  constexpr size_t kTooMuch = size_t{1} << 60;
  EXPECT_EQ((memory.*family.allocate)(kTooMuch), nullptr);
  EXPECT_THAT(events.TakeLines(), ElementsAre("MESSAGE LVL_ERROR Failure allocating " + family.name +
                                              " block of 1152921504606846976 bytes"));
  void* block = Filled('x', 4);
  EXPECT_FALSE((memory.*family.resize)(&block, kTooMuch));
  EXPECT_FALSE((memory.*family.resizeClear)(&block, kTooMuch));
  EXPECT_EQ(BytesOf(block), "xxxx");
  EXPECT_THAT(events.TakeMessages(), testing::Contains(StartsWith("Failure resizing " + family.name)).Times(2));
  (memory.*family.free)(block);
}

TEST_P(MemoryFamily, ValidationFindsTheFillOfReleasedMemoryOnlyWhenAsked) {
  void* released = Filled(0xDD, 10);
  void* used = Filled(0xDD, 10);
  (memory.*family.fill)(used, 1, 2);
  EXPECT_TRUE(family.validate(memory, released, 10));
  memory.SetFlags(ValidateContents | ValidateSize);
  EXPECT_TRUE(family.validate(memory, used, 0));
  EXPECT_THAT(events.Take(), IsEmpty());
  EXPECT_FALSE(family.validate(memory, released, 0));
  EXPECT_THAT(events.TakeMessages(), ElementsAre(StartsWith("Failure validating " + family.name + " block at 0x")));
  // A handle is no entry of the heap, so nothing is there to compare its size with.
  EXPECT_EQ(family.validate(memory, used, 11), family.name == "global");
  EXPECT_FALSE(family.validate(memory, nullptr, 0));
  (memory.*family.free)(released);
  (memory.*family.free)(used);
}

TEST(Memory, NullGivesTheNeutralResultAndNamesTheFailedCheck) {
  MemoryManagerWin32 m;
  Testing::EventRecorder events;
  void* null = nullptr;
  char byte = 0;
  const std::pair<std::string, std::function<bool()>> cases[] = {
      {"pptr != NULL", [&] { return m.ReAllocPtr(nullptr, 1); }},
      {"*pptr != NULL", [&] { return m.ReAllocPermanentBlock(&null, 1); }},
      {"phandle != NULL", [&] { return m.ReAllocHandle(nullptr, 1); }},
      {"*phandle != NULL", [&] { return m.ReAllocHandle(&null, 1); }},
      {"ptr != NULL", [&] { return m.GetPtrSize(null); }},
      {"ptr != NULL", [&] { return m.FreePtr(null), m.FreePermanentBlock(null), false; }},
      {"ptr != NULL", [&] { return m.FillPtr(null, 0, 1), false; }},
      {"dst != NULL", [&] { return m.CopyPtr(null, null, 1), false; }},
      {"src != NULL", [&] { return m.CopyPermanentBlock(&byte, null, 1), false; }},
      {"src != NULL", [&] { return m.CopyHandle(null, null, 1), false; }},
      {"src != NULL", [&] { return m.ClonePtr(null, 1); }},
      {"handle != NULL", [&] { return m.CloneHandle(null, 1); }},
      {"handle != NULL", [&] { return m.FreeHandle(null), false; }},
      {"handle!=NULL", [&] { return m.LockHandle(null); }},
  };
  for (const auto& [check, call] : cases) {
    EXPECT_FALSE(call());
    EXPECT_THAT(events.TakeMessages(), ElementsAre("(" + check + ") is false"));
  }
}

TEST(Memory, EmptyBlocksAndOverlappingCopiesAreNoErrors) {
  MemoryManagerWin32 memory;
  Testing::EventRecorder events;
  void* block = memory.ClonePtr("aabc", 5);
  memory.CopyPtr(block, static_cast<char*>(block) + 1, 4);
  EXPECT_STREQ(static_cast<char*>(block), "abc");
  EXPECT_TRUE(memory.ReAllocPtr(&block, 0));
  EXPECT_EQ(memory.GetPtrSize(block), 0u);
  memory.FreePtr(block);

  const HGLOBAL empty = memory.AllocHandle(0);
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(memory.GetHandleSize(empty), 0u);
  memory.FreeHandle(empty);
  EXPECT_THAT(events.Take(), IsEmpty());
}

TEST(Memory, BytesInTheLowestAddressesAreInvalidWithoutBeingRead) {
  MemoryManagerWin32 memory;
  memory.SetFlags(ValidateContents | ValidateSize);
  const auto* low = reinterpret_cast<const void*>(0xFFFF);
  EXPECT_FALSE(memory.ValidatePtr(low, 8) || memory.ValidatePermanentBlock(low, 8));
  const auto* high = reinterpret_cast<const void*>(0x10000);
  EXPECT_TRUE(memory.IsPlausiblePointer(low, 0) && memory.IsPlausiblePointer(nullptr, 0) &&
              memory.IsPlausiblePointer(high, 8));
  EXPECT_FALSE(memory.IsPlausiblePointer(low, 1));
}

// The contents of a global block are looked into only from two bytes on, and then its first two.
TEST(Memory, AGlobalBlockOfOneByteIsValidWhateverItHolds) {
  MemoryManagerWin32 memory;
  memory.SetFlags(ValidateContents);
  const HGLOBAL tiny = memory.AllocHandle(1);
  memory.FillHandle(tiny, 0xDD, 1);
  const HGLOBAL pair = memory.AllocHandle(2);
  memory.FillHandle(pair, 0xDD, 1);
  EXPECT_TRUE(memory.ValidateHandle(tiny, 0));
  EXPECT_FALSE(memory.ValidateHandle(pair, 0));
  memory.FreeHandle(tiny);
  memory.FreeHandle(pair);
}

// The header in front of a block of the process heap is spoilt for as long as the check runs.
TEST(Memory, ASpoiltProcessHeapFailsBothItsChecksAndIsPublished) {
  CONTINUE_IN_FRESH_PROCESS();
  MemoryManagerWin32 memory;
  Testing::EventRecorder events;
  memory.SetFlags(CheckHeaps);
  auto* block = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, 64));
  uint8_t header[8];
  std::memcpy(header, block - sizeof header, sizeof header);
  std::memset(block - sizeof header, 0x5A, sizeof header);
  const bool permanent = memory.CheckPermanentHeap(), global = memory.CheckGlobalHeap();
  std::memcpy(block - sizeof header, header, sizeof header);
  HeapFree(GetProcessHeap(), 0, block);
  EXPECT_FALSE(permanent || global);
  EXPECT_THAT(events.TakeLines(), ElementsAre("MESSAGE LVL_ERROR 'Permanent' heap validation failure",
                                              "MESSAGE LVL_ERROR 'Global' heap validation failure"));
}

TEST(Memory, TheHeapSearchFindsABlockAndItsSize) {
  void* block = MemoryManager()->AllocPermanentBlock(123);
  const HeapSearch found = FindHeapEntry(block);
  EXPECT_EQ(found.outcome, HeapSearch::Found);
  EXPECT_EQ(found.size, 123u);
  EXPECT_EQ(FindHeapEntry(&block).outcome, HeapSearch::NotFound);
  MemoryManager()->FreePermanentBlock(block);
}

TEST(Memory, ACompatibilityLayerForThisProgramIsNoticed) {
  const std::wstring layers = LR"(Software\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers)";
  ASSERT_EQ(Platform::WriteRegistryText(HKEY_CURRENT_USER, layers, L"C:\\other.exe", L"WINXPSP3"), ERROR_SUCCESS);
  EXPECT_FALSE(MemoryManagerWin32().InCompatibilityMode());
  ASSERT_EQ(Platform::WriteRegistryText(HKEY_CURRENT_USER, layers, Platform::ModulePath(nullptr).c_str(), L"WINXPSP3"),
            ERROR_SUCCESS);
  EXPECT_TRUE(MemoryManagerWin32().InCompatibilityMode());
  RegDeleteKeyW(HKEY_CURRENT_USER, layers.c_str());
}

}  // namespace
}  // namespace Util
