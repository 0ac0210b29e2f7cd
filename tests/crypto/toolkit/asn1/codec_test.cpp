#include <gmock/gmock.h>

#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/asn1/codecs.h"
#include "crypto/toolkit/asn1/encoder.h"
#include "support/text.h"

namespace {

using namespace CkAsn1;
using namespace Testing;

using Entries = std::vector<CkAsn1Entry>;

int DecodeBytes(const Entries& structure, const Bytes& input, std::vector<void*> fields) {
  fields.insert(fields.begin(), nullptr);
  return CkAsn1Decode(structure, CkBytesOf(input), nullptr, fields);
}

// The encoding in hexadecimal, or the status after a '!'.
std::string Encoded(const Entries& structure, std::vector<const void*> fields) {
  fields.insert(fields.begin(), nullptr);
  CkBuffer output;
  const int status = CkAsn1Encode(structure, fields, output);
  return status ? "!" + std::to_string(status) : ToHex(CkBytesOf(output));
}

template <class Field>
std::string Encoded(uint32_t tag, const CkAsn1Codec& codec, const Field& field) {
  return Encoded({{tag, 1, &codec}}, {&field});
}

TEST(Asn1Header, ReadsEveryLengthFormAndTellsWhatIsMissing) {
  const struct {
    const char* input;
    int status;
    uint64_t total;
  } kCases[] = {
      {"", 2048, 0},
      {"04", 2048, 0},
      {"1f 81 82", 2048, 0},
      {"04 82 01", 2048, 0},
      {"04 83 0102", 2048, 0x102},  // length octets cut short: the length that those present begin
      {"04 80", 2049, 0},
      {"30 85 0000000001 00", 2049, 0},
      {"04 01 41 ff", 0, 3},
      {"30 80", 0, 2},
      {"30 84 00000001 00", 0, 7},
      {"1f 81 02 01 41", 0, 5},
      {"04 82 0100 41", 2048, 260},
      {"04 84 ffffffff 41", 2048, 0x100000005},  // would be 5 in 32 bits
  };
  for (const auto& test : kCases) {
    CkAsn1Header header;
    EXPECT_EQ(CkAsn1ReadHeader(CkBytesOf(FromHex(test.input)), header), test.status) << test.input;
    if (test.total) {
      EXPECT_EQ(header.Total(), test.total) << test.input;
    }
  }
}

TEST(Asn1Header, WritesMinimalLengthsWithinTheCapacity) {
  const std::pair<uint32_t, const char*> kCases[] = {
      {127, "047f"}, {128, "048180"}, {256, "04820100"}, {0x10000, "0483010000"}, {0x1000000, "048401000000"}};
  uint8_t output[8];
  uint32_t size = 0;
  for (const auto& [length, expected] : kCases) {
    ASSERT_EQ(CkAsn1WriteHeader(output, &size, sizeof output, kOctetString, {}, {nullptr, length}), 0);
    EXPECT_EQ(ToHex({output, size}), expected);
  }
  const uint8_t number[] = {0x81, 0x02};
  ASSERT_EQ(CkAsn1WriteHeader(output, &size, 6, 0x9F, CkBytesOf(number), CkBytesOf(number)), 0);
  EXPECT_EQ(ToHex({output, size}), "9f8102028102");
  EXPECT_EQ(CkAsn1WriteHeader(output, &size, 5, 0x9F, CkBytesOf(number), CkBytesOf(number)), 2050);
  EXPECT_EQ(CkAsn1WriteHeader(output, &size, 8, 0x9F, {}, {}), 2052);
}

const Entries kRecord = {{kSequence},
                         {kInteger, 1, &kCkAsn1Uint32},
                         {Context(0) | kOptional},
                         {kInteger, 2, &kCkAsn1Uint32},
                         {kOctetString | kOptional, 3, &kCkAsn1Octets},
                         {kEnd}};

TEST(Asn1Decode, FollowsTheTemplate) {
  const struct {
    const char* input;
    int status;
    uint32_t tagged = 0;
  } kCases[] = {
      {"30 03 020107", 0},
      {"30 0b 020107 a003020109 040141 ffff", 0, 9},
      {"30 80 020107 a080020109 0000 0000", 0, 9},
      {"30 00", 2053},
      {"30 05 020107 a000", 2053},
      {"30 04 020107 05", 2054},
      {"30 0a 020107 a005020109 0500", 2054, 9},
      {"31 03 020107", 2055},
      {"30 03 040107", 2055},
      {"30 03 020207 ff", 2048},  // the component may not reach beyond its group
      {"30 80 020107", 2048},
      {"30 80 020107 00", 2048},
      {"30 03 020187", 2049},
  };
  for (const auto& test : kCases) {
    uint32_t first = 0;
    uint32_t tagged = 0;
    EXPECT_EQ(DecodeBytes(kRecord, FromHex(test.input), {&first, &tagged}), test.status) << test.input;
    EXPECT_EQ(tagged, test.tagged) << test.input;
    EXPECT_TRUE(test.status != 0 || first == 7) << test.input;
  }
}

TEST(Asn1Decode, PassesOverWhatNobodyAskedFor) {
  uint32_t consumed = 0;
  EXPECT_EQ(CkAsn1Decode(kRecord, CkBytesOf(FromHex("30 80 0500 0000 ff")), &consumed, {}), 0);
  EXPECT_EQ(consumed, 6u);

  CkBytes octets;
  const Bytes input = FromHex("30 03 040141");
  EXPECT_EQ(DecodeBytes(kRecord, input, {kCkAsn1Skip, nullptr, &octets}), 0);
  EXPECT_EQ(octets.data, &input[4]);
  constexpr CkAsn1Codec kWithoutDecoder;
  EXPECT_EQ(DecodeBytes({{kSequence}, {kOctetString, 1, &kWithoutDecoder}, {kEnd}}, input, {&octets}), 0);
  EXPECT_EQ(octets.data, &input[2]);

  // Unlike a group, an EXPLICIT wrapper is looked into even when its value is not wanted.
  uint32_t first = 0;
  EXPECT_EQ(DecodeBytes(kRecord, FromHex("30 08 020107 a003020109"), {&first}), 0);
  EXPECT_EQ(DecodeBytes(kRecord, FromHex("30 08 020107 a003040109"), {&first}), 2055);
  EXPECT_EQ(DecodeBytes({{kOctetString | kChunked, 1, &kCkAsn1Octets}}, FromHex("040141"), {&octets}), 2056);
}

TEST(Asn1Decode, StopsAtSixtyFourLevels) {
  for (const auto& [levels, status] : {std::pair{64, 0}, {65, 2049}, {100000, 2049}}) {
    const Bytes nested = FromHex(Repeated("3080", levels) + Repeated("0000", levels));
    CkBytes whole;
    EXPECT_EQ(DecodeBytes({{kAny, 1}}, nested, {&whole}), status) << levels;
    EXPECT_EQ(DecodeBytes({{kSequence}, {kAny, 1}, {kEnd}}, nested, {&whole}), status) << levels;
  }
}

// Each item is one octet of the field's text.
constexpr CkAsn1Codec kItems = {[](const CkAsn1Element& element, void* field) {
                                  static_cast<std::string*>(field)->at(element.repetition) = element.content.data[0];
                                  return 0;
                                },
                                [](CkAsn1Encoder& encoder, uint32_t identifier, const void* field) {
                                  for (const uint8_t item : *static_cast<const std::string*>(field)) {
                                    if (int status = encoder.Push(identifier, {{&item, 1}})) return status;
                                  }
                                  return 0;
                                }};

TEST(Asn1Repetition, CountsItsItemsAndIsSortedOnlyInASet) {
  const CkAsn1Entry item = {kOctetString, 1, &kItems};
  std::string text = "..";
  EXPECT_EQ(DecodeBytes({{kSet | kOf}, item}, FromHex("31 06 040142 040141"), {&text}), 0);
  EXPECT_EQ(text, "BA");
  EXPECT_EQ(DecodeBytes({{kSet | kOf}, item}, FromHex("31 05 040142 0500"), {&text}), 2055);

  EXPECT_EQ(Encoded({{kSet | kOf}, item}, {&text}), "3106040141040142");
  EXPECT_EQ(Encoded({{Context(1) | kGroup | kSorted}, item, {kEnd}}, {&text}), "a106040141040142");
  EXPECT_EQ(Encoded({{kSequence | kOf}, item}, {&text}), "3006040142040141");
  EXPECT_EQ(Encoded({{kSequence | kIndefinite}, item, {kEnd | kLast}, item}, {&text}), "30800401420401410000");
}

TEST(Asn1Encode, LeavesOutWhatIsOptionalAndRefusesWhatCannotBeWritten) {
  const uint32_t seven = 7;
  const Bytes filler(200, 0x41);
  const CkBytes octets = CkBytesOf(filler);
  const CkBytes huge = {filler.data(), 0xFFFFFFF9};  // never read: its element just misses the limit after the integer
  EXPECT_EQ(Encoded(kRecord, {&seven}), "3003020107");
  EXPECT_EQ(Encoded(kRecord, {&seven, &seven, &octets}), "3081d3020107a0030201070481c8" + Repeated("41", 200));
  EXPECT_EQ(Encoded(kRecord, {nullptr, &seven}), "!2057");
  EXPECT_EQ(Encoded(kRecord, {&seven, nullptr, &huge}), "!2050");
}

// Decodes the element and writes it back; a failure of either shows as its status.
template <class Field>
std::string Rewritten(const CkAsn1Codec& codec, const Bytes& input, uint32_t tag = 0) {
  Field field{};
  if (int status = DecodeBytes({{kAny, 1, &codec}}, input, {&field})) return "!" + std::to_string(status);
  return Encoded(tag ? tag : input[0], codec, field);
}

TEST(Asn1Codecs, WriteDerForWhatTheyAccept) {
  const struct {
    std::string (*rewrite)(const CkAsn1Codec&, const Bytes&, uint32_t);
    const CkAsn1Codec& codec;
    std::vector<std::pair<const char*, const char*>> cases;
  } kTable[] = {
      {Rewritten<CkBytes>,
       kCkAsn1Unsigned,
       {{"0203 000080", "02020080"},
        {"0202 007f", "02017f"},
        {"0202 0000", "020100"},
        {"0201 80", "!2049"},
        {"0200", "!2049"}}},
      {Rewritten<CkBytes>, kCkAsn1Signed, {{"0203 ffff80", "020180"}, {"0202 ff7f", "0202ff7f"}, {"0200", "!2049"}}},
      {Rewritten<uint16_t>, kCkAsn1Uint16, {{"0204 0000ffff", "020300ffff"}, {"0203 010000", "!2049"}}},
      {Rewritten<uint32_t>, kCkAsn1Uint32, {{"0205 00ffffffff", "020500ffffffff"}, {"0205 0100000000", "!2049"}}},
      {Rewritten<int32_t>,
       kCkAsn1Int32,
       {{"0205 ff80000000", "020480000000"},
        {"0201 fe", "0201fe"},
        {"0202 0080", "02020080"},
        {"0205 0080000000", "!2049"}}},
      {Rewritten<uint32_t>, kCkAsn1Boolean32, {{"0101 05", "0101ff"}, {"0101 00", "010100"}, {"0102 0000", "!2049"}}},
      {Rewritten<uint8_t>, kCkAsn1Boolean8, {{"0101 05", "010105"}, {"0101 00", ""}}},
      {Rewritten<CkAsn1Bits>,
       kCkAsn1BitString,
       {{"0303 0400ff", "03030400f0"},
        {"0301 00", "030100"},
        {"0301 01", "!2049"},
        {"0302 0800", "!2049"},
        {"0300", "!2049"}}},
      {Rewritten<CkAsn1Bits>, kCkAsn1NamedBits, {{"0303 04a00f", "030205a0"}, {"0303 000000", "030100"}}},
      {Rewritten<CkAsn1DirectoryString>,
       kCkAsn1DirectoryStringChoice,
       {{"1e04 00410042", "1e0400410042"}, {"1301 41", "130141"}, {"1c02 0041", "!2184"}, {"0c01 41", "!2184"}}},
      {Rewritten<CkBytes>, kCkAsn1RawEncoding, {{"3080 0500 0000", "308005000000"}}},
      {Rewritten<CkBuffer>, kCkAsn1NestedSequence, {{"a180 0500 0000", "a1020500"}}},
  };
  for (const auto& row : kTable) {
    for (const auto& [input, expected] : row.cases)
      EXPECT_EQ(row.rewrite(row.codec, FromHex(input), 0), expected) << input;
  }
}

template <class Field>
Field Decoded(const CkAsn1Codec& codec, const char* input, Field field = {}, int status = 0) {
  EXPECT_EQ(DecodeBytes({{kAny, 1, &codec}}, FromHex(input), {&field}), status) << input;
  return field;
}

TEST(Asn1Codecs, FillTheirFields) {
  EXPECT_EQ(Decoded<int32_t>(kCkAsn1Int32, "0202 ff7f"), -129);
  EXPECT_EQ(Decoded<uint32_t>(kCkAsn1Presence, "0500"), 1u);
  EXPECT_THAT(Decoded<CkAsn1Flagged<uint16_t>>(kCkAsn1FlaggedUint16, "0202 0102"), testing::FieldsAre(1u, 258));
  EXPECT_EQ(Decoded<CkAsn1Bits>(kCkAsn1BitString, "0303 0400ff").bitLength, 12u);
  EXPECT_EQ(Decoded(kCkAsn1NamedBitsWord, "0302 05a7", CkAsn1BitWord{9}).value, 0b101000000u);
  EXPECT_EQ(Decoded(kCkAsn1NamedBitsWord, "0301 00", CkAsn1BitWord{32, 1}).value, 0u);
  Decoded(kCkAsn1NamedBitsWord, "0302 05a0", CkAsn1BitWord{2}, 2049);

  Bytes room(3, 0xEE);
  Decoded(kCkAsn1UnsignedFixed, "0203 008001", CkAsn1FixedUnsigned(room));
  EXPECT_EQ(ToHex(room), "008001");
  Decoded(kCkAsn1UnsignedFixed, "0204 01000000", CkAsn1FixedUnsigned(room), 2049);

  EXPECT_TRUE(CkAsn1IsPrintable("Az09 '()+,-./:=?"));
  EXPECT_FALSE(CkAsn1IsPrintable("a*"));
}

Bytes TimeElement(uint8_t identifier, const std::string& text) {
  return FromText(std::string{static_cast<char>(identifier), static_cast<char>(text.size())} + text);
}

TEST(Asn1Time, UtcTimeCoversACenturyFrom1970) {
  // The seconds are those of `date -u +%s`.
  const std::pair<const char*, uint32_t> kExact[] = {
      {"700101000000Z", 0}, {"000229123456Z", 951827696}, {"691231235959Z", 3155759999}};
  for (const auto& [text, expected] : kExact) {
    const std::string element = ToHex(TimeElement(kUtcTime, text));
    EXPECT_EQ(Decoded<uint32_t>(kCkAsn1UtcTime, element.c_str()), expected);
    EXPECT_EQ(Encoded(kUtcTime, kCkAsn1UtcTime, expected), element);
  }
  EXPECT_EQ(Encoded(kUtcTime, kCkAsn1UtcTime, 3155760000u), "!2052");
  EXPECT_EQ(Rewritten<uint32_t>(kCkAsn1UtcTime, TimeElement(kUtcTime, "0001010030+0130")),
            ToHex(TimeElement(kUtcTime, "991231230000Z")));

  for (const char* text :
       {"010229000000Z", "701301000000Z", "700100000000Z", "700101240000Z", "700101000060Z", "70010100000Z",
        "700101000000", "700101000000Z0", "7001010000+2400", "70010100a000Z", "6912312359-0001", "7001010000+0001"}) {
    EXPECT_EQ(Rewritten<uint32_t>(kCkAsn1UtcTime, TimeElement(kUtcTime, text)), "!2049") << text;
  }
}

TEST(Asn1Time, GeneralizedTimeIsFoldedIntoUtc) {
  const auto rewritten = [](const char* text) {
    return Rewritten<CkAsn1Time>(kCkAsn1GeneralizedTime, TimeElement(kGeneralizedTime, text));
  };
  const std::pair<const char*, const char*> kCases[] = {
      {"2024022912", "20240229120000Z"},          {"2024022912,51", "20240229123036Z"},
      {"202402291230.505Z", "20240229123030.3Z"}, {"99991231235959.000120", "99991231235959.00012Z"},
      {"20240301001500+0030", "20240229234500Z"}, {"20231231233000-0100", "20240101003000Z"},
  };
  for (const auto& [text, expected] : kCases)
    EXPECT_EQ(rewritten(text), ToHex(TimeElement(kGeneralizedTime, expected))) << text;
  for (const char* text : {"20230229120000Z", "20240229", "2024022912.", "2024022912.1234567", "2024022912Z0",
                           "2024022912+01", "202402291260", "0000010100+0100"}) {
    EXPECT_EQ(rewritten(text), "!2052") << text;
  }
  EXPECT_EQ(Encoded(kGeneralizedTime, kCkAsn1GeneralizedTime, CkAsn1Time{2024, 1, 1, 0, 0, 0, 0, 60}),
            ToHex(TimeElement(kGeneralizedTime, "20231231230000Z")));
  EXPECT_EQ(Encoded(kGeneralizedTime, kCkAsn1GeneralizedTime, CkAsn1Time{9999, 12, 31, 23, 0, 0, 0, -60}), "!2052");
}

}  // namespace
