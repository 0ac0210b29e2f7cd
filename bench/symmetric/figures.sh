# The ciphers and digests on blocks of 16 KB, against OpenSSL's portable code.

# symmetric NAME OPENSSL_NAME
symmetric() {
  local bytes=16384
  "$root/build/bench/bin/symmetric_bench" "$1" $bytes
  openssl_speed -bytes $bytes -evp "$2" | awk -F: -v bytes=$bytes '$1 == "+F" { print bytes / $4 * 1e6 }'
}

figure aes-cbc bench symmetric_bench symmetric aes-cbc aes-192-cbc
figure sha256 bench symmetric_bench symmetric sha256 sha256
figure sha1 bench symmetric_bench symmetric sha1 sha1
figure md5 bench symmetric_bench symmetric md5 md5
