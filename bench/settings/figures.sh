# The first use of a routed plain INI file, which copies the caller's own file; settings_bench.cpp says how.

settings() {
  "$root/scripts/lib/in-prefix" --build "$root/build/windows" "$root/build/windows/bin/settings_bench.exe" "$@"
}

# Microseconds for each key, so a cost that grows linearly has a ratio near 1.
figure ini-import-growth windows settings_bench settings 20000 2000
