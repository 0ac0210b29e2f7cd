# RSA with a 2048-bit key, against OpenSSL's portable code.

# rsa OPERATION FIELD: the field of OpenSSL's result line that counts that operation per second.
rsa() {
  "$root/build/bench/bin/rsa_bench" "$1" <"$root/tests/crypto/toolkit/asn1/keys/rsa2048.private.der"
  openssl_speed rsa2048 | awk -F: -v field="$2" '$1 == "+F2" { print 1e6 / $field }'
}

figure rsa2048-private bench rsa_bench rsa private 4
figure rsa2048-public bench rsa_bench rsa public 5
