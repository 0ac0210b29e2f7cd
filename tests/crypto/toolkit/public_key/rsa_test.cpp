// The keys and the blocks come from the openssl command; see blocks/make-blocks.
#include <iterator>

#include <gmock/gmock.h>

#include "crypto/support/allocation_watch.h"
#include "crypto/support/statuses.h"
#include "crypto/support/toolkit_helpers.h"
#include "crypto/toolkit/core/key.h"
#include "crypto/toolkit/digest/sha1.h"
#include "crypto/toolkit/method_lists.h"
#include "crypto/toolkit/rsa/blinding.h"
#include "crypto/toolkit/rsa/padding.h"
#include "crypto/toolkit/rsa/raw.h"
#include "crypto/toolkit/rsa/schemes.h"

namespace Testing {
namespace {

const Bytes kMessage = FromText("attack at dawn");
constexpr uint8_t kLabel[] = {'l', 'a', 'b', 'e', 'l'};
// The four empty members leave each choice at its default, so this differs from no parameters in
// the label alone. The label is a view of kLabel, which needs static storage for this constant to
// be constexpr.
constexpr CkRsaOaepParams kLabelled = {{}, {}, {}, {}, CkBytesOf(kLabel)};

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Block(const std::string& name) { return FromFile(FW_TEST_SOURCE_DIR "/blocks/" + name); }
Bytes KeyEncoding(const std::string& name) {
  return FromFile(FW_TEST_SOURCE_DIR "/../asn1/keys/" + name + ".private.der");
}

CkKeyHolder LoadKey(const std::string& name) {
  const Bytes encoding = KeyEncoding(name);
  const CkBytes value = CkBytesOf(encoding);
  return MakeKey(CkKeyRsaPrivateBer, &value);
}

// A generator that gives these octets, over and over.
CkAlgorithmHolder Replay(const Bytes& octets) {
  // The method table holds plain function pointers, which cannot carry state, so the script and
  // the position are static. A further call to Replay therefore restarts the octets of generators
  // made before it too.
  static Bytes script;
  static size_t next;
  static const CkRandomMethodTable table = {
      {CkContextSizeOf<char>, [](void*, const CkMethodSetup&) { return 0; }, nullptr},
      nullptr,
      [](void*, uint8_t* output, uint32_t length) {
        // The position wraps at the end of the script: {7} gives 7 for ever. An empty script would
        // divide by zero.
        std::generate_n(output, length, [] { return script[next++ % script.size()]; });
        return 0;
      }};
  static const CkAlgorithmClass operations = {CkBindNoParams, CkMakeMethodObject<CkRandomObject>};
  static const CkAlgorithmDescriptor type = {&operations};
  static const CkMethodRecord record = {.algorithm = &type, .table = &table};
  // The list ends with a null pointer and lives only for this call, while the record it names is
  // static and outlives the generator.
  const CkMethodRecord* methods[] = {&record, nullptr};
  script = octets;
  next = 0;
  CkAlgorithmHolder random = MakeAlgorithm([](const void** descriptor) { return CkDescribe(type, descriptor); });
  EXPECT_EQ(CkRandomBegin(random.Get(), methods, nullptr), 0);
  return random;
}

class Rsa : public testing::Test {
 protected:
  // A refusal at Begin counts as a test failure here. Tests that look for one go through Seal,
  // which returns that status instead.
  CkAlgorithmHolder Decrypter(CkParamType type, const void* params = nullptr) {
    CkAlgorithmHolder algorithm = MakeAlgorithm(type, params);
    EXPECT_EQ(CkDecryptBegin(algorithm.Get(), key_.Get(), kCkDecryptMethods, nullptr), 0);
    return algorithm;
  }

  Outcome Open(CkParamType type, const Bytes& input, const void* params = nullptr) {
    // A piece of 50 does not divide the block of 128, so piece ends and block ends fall in
    // different places. The temporary algorithm lives until the whole expression is done.
    return Decrypt(Decrypter(type, params).Get(), input, {.piece = 50});
  }

  // The default script is an octet other than zero because the filler of a type 2 block may not
  // hold zeros; a script of zeros alone could never supply it.
  Outcome Seal(CkParamType type, const Bytes& input, const Bytes& random = {7}, const void* params = nullptr) {
    const CkAlgorithmHolder algorithm = MakeAlgorithm(type, params);
    if (int status = CkEncryptBegin(algorithm.Get(), key_.Get(), kCkEncryptMethods, nullptr)) return {status, {}};
    return Encrypt(algorithm.Get(), input, {.piece = 5, .random = Replay(random).Get()});
  }

  // What a scheme makes of a padded block that the test has chosen.
  Outcome Unpad(CkParamType type, const Bytes& block) {
    EXPECT_EQ(block.size(), 128U);
    // The raw operation of the opposite key half wraps the block, so that opening it with the
    // tested scheme brings back exactly these octets. The block has to be below the modulus, which
    // a first octet of 0 or 1 ensures for a modulus of 1024 bits.
    return Open(type, Seal(type == CkParamRsaPkcs1Public ? CkParamRsaRawPrivate : CkParamRsaRawPublic, block).output);
  }

  // The result belongs to the key in key_, so it must not be used after key_ has been replaced and
  // the old key released.
  const CkRsaMultiPrimePrivateKey& Numbers() {
    const CkRsaMultiPrimePrivateKey* numbers = nullptr;
    EXPECT_EQ(key_.Get()->GetForm(kCkKeyRsaMultiPrimePrivate, &numbers), 0);
    return *numbers;
  }

  // With this key a block has 128 octets, on which the lengths 117, 86 and 129 in the tests rest.
  // A test may put another key here before it calls Seal or Open.
  CkKeyHolder key_ = LoadKey("rsa1024");
};

// Given the random octets that openssl drew, encryption must give its very block.
TEST_F(Rsa, EverySchemeReadsAndWritesTheBlocksOfOpenSsl) {
  for (const std::string name : {"rsa1024", "rsa1024-three-primes", "rsa2048", "rsa4096"}) {
    SCOPED_TRACE(name);
    key_ = LoadKey(name);
    const Bytes type1 = Block(name + ".type1");
    EXPECT_EQ(Open(CkParamRsaPkcs1Public, type1).output, kMessage);
    // Type 1 filler is a run of FF with nothing random in it, so the sealed block can be compared
    // without a script.
    EXPECT_EQ(Seal(CkParamRsaPkcs1Private, kMessage).output, type1);

    const Bytes type2 = Block(name + ".type2");
    EXPECT_EQ(Open(CkParamRsaPkcs1Private, type2).output, kMessage);
    // The block begins 00 02; a zero that the generator gives must be passed over.
    Bytes block = Open(CkParamRsaRawPrivate, type2).output;
    // Now the script runs 00 00, filler, 00, message. Once both leading zeros are passed over, the
    // filler lines up again: 128 - 3 - 14 = 111 octets for rsa1024.
    block.at(1) = 0;
    EXPECT_EQ(Seal(CkParamRsaPkcs1Public, kMessage, block).output, type2);

    const Bytes oaep = Block(name + ".oaep");
    EXPECT_EQ(Open(CkParamRsaOaepPrivate, oaep, &kLabelled).output, kMessage);
    // Without the label the hash in the block does not match, and that is reported like any other
    // bad padding.
    EXPECT_EQ(Open(CkParamRsaOaepPrivate, oaep).status, kBadData);
    block = Open(CkParamRsaRawPrivate, oaep).output;
    CkBytes message;
    // Decoding takes the masks off inside block itself. Afterwards octets 1 to 20 are the seed in
    // the clear, which serves below as the script; before this call they would be the masked seed.
    ASSERT_EQ(CkOaepDecode(block, {{}, kLabelled.label}, &message), 0);
    EXPECT_EQ(Seal(CkParamRsaOaepPublic, kMessage, Bytes(&block[1], &block[21]), &kLabelled).output, oaep);
  }
}

TEST_F(Rsa, RawOperationsWorkOnWholeBlocksBelowTheModulus) {
  // Three blocks with the values 0, 5A5A... and 2. The first and the last are far shorter than the
  // modulus as numbers, so their leading zeros must be restored on output.
  const Bytes blocks = Bytes(128, 0) + Bytes(128, 0x5A) + Bytes(127, 0) + Bytes{2};
  EXPECT_EQ(Open(CkParamRsaRawPrivate, Seal(CkParamRsaRawPublic, blocks).output).output, blocks);

  const Bytes modulus(Numbers().modulus.begin(), Numbers().modulus.end());
  for (const CkParamType type : {CkParamRsaRawPublic, CkParamRsaRawPrivate}) {
    // The first 128 octets form a good block and come out; the one left over is an error only when
    // the input ends.
    const Outcome oneOver = Open(type, Bytes(129, 1));
    EXPECT_EQ(oneOver.status, kBadLength);
    EXPECT_EQ(oneOver.output.size(), 128U);
    // The modulus itself is the smallest value that is out of range.
    EXPECT_EQ(Open(type, modulus).status, kBadData);

    // Room for 255 octets is one short of two blocks. The first block still comes out, and length
    // says so.
    Bytes out(255);
    uint32_t length = 0;
    EXPECT_EQ(CkDecryptAdd(Decrypter(type).Get(), out.data(), &length, 255, blocks.data(), 256, nullptr, nullptr),
              kOutputTooSmall);
    EXPECT_EQ(length, 128U);
    // A callback that returns anything but 0 stops the work. Input and room are in order here, so
    // nothing else can end the call.
    const CkProgress stop = {[](void*) { return 1; }, nullptr};
    EXPECT_EQ(CkDecryptAdd(Decrypter(type).Get(), out.data(), &length, 255, blocks.data(), 128, nullptr, &stop),
              kStopped);
  }
}

TEST_F(Rsa, UnfitKeysAreRefused) {
  // A private key that lacks the public exponent cannot be blinded.
  CkRsaMultiPrimePrivateKey numbers = Numbers();
  numbers.publicExponent = {};
  // The copied numbers may still refer to the key they came from, so that key is kept alive in
  // original until the test ends.
  const CkKeyHolder original = std::exchange(key_, MakeKey(CkKeyRsaMultiPrimePrivate, &numbers));
  EXPECT_EQ(Seal(CkParamRsaPkcs1Private, kMessage).status, kWrongKeyForm);

  // Nor can a modulus of one octet, for which the search for a blinding value would never end.
  const uint8_t tiny[] = {33, 3, 7, 11, 3, 7, 1, 4};
  const auto at = [&](int i) { return CkBytes{tiny + i, 1}; };
  // Apart from its size the key is sound: 11 * 3 = 33, 3 * 7 = 21 is 1 modulo 10 * 2, 7 modulo 10
  // and modulo 2 gives 7 and 1, and 3 * 4 = 12 is 1 modulo 11. Hence the size must be what is
  // refused.
  const CkRsaPrivateKey tinyKey = {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
  key_ = MakeKey(CkKeyRsaPrivate, &tinyKey);
  EXPECT_EQ(Seal(CkParamRsaRawPrivate, {2}).status, kBadData);

  // The limits from both sides. 513 octets that begin with 1 make 4097 bits, one too many, while a
  // leading zero does not count and leaves 4096. Padding takes 11 octets, so a modulus of 11 has
  // no room for a message and one of 12 has room for the single octet sealed below.
  const std::tuple<Bytes, uint8_t, int> publicKeys[] = {{Bytes{1} + Bytes(512, 0xFF), 3, kBadModulus},
                                                        {Bytes{0} + Bytes(512, 0xFF), 3, 0},
                                                        {Bytes(128, 0xFF), 1, kBadPublicExponent},
                                                        {Bytes(11, 0xFF), 3, kMissingParameter},
                                                        {Bytes(12, 0xFF), 3, 0}};
  for (const auto& [modulus, exponent, status] : publicKeys) {
    const CkRsaPublicKey publicKey = {CkBytesOf(modulus), {&exponent, 1}};
    key_ = MakeKey(CkKeyRsaPublic, &publicKey);
    EXPECT_EQ(Seal(CkParamRsaPkcs1Public, {1}).status, status) << modulus.size();
  }
  // key_ still holds the last public key of the loop, which cannot do a private operation.
  EXPECT_EQ(Seal(CkParamRsaPkcs1Private, {1}).status, kWrongKeyForm);
}

TEST_F(Rsa, TheFixedBlindingPairGivesTheSameResults) {
  // A list with the fixed pair as its one method keeps Begin from choosing another way of
  // blinding.
  const CkMethodRecord* methods[] = {&kCkRsaFixedBlindingMethods[0], nullptr};
  const CkAlgorithmHolder algorithm = MakeAlgorithm(CkParamRsaPkcs1Private);
  ASSERT_EQ(CkDecryptBegin(algorithm.Get(), key_.Get(), methods, nullptr), 0);
  // Both rounds share one Begin, so the algorithm must be ready for a new block as soon as the
  // first has ended.
  for (int round = 0; round < 2; ++round) EXPECT_EQ(Decrypt(algorithm.Get(), Block("rsa1024.type2")).output, kMessage);
}

// Any r gives right results, even 1, so only its value shows that the secrets and the block go into it. The expected
// pairs were worked out separately, from the definitions of MD5 and of the generator.
TEST(RsaBlinding, ThePairFollowsFromThePrimesAndTheBlock) {
  // The primes are small enough for n = 65521 * 65519 = 4292870399 to stay below 2^32, so the
  // lowest word of a and b is the whole value to compare.
  const auto pair = [](const Bytes& block) {
    CkBigInt p, q, e, n, a, b;
    EXPECT_EQ(CkBigIntSetWord(65521, p) | CkBigIntSetWord(65519, q) | CkBigIntSetWord(11, e) | CkBigIntMul(p, q, n), 0);
    EXPECT_EQ(CkRsaBlindingPair(p, q, CkBytesOf(block), e, n, a, b), 0);
    return std::pair(a.words[0], b.words[0]);
  };
  // The two calls differ in the block alone, so their different pairs show that it takes part.
  EXPECT_THAT(pair({}), testing::Pair(4264352492U, 3675092359U));
  EXPECT_THAT(pair({1, 2, 3, 4}), testing::Pair(2074920269U, 3852363074U));
}

TEST_F(Rsa, LengthsAndDirectionsAreLimited) {
  // The longest message is the block less the padding: 128 - 11 = 117 for PKCS #1, and 128 - 2 - 2
  // * 20 = 86 for OAEP with a hash of 20 octets.
  const std::tuple<CkParamType, CkParamType, size_t> schemes[] = {{CkParamRsaPkcs1Public, CkParamRsaPkcs1Private, 117},
                                                                  {CkParamRsaPkcs1Private, CkParamRsaPkcs1Public, 117},
                                                                  {CkParamRsaOaepPublic, CkParamRsaOaepPrivate, 86}};
  for (const auto& [sealing, opening, longest] : schemes) {
    // A message of zeros must come back whole, though a zero also marks the end of the PKCS #1
    // filler and fills the space before an OAEP message.
    for (const Bytes& message : {Bytes(), Bytes(longest, 0)}) {
      const Outcome opened = Open(opening, Seal(sealing, message).output);
      EXPECT_EQ(opened.status, 0);
      EXPECT_EQ(opened.output, message);
    }
    EXPECT_EQ(Seal(sealing, Bytes(longest + 1)).status, kBadLength);
    // A padded scheme opens exactly one block, so no input at all is as wrong as one octet too few
    // or too many.
    for (const size_t length : {0, 127, 129}) EXPECT_EQ(Open(opening, Bytes(length)).status, kBadLength);
  }
  EXPECT_EQ(Seal(CkParamRsaOaepPrivate, kMessage).status, kMissingParameter);
  // Open expects Begin to succeed, so this refusal has to come from the decryption that follows.
  EXPECT_EQ(Open(CkParamRsaOaepPublic, Block("rsa1024.oaep")).status, kMissingParameter);
}

TEST_F(Rsa, AnEndWithoutRoomTellsTheLengthAndCanBeRepeated) {
  const CkAlgorithmHolder algorithm = Decrypter(CkParamRsaPkcs1Public);
  const Bytes block = Block("rsa1024.type1");
  Bytes out(kMessage.size());
  uint32_t length = 0;
  // Add needs no room for output: the padding can be judged only when the block is complete, so
  // the message waits for End.
  ASSERT_EQ(CkDecryptAdd(algorithm.Get(), nullptr, &length, 0, block.data(), block.size(), nullptr, nullptr), 0);
  // One octet too little room. The failed call must report the 14 octets needed and keep the
  // message, or the second End would have nothing to give.
  EXPECT_EQ(CkDecryptEnd(algorithm.Get(), out.data(), &length, out.size() - 1, nullptr, nullptr), kOutputTooSmall);
  ASSERT_EQ(length, out.size());
  EXPECT_EQ(CkDecryptEnd(algorithm.Get(), out.data(), &length, length, nullptr, nullptr), 0);
  EXPECT_EQ(out, kMessage);
}

TEST_F(Rsa, MalformedPkcs1PaddingIsBadData) {
  for (const uint8_t format : {1, 2}) {
    const CkParamType type = format == 1 ? CkParamRsaPkcs1Public : CkParamRsaPkcs1Private;
    // Two octets of header, the filler, next, and 33 up to 128 octets. A filler of 8 and a next of
    // {0} leave 126 - 8 - 1 = 117 octets, the longest message.
    const auto block = [](const Bytes& header, size_t filler, const Bytes& next) {
      return header + Bytes(filler, 0xFF) + next + Bytes(126 - filler - next.size(), 0x33);
    };
    EXPECT_EQ(Unpad(type, block({0, format}, 8, {0})).output, Bytes(117, 0x33));
    // In turn: a wrong first octet, the other format's number, a filler one short of the minimum
    // of 8, the same with a later zero that must not count as the end, and a filler that never
    // ends.
    for (const Bytes& malformed :
         {block({1, format}, 8, {0}), block({0, uint8_t(3 - format)}, 8, {0}), block({0, format}, 7, {0}),
          block({0, format}, 7, {0, 0xFF, 0}), block({0, format}, 126, {})}) {
      EXPECT_EQ(Unpad(type, malformed).status, kBadData) << ToHex(malformed);
    }
    // Type 2 filler may be any octet but zero, so FE passes there; type 1 allows FF alone.
    EXPECT_EQ(Unpad(type, block({0, format}, 8, {0xFE, 0})).status, format == 1 ? kBadData : 0);
  }
}

TEST_F(Rsa, MalformedOaepPaddingIsBadData) {
  const Bytes emptyLabelHash = FromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709");
  // Builds a block around a chosen first octet, label hash and tail, so that each case below
  // spoils one part of a block that is otherwise good.
  const auto unpad = [&](uint8_t first, const Bytes& hash, const Bytes& tail) {
    const auto& sha1 = *static_cast<const CkDigestMethodTable*>(kCkSha1Method.table);
    Bytes seed(20, 9);
    // The data part is 20 + 87 = 107 octets, and with the first octet and the seed of 20 it fills
    // 128. The tail {1, 0, 1} follows 84 zeros: its 1 ends them, and 0, 1 is the message, whose
    // own leading zero must survive.
    Bytes data = hash + Bytes(87 - tail.size(), 0) + tail;
    EXPECT_EQ(CkMgf1(sha1, CkBytesOf(seed), data) | CkMgf1(sha1, CkBytesOf(data), seed), 0);
    return Unpad(CkParamRsaOaepPrivate, Bytes{first} + seed + data);
  };
  Bytes otherHash = emptyLabelHash;
  otherHash.back() ^= 1;
  EXPECT_EQ(unpad(0, emptyLabelHash, {1, 0, 1}).output, (Bytes{0, 1}));
  EXPECT_EQ(unpad(1, emptyLabelHash, {1, 0, 1}).status, kBadData);
  EXPECT_EQ(unpad(0, otherHash, {1, 0, 1}).status, kBadData);
  EXPECT_EQ(unpad(0, emptyLabelHash, {2, 0, 1}).status, kBadData);
  // With an empty tail zeros run to the end and no 1 marks where a message begins.
  EXPECT_EQ(unpad(0, emptyLabelHash, {}).status, kBadData);

  // One octet less than the smallest OAEP block, 2 * 20 + 2 = 42.
  Bytes tooShort(41);
  CkBytes message;
  EXPECT_EQ(CkOaepDecode(tooShort, {}, &message), kBadData);
}

int Bind(CkParamType type, const void* value) {
  CkAlgorithmHolder algorithm;
  EXPECT_EQ(CkAlgorithmCreate(algorithm.Put()), 0);
  return CkAlgorithmSetParams(algorithm.Get(), type, value);
}

TEST(RsaOaep, AnyChoiceButSha1AndMgf1IsRefused) {
  const Bytes sha1 = FromText("sha1");
  for (const auto member : {&CkRsaOaepParams::hash, &CkRsaOaepParams::maskGeneration, &CkRsaOaepParams::maskHash,
                            &CkRsaOaepParams::labelSource}) {
    CkRsaOaepParams params;
    params.*member = CkBytesOf(sha1);
    // The name fits the two hash members and is wrong for the other two, so the expected status
    // depends on which member was set.
    EXPECT_EQ(Bind(CkParamRsaOaepPublic, &params), params.hash.data || params.maskHash.data ? 0 : kOutOfRange);
    // The beginning of a right name, "sha", must not pass for the whole.
    params.*member = CkBytesOf(sha1).First(3);
    EXPECT_EQ(Bind(CkParamRsaOaepPublic, &params), kOutOfRange);
  }

  // The first entry's object identifier ends in 01 where the accepted ones end in 07, so it names
  // a different algorithm and is refused as such, not as a bad choice of parameters.
  const std::pair<const char*, int> identifiers[] = {
      {"300d 06092a864886f70d010101 3000", kParamsNotSupported},
      // Only the label's source is given.
      {"301e 06092a864886f70d010107 3011 a20f 300d 06092a864886f70d010109 0400", kBadData},
      // The hash is MD5.
      {"3048 06092a864886f70d010107 303b a00e 300c 06082a864886f70d0205 0500"
       "a118 3016 06092a864886f70d010108 3009 06052b0e03021a 0500 a20f 300d 06092a864886f70d010109 0400",
       kOutOfRange},
  };
  for (const auto& [hex, status] : identifiers) {
    const Bytes encoding = FromHex(hex);
    const CkBytes identifier = CkBytesOf(encoding);
    EXPECT_EQ(Bind(CkParamRsaOaepBer, &identifier), status) << hex;
  }
}

TEST_F(Rsa, OaepParametersTravelAsAnIdentifier) {
  // An empty parameter sequence must mean the same as no parameters at all, so it opens a block
  // sealed without them. The second case spells each choice out and carries the five octets of
  // kLabel.
  const std::pair<const char*, Bytes> cases[] = {
      {"300d 06092a864886f70d010107 3000", Seal(CkParamRsaOaepPublic, kMessage).output},
      {"304a 06092a864886f70d010107 303d a00b 3009 06052b0e03021a 0500"
       "a118 3016 06092a864886f70d010108 3009 06052b0e03021a 0500 a214 3012 06092a864886f70d010109 0405 6c6162656c",
       Block("rsa1024.oaep")},
  };
  for (const auto& [hex, block] : cases) {
    const Bytes encoding = FromHex(hex);
    const CkBytes identifier = CkBytesOf(encoding);
    const CkAlgorithmHolder algorithm = Decrypter(CkParamRsaOaepBer, &identifier);
    EXPECT_EQ(Decrypt(algorithm.Get(), block).output, kMessage) << hex;
    const void* written = nullptr;
    ASSERT_EQ(CkAlgorithmGetParams(&written, algorithm.Get(), CkParamRsaOaepBer), 0);
    // Reading the parameters back must give the same octets: what was left out stays out, and what
    // was spelled out stays so.
    EXPECT_EQ(ToHex(*static_cast<const CkBytes*>(written)), ToHex(encoding));
  }
}

TEST(RsaMemory, AFailedAllocationIsReportedAndLeaksNothing) {
  const Bytes encoding = KeyEncoding("rsa1024-three-primes");
  const CkBytes keyData = CkBytesOf(encoding);
  // Made outside the watched body, so that its own allocations are not among those that fail.
  const CkAlgorithmHolder random = Replay({7});
  const CkMethodRecord* fixedBlinding[] = {&kCkRsaFixedBlindingMethods[0], nullptr};
  for (const CkMethodList methods : {kCkDecryptMethods, CkMethodList{fixedBlinding}}) {
    // The body builds its objects anew on every run and hands back the first status that is not 0.
    // It uses no EXPECT on the way, since a failed step is a proper outcome here; the holders
    // release what exists by then.
    ExpectSurvivesFailedAllocations([&] {
      CkKeyHolder key;
      CkAlgorithmHolder sealer, opener;
      CK_TRY(CkKeyCreate(key.Put()));
      CK_TRY(CkKeySetData(key.Get(), CkKeyRsaPrivateBer, &keyData));
      CK_TRY(CkAlgorithmCreate(sealer.Put()));
      CK_TRY(CkAlgorithmSetParams(sealer.Get(), CkParamRsaOaepPublic, &kLabelled));
      CK_TRY(CkEncryptBegin(sealer.Get(), key.Get(), kCkEncryptMethods, nullptr));
      const Outcome sealed = Encrypt(sealer.Get(), kMessage, {.random = random.Get()});
      CK_TRY(sealed.status);
      CK_TRY(CkAlgorithmCreate(opener.Put()));
      CK_TRY(CkAlgorithmSetParams(opener.Get(), CkParamRsaOaepPrivate, &kLabelled));
      CK_TRY(CkDecryptBegin(opener.Get(), key.Get(), methods, nullptr));
      return Decrypt(opener.Get(), sealed.output).status;
    });
  }
}

}  // namespace
}  // namespace Testing
