/*
 * Checks MD5, SHA-1 and SHA-256 through the toolkit's common digest calls, first against known
 * answers and then by saving and restoring a digest in mid-message. BeginDigest yields an object
 * ready for input, StateAfter turns a partly fed one into bytes, and Continue decodes such bytes
 * into a new object and finishes the message there. The state tests patch those bytes at the
 * offsets in kLayouts, so a change to an encoding must be matched in that table.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/digest/md5.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/digest/sha256.h"
#include "crypto/toolkit/method_lists.h"

namespace Testing {
namespace {

// EXPECT_EQ is used because a fatal ASSERT_EQ needs a function that returns void. After a failure
// the digest is still returned.
CkAlgorithmHolder BeginDigest(CkParamType type) {
  CkAlgorithmHolder digest = MakeAlgorithm(type);
  EXPECT_EQ(CkDigestBegin(digest.Get(), nullptr, kCkDigestMethods, nullptr), 0);
  return digest;
}

// The encoding is copied into Bytes before the digest is destroyed on return, so callers can edit
// the result.
Bytes StateAfter(CkParamType type, const Bytes& data) {
  const CkAlgorithmHolder digest = BeginDigest(type);
  EXPECT_EQ(CkDigestAdd(digest.Get(), data.data(), data.size(), nullptr), 0);
  CkBytes state;
  EXPECT_EQ(CkAlgorithmDescriptorOf(type)->encode(digest.Get(), &state), 0);
  return {state.begin(), state.end()};
}

// The new object is created without a type and is not begun, so decode has to supply both. A
// refusal comes back as its status with empty output, and rest is not fed.
Outcome Continue(CkParamType type, const Bytes& state, const Bytes& rest) {
  CkAlgorithmHolder digest;
  EXPECT_EQ(CkAlgorithmCreate(digest.Put()), 0);
  const CkBytes encoding = CkBytesOf(state);
  const int status = CkAlgorithmDescriptorOf(type)->decode(digest.Get(), nullptr, &encoding, kCkDigestMethods);
  return status == 0 ? Digest(digest.Get(), rest) : Outcome{status, {}};
}

TEST(Digests, GiveThePublishedVectorsHoweverTheyAreFed) {
  // 56 bytes: the padding byte and the 8-byte length bring it to 65, one more than a block, so
  // padding runs into a second block.
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const std::string million(1'000'000, 'a');
  const std::tuple<CkParamType, std::string, const char*> vectors[] = {
      {CkParamMd5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {CkParamMd5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {CkParamMd5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {CkParamSha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {CkParamSha1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {CkParamSha1, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {CkParamSha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {CkParamSha256, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {CkParamSha256, million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [type, message, expected] : vectors) {
    const CkAlgorithmHolder digest = BeginDigest(type);
    // The whole message at once, single bytes, one byte short of a 64-byte block, and two blocks
    // plus three. The same object serves the four rounds with one begin, so ending a digest must
    // leave it ready for the next message.
    for (const size_t piece : {SIZE_MAX, size_t{1}, size_t{63}, size_t{131}}) {
      EXPECT_EQ(ToHex(Digest(digest.Get(), FromText(message), {piece}).output), expected) << piece;
    }
  }
}

// The digest of the digests of the messages 0, 1, ..., n - 1 for every n up to 130, as OpenSSL computes it.
TEST(Digests, PadEveryLength) {
  const std::pair<CkParamType, const char*> cases[] = {
      {CkParamMd5, "948a4ea64101794d6716d23b5585c2f6"},
      {CkParamSha1, "69e8170ae953351d42e29a858ad1f6d32b9fc7d5"},
      {CkParamSha256, "e5bbbecd60c3632a3455f465bfd8b079c30ef608d2bcc34227f4e5573029020e"},
  };
  for (const auto& [type, expected] : cases) {
    const CkAlgorithmHolder digest = BeginDigest(type);
    Bytes digests;
    // The byte pushed is the length before the push, so the message grows as 0, 1, 2 and so on.
    // Lengths 0 to 130 cross the padding limits at 55/56 and 119/120 and the block ends at 64 and
    // 128.
    for (Bytes message; message.size() <= 130; message.push_back(message.size())) {
      std::ranges::copy(Digest(digest.Get(), message).output, std::back_inserter(digests));
    }
    EXPECT_EQ(ToHex(Digest(digest.Get(), digests).output), expected);
  }
}

TEST(Digests, TooLittleRoomLosesNothing) {
  // The room is one byte less than the digest needs. MD5 reports the size it wants, while for the
  // other two length stays 0.
  const std::tuple<CkParamType, uint32_t, uint32_t> cases[] = {
      {CkParamMd5, 15, 16}, {CkParamSha1, 19, 0}, {CkParamSha256, 31, 0}};
  for (const auto& [type, room, reported] : cases) {
    const CkAlgorithmHolder digest = BeginDigest(type);
    const Bytes message = FromText("abc");
    Bytes output(room);
    uint32_t length = 0;
    ASSERT_EQ(CkDigestAdd(digest.Get(), message.data(), message.size(), nullptr), 0);
    EXPECT_EQ(CkDigestEnd(digest.Get(), output.data(), &length, room, nullptr), kOutputTooSmall);
    EXPECT_EQ(length, reported);
    // Ending again with no further input must give the digest of "abc", which works only if the
    // refused call left the state unfinished.
    EXPECT_EQ(Digest(digest.Get(), {}).output, Digest(BeginDigest(type).Get(), message).output);
  }
}

// Offsets count from the start of the encoding.
struct StateLayout {
  CkParamType type;
  const char* tag;
  size_t size;
  size_t buffer;
  // Eight bytes whose stored value decode must ignore.
  size_t compression;
  // A byte in which decode must refuse the value 64.
  size_t checkedCount;
  size_t lengthLow;
  size_t lengthHigh;
  // What one input byte adds to the length counter: 8 where it counts bits, 1 where it counts
  // bytes.
  uint32_t unitsPerByte;
};

// For SHA-1 the checked byte, 31, is the top byte of the high length word at 28, so writing 64
// there turns that word from 0 into 0x40000000.
constexpr StateLayout kLayouts[] = {
    {CkParamMd5, "2a864886f70d0205", 176, 44, 8, 16, 36, 40, 8},
    {CkParamSha1, "2b0e03021a000000", 432, 36, 104, 31, 32, 28, 1},
    {CkParamSha256, "60864801650304020100000000000000", 136, 56, 128, 120, 48, 52, 8},
};

TEST(DigestState, ContinuesElsewhereAndTakesNoCodeAddressFromTheInput) {
  for (const StateLayout& layout : kLayouts) {
    Bytes message(200);
    std::iota(message.begin(), message.end(), 0);
    // Of 70 bytes, 64 fill a block and six wait in the buffer. They are the values 64 to 69, hence
    // 404142434445 below.
    Bytes state = StateAfter(layout.type, {message.begin(), message.begin() + 70});
    ASSERT_EQ(state.size(), layout.size);
    EXPECT_TRUE(ToHex(state).starts_with(layout.tag));
    EXPECT_EQ(ToHex({&state[layout.buffer], 6}), "404142434445");

    // Overwriting the field must not change the result, which shows that decode sets it itself
    // instead of trusting the encoding.
    std::fill_n(&state[layout.compression], 8, 0x41);
    EXPECT_EQ(Continue(layout.type, state, {message.begin() + 70, message.end()}).output,
              Digest(BeginDigest(layout.type).Get(), message).output);
  }
}

TEST(DigestState, RefusesWhatWasNotEncoded) {
  for (const StateLayout& layout : kLayouts) {
    // Five copies of a good state, each spoiled in one way: empty, a byte short, a byte long, a
    // changed tag, and a count out of range. Byte 7 lies within the tag in all three layouts.
    std::vector<Bytes> broken(5, StateAfter(layout.type, FromText("abc")));
    broken[0].clear();
    broken[1].pop_back();
    broken[2].push_back(0);
    broken[3][7] ^= 1;
    broken[4][layout.checkedCount] = 64;
    for (const Bytes& state : broken)
      EXPECT_EQ(Continue(layout.type, state, Bytes(100)).status, kOutOfRange) << ToHex(state);
  }
}

TEST(DigestState, TheLengthCarriesIntoItsHighWord) {
  for (const StateLayout& layout : kLayouts) {
    Bytes state = StateAfter(layout.type, {});
    // Unsigned wraparound puts the counter one block below 2^32: 0xFFFFFE00 when counting bits,
    // 0xFFFFFFC0 when counting bytes. A whole block keeps the length in step with the empty
    // buffer. Adding 65 bytes then carries once and leaves one byte's worth, 8 or 1, in the low
    // word.
    CkStoreLittle32(&state[layout.lengthLow], 0 - 64 * layout.unitsPerByte);
    const CkAlgorithmDescriptor& descriptor = *CkAlgorithmDescriptorOf(layout.type);
    CkAlgorithmHolder digest;
    CkBytes encoding = CkBytesOf(state);
    ASSERT_EQ(CkAlgorithmCreate(digest.Put()), 0);
    ASSERT_EQ(descriptor.decode(digest.Get(), nullptr, &encoding, kCkDigestMethods), 0);
    // The temporary vector lives until the end of the full expression, so its pointer is valid
    // throughout the call.
    ASSERT_EQ(CkDigestAdd(digest.Get(), Bytes(65).data(), 65, nullptr), 0);
    ASSERT_EQ(descriptor.encode(digest.Get(), &encoding), 0);
    EXPECT_EQ(CkLoadLittle32(encoding.data + layout.lengthLow), layout.unitsPerByte);
    EXPECT_EQ(CkLoadLittle32(encoding.data + layout.lengthHigh), 1u);
  }
}

TEST(DigestState, SurvivesFailedAllocations) {
  const Bytes state = StateAfter(CkParamSha256, FromText("abc"));
  // The state is made beforehand, outside the lambda, so its own expectations are not run under
  // failing allocations. Inside, statuses are returned instead of asserted because failures are
  // expected there.
  ExpectSurvivesFailedAllocations([&] {
    const CkAlgorithmDescriptor& descriptor = *CkAlgorithmDescriptorOf(CkParamSha256);
    CkAlgorithmHolder digest;
    CkBytes encoding = CkBytesOf(state);
    if (int status = CkAlgorithmCreate(digest.Put())) return status;
    if (int status = descriptor.decode(digest.Get(), nullptr, &encoding, kCkDigestMethods)) return status;
    return descriptor.encode(digest.Get(), &encoding);
  });
}

}  // namespace
}  // namespace Testing
