# ProcessRequest through the registered DLL; request_bench.cpp says what each reference is.

request() {
  "$root/scripts/lib/in-prefix" --build "$root/build/windows" --installed \
    "$root/build/windows/bin/request_bench.exe" "$@"
}

figure request-1k windows request_bench request direct 1
figure request-1m windows request_bench request direct-and-parse 1024
figure request-inproc windows request_bench request parse 1
# Microseconds for each KB, so a cost that grows linearly has a ratio near 1.
figure request-growth-100k windows request_bench request small-requests 100
figure request-growth-1m windows request_bench request small-requests 1024
figure request-growth-10m windows request_bench request small-requests 10240
# The same for read_xml alone, which all of these include.
figure parser-growth-10m windows request_bench request parser-alone 10240
