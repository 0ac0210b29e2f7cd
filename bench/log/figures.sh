# One line of the SDK log, with the lock that every process writing the log takes and without it. Then how long
# writers wait for that lock when eight of them only write lines.

sdk_log() {
  "$root/scripts/lib/in-prefix" --build "$root/build/windows" "$root/build/windows/bin/log_bench.exe" "$@"
}

figure log-line-lock windows log_bench sdk_log line
report log-lock-waits windows log_bench sdk_log lock-waits

# Many writers of the SDK log against one another, and against roll-overs that take seconds, stop or die midway.
# Each checks that no line is lost and that every earlier log is whole, and fails otherwise.
sdk_log_lock() {
  "$root/scripts/lib/in-prefix" --build "$root/build/windows" "$root/build/windows/bin/log_lock_bench.exe" "$@"
}

report log-full-speed windows log_lock_bench sdk_log_lock full-speed
report log-long-rollover windows log_lock_bench sdk_log_lock long-rollover
report log-stopped-rollover windows log_lock_bench sdk_log_lock stopped-rollover
report log-killed-rollover windows log_lock_bench sdk_log_lock killed-rollover
