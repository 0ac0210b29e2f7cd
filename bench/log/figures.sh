# One line of the SDK log, with the lock that every process writing the log takes and without it.

sdk_log() {
  "$root/scripts/lib/in-prefix" --build "$root/build/windows" "$root/build/windows/bin/log_bench.exe" "$@"
}

figure log-line-lock windows log_bench sdk_log line
