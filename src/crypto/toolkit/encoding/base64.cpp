/*
 * Encodes and decodes Base64 in pieces of any length, carrying an unfinished group from one call
 * to the next. Encoding collects three bytes and writes four characters; decoding maps characters
 * through kValues, collects four digits and writes three bytes. The Add methods handle groups in
 * the middle of the data, and the End methods settle the last one, where padding may occur. Begin
 * clears what an earlier run left behind.
 */
#include "crypto/toolkit/encoding/base64.h"

#include <string_view>

#include "crypto/toolkit/core/algorithm.h"

namespace {

// The padding character sits at index 64, so that kPad works both as an index here and as a value
// in kValues.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr uint32_t kGroupBytes = 3;
constexpr uint32_t kGroupCharacters = 4;

// What a character stands for, beside the digits 0 to 63.
constexpr uint8_t kPad = 64;
constexpr uint8_t kSkipped = 65;
constexpr uint8_t kForeign = 66;

constexpr auto kValues = [] {
  std::array<uint8_t, 256> values{};
  values.fill(kForeign);
  for (const char blank : {'\r', '\n', ' ', '\t'}) values[blank] = kSkipped;
  for (size_t value = 0; value < kAlphabet.size(); ++value) values[kAlphabet[value]] = static_cast<uint8_t>(value);
  return values;
}();

class Base64Codec final : public CkEncodeObject {
 public:
  void Begin() override { bytes_ = {}, digits_ = {}; }

  int EncodeAdd(CkOutput output, CkBytes input) override {
    // Counts the held bytes too: 2 held and 5 new make 7, so two groups are written and one byte
    // stays. The claim comes before a byte is taken in, so a refusal leaves the held group as it
    // was.
    const uint64_t groups = (uint64_t{bytes_.count} + input.length) / kGroupBytes;
    if (!output.Claim(groups * kGroupCharacters)) return CkStatus::kOutputTooSmall;
    for (const uint8_t byte : input) {
      bytes_.items[bytes_.count++] = byte;
      if (bytes_.count < kGroupBytes) continue;
      WriteCharacters(output.data);
      output.data += kGroupCharacters;
    }
    return CkStatus::kOk;
  }

  int EncodeEnd(CkOutput output) override {
    if (!output.Claim(bytes_.count == 0 ? 0 : kGroupCharacters)) return CkStatus::kOutputTooSmall;
    if (bytes_.count != 0) WriteCharacters(output.data);
    return CkStatus::kOk;
  }

  // A whole group waits until another digit follows it, because only the last one may carry padding.
  int DecodeAdd(CkOutput output, CkBytes input) override {
    *output.length = 0;
    for (const uint8_t character : input) {
      const uint8_t value = kValues[character];
      if (value == kSkipped) continue;
      if (value == kForeign) return CkStatus::kBadData;
      if (digits_.count == kGroupCharacters) {
        // Reached when a further digit follows a full group, so that group was not the last and
        // may hold no padding: "TQ==TQ==" fails here.
        if (DigitsBeforePadding() != kGroupCharacters) return CkStatus::kBadData;
        const uint32_t written = *output.length;
        // The claim is for the running total of this call, not just for the three new bytes.
        if (!output.Claim(uint64_t{written} + kGroupBytes)) return CkStatus::kOutputTooSmall;
        WriteBytes(output.data + written, kGroupBytes);
      }
      digits_.items[digits_.count++] = value;
    }
    return CkStatus::kOk;
  }

  int DecodeEnd(CkOutput output) override {
    *output.length = 0;
    if (digits_.count == 0) return CkStatus::kOk;
    if (digits_.count != kGroupCharacters) return CkStatus::kBadLength;
    const uint32_t digits = DigitsBeforePadding();
    // One digit carries 6 bits, too few for a byte. Two digits give one byte, three give two and
    // four give three, hence digits - 1 below.
    if (digits < 2) return CkStatus::kBadData;
    if (!output.Claim(digits - 1)) return CkStatus::kOutputTooSmall;
    WriteBytes(output.data, digits - 1);
    return CkStatus::kOk;
  }

 private:
  template <size_t kSize>
  struct Group {
    std::array<uint8_t, kSize> items{};
    uint32_t count = 0;
  };

  // Has meaning for a full group alone, since an unfilled place holds 0, which is itself a digit.
  uint32_t DigitsBeforePadding() const {
    return static_cast<uint32_t>(std::ranges::find(digits_.items, kPad) - digits_.items.begin());
  }

  // Both empty the group that they write.
  void WriteCharacters(uint8_t* out) {
    // Places not filled are zero, because the group is cleared after each use. The single byte
    // 0x4D gives 19 and 16, then two pads: "TQ==".
    const uint32_t bits = bytes_.items[0] << 16 | bytes_.items[1] << 8 | bytes_.items[2];
    for (uint32_t i = 0; i < kGroupCharacters; ++i)
      out[i] = kAlphabet[i <= bytes_.count ? bits >> (18 - 6 * i) & 63 : kPad];
    bytes_ = {};
  }

  void WriteBytes(uint8_t* out, uint32_t count) {
    uint32_t bits = 0;
    // The mask turns kPad, 64, into 0, so padding adds no bits. "TQ==" gives 0x4D0000, from which
    // a count of 1 takes 0x4D.
    for (const uint8_t digit : digits_.items) bits = bits << 6 | (digit & 63);
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(bits >> (16 - 8 * i));
    digits_ = {};
  }

  // Apart, so that a caller who mixes the two families cannot overfill either.
  Group<kGroupBytes> bytes_;
  Group<kGroupCharacters> digits_;
};

CkOwned<CkMethodObject> MakeCodec(const CkAlgorithmDescriptor&, CkAlgorithm&) { return CkNew<Base64Codec>(); }

constexpr CkAlgorithmClass kClass = {CkBindNoParams, MakeCodec};
constexpr CkAlgorithmDescriptor kDescriptor = {&kClass};

}  // namespace

int CkParamBase64(const void** descriptor) { return CkDescribe(kDescriptor, descriptor); }
