/*
 * Stores RSA keys in a key object and gives them back in three plain forms. A private key given
 * with two primes is turned into the multi-prime form, so one stored record serves for both, and
 * the public and two-prime forms are derived from it on request. Setters clone the caller's
 * record, point its numbers at copies in the key's memory, and put it among the forms as the last
 * step, so a failed copy leaves no half-built form there.
 */
#include "crypto/toolkit/asn1/rsa_keys.h"

#include "crypto/toolkit/asn1/codecs.h"
#include "crypto/toolkit/core/key.h"

namespace {

using namespace CkStatus;

// Points the number at a copy of its magnitude in the key's memory.
bool KeepNumber(CkKey& key, CkBytes& number) {
  // Null data counts as an empty number, whatever length came with it. Leading zeros go, so 00 C5
  // is kept as C5.
  number = CkAsn1Magnitude(number.data ? number : CkBytes{});
  return key.resources.Keep(number);
}

// On entry the pointer names the caller's array, on success the key's own. The array is copied
// first and then the octets of its numbers, as the caller's entries are const.
bool KeepNumbers(CkKey& key, const CkBytes*& numbers, uint32_t count) {
  CkBytes* copies = key.resources.New<CkBytes>(count);
  if (!copies) return false;
  std::copy_n(numbers, count, copies);
  numbers = copies;
  return std::all_of(copies, copies + count, [&](CkBytes& number) { return KeepNumber(key, number); });
}

// The clone is shallow: its numbers go on pointing at the copies that the key already holds.
template <class Record>
int Give(const void** value, CkKey& key, const Record& record) {
  *value = key.resources.Clone(record);
  return *value ? kOk : kNoMemory;
}

int SetPublic(CkKey& key, const void* value) {
  CkRsaPublicKey* record = key.resources.Clone(*static_cast<const CkRsaPublicKey*>(value));
  if (!record || !KeepNumber(key, record->modulus) || !KeepNumber(key, record->publicExponent)) return kNoMemory;
  return key.forms.Put(&kCkKeyRsaPublic, record);
}

int GetPublic(const void** value, CkKey& key, const CkKeyFormat&) {
  const CkRsaMultiPrimePrivateKey* source = nullptr;
  if (int status = key.GetForm(kCkKeyRsaMultiPrimePrivate, &source)) return status;
  return Give(value, key, CkRsaPublicKey{source->modulus, source->publicExponent});
}

int SetMultiPrime(CkKey& key, const void* value) {
  const auto& given = *static_cast<const CkRsaMultiPrimePrivateKey*>(value);
  // Comes before any use of the count. With a count of 0, primeCount - 1 below would wrap round to
  // 4294967295.
  if (given.primeCount < 2) return kBadKeyForm;
  if (!given.primes || !given.exponents || !given.coefficients) return kNullArgument;

  CkRsaMultiPrimePrivateKey* record = key.resources.Clone(given);
  const bool kept = record && KeepNumber(key, record->modulus) && KeepNumber(key, record->publicExponent) &&
                    KeepNumber(key, record->privateExponent) && KeepNumbers(key, record->primes, given.primeCount) &&
                    KeepNumbers(key, record->exponents, given.primeCount) &&
                    KeepNumbers(key, record->coefficients, given.primeCount - 1);
  return kept ? key.forms.Put(&kCkKeyRsaMultiPrimePrivate, record) : kNoMemory;
}

// No other form can be turned into this one, so a request that starts in GetPublic or GetTwoPrime
// ends here for a key without a private form.
int GetMultiPrime(const void**, CkKey&, const CkKeyFormat&) { return kBadKeyForm; }

int SetTwoPrime(CkKey& key, const void* value) {
  const auto& given = *static_cast<const CkRsaPrivateKey*>(value);
  const CkBytes primes[] = {given.prime1, given.prime2};
  const CkBytes exponents[] = {given.exponent1, given.exponent2};
  // With two primes there is a single coefficient, so its address serves as an array of one. The
  // local arrays need to last only until SetMultiPrime has copied them.
  const CkRsaMultiPrimePrivateKey record = {given.modulus, given.publicExponent, given.privateExponent, 2, primes,
                                            exponents,     &given.coefficient};
  return SetMultiPrime(key, &record);
}

int GetTwoPrime(const void** value, CkKey& key, const CkKeyFormat&) {
  const CkRsaMultiPrimePrivateKey* source = nullptr;
  if (int status = key.GetForm(kCkKeyRsaMultiPrimePrivate, &source)) return status;
  // The two-prime record has no room for further primes, and leaving them out would describe a
  // different key.
  if (source->primeCount != 2) return kBadKeyForm;
  return Give(value, key,
              CkRsaPrivateKey{source->modulus, source->publicExponent, source->privateExponent, source->primes[0],
                              source->primes[1], source->exponents[0], source->exponents[1], source->coefficients[0]});
}

}  // namespace

constinit const CkKeyFormat kCkKeyRsaPublic = {SetPublic, GetPublic};
constinit const CkKeyFormat kCkKeyRsaPrivate = {SetTwoPrime, GetTwoPrime};
constinit const CkKeyFormat kCkKeyRsaMultiPrimePrivate = {SetMultiPrime, GetMultiPrime};

int CkKeyRsaPublic(const void** descriptor) { return CkDescribe(kCkKeyRsaPublic, descriptor); }
int CkKeyRsaPrivate(const void** descriptor) { return CkDescribe(kCkKeyRsaPrivate, descriptor); }
int CkKeyRsaMultiPrimePrivate(const void** descriptor) { return CkDescribe(kCkKeyRsaMultiPrimePrivate, descriptor); }
