# One line of the SDK log, with the lock that every process writing the log takes and without it. Then how long
# writers wait for that lock when eight of them only write lines.

sdk_log() {
  "$root/scripts/lib/in-prefix" --build "$root/build/windows" "$root/build/windows/bin/log_bench.exe" "$@"
}

figure log-line-lock windows log_bench sdk_log line
report log-lock-waits windows log_bench sdk_log lock-waits
