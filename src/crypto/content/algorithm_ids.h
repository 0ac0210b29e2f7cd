// The algorithm ids of protected content. They are stored in content headers, so their values never change.
#pragma once

namespace SCE {

// "Signed" ids encipher with the private key and decipher with the public one (PKCS #1 v1.5); OAEP ids go the other
// way. "Digest" ids leave the body readable and protect only its digest. "Sealed" ids encipher both.
enum AlgorithmId : unsigned {
  kAlgorithmFromHeader = 1,  // deciphering only: the content's header names the algorithm

  kRfc1113Encode = 0xCACAFE01,
  kRfc1113Decode = 0xCACAFE02,
  kSha1 = 0xCACAFE20,
  kMd5 = 0xCACAFE21,
  kSha1Text = 0xCACAFE22,
  kMd5Text = 0xCACAFE23,
  kSha256 = 0xCACAFE24,
  kSha256Text = 0xCACAFE25,
  kPbkdf2 = 0xCACAFE26,
  kAes = 0xCACAFE40,
  kRsaOaep = 0xCACAFE60,
  kRsaPkcs1 = 0xCACAFE61,      // enciphering only, with the public key
  kRsaAesSigned = 0xCACAFE80,  // the product catalogue and the installed-flavor file

  kRsaSignedDigest = 0xCABEEF01,
  kRsaOaepDigest = 0xCABEEF02,
  kRsaOaepSealed = 0xCABEEF03,
  kRsaSignedSealed = 0xCABEEF04,
  kRsaSignedText = 0xCABEEF05,
  kAesDigest = 0xCABEEF20,
  kAesSealed = 0xCABEEF21,
  kAesPassPhraseDigest = 0xCABEEF22,
  kAesPassPhraseSealed = 0xCABEEF23,
  kRsaAesOaepSealed = 0xCABEEF40,
};

}  // namespace SCE
