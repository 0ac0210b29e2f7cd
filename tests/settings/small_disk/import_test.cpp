// A program of its own, because it runs on a disk that it fills.
#include <gmock/gmock.h>

#include "../helpers.h"
#include "../host_ini.h"
#include "support/full_disk.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

// Argument: the caller's fwsdk.ini. Prints the log level that the client reads from it.
CHILD_ROLE(Client) {
  std::printf("%s\n", Read("Log", "Level", arguments[0]).c_str());
  return 0;
}

std::string RunClient(const fs::path& source) {
  ChildProcess client = StartChildRole("Client", {source.string()});
  EXPECT_EQ(client.Wait(), 0u);
  return client.Output();
}

TEST(ImportOnASmallDisk, ADiskThatFillsPostponesTheImportUntilThereIsRoom) {
  const HostIni ini = MakeHostIni(3000);
  const fs::path source = MakeScratchFolder() / "fwsdk.ini";
  WriteFile(source, ini.text);
  const fs::path folder = SmallDiskFolder() / "Fenwold";
  fs::create_directories(folder);
  const fs::path target = folder / "FWSDK.INI";

  {
    // Room for a quarter of the copy.
    const FilledDisk filled(ini.copy.size() / 4);
    EXPECT_EQ(RunClient(source), "(default)\n");
    EXPECT_TRUE(fs::is_empty(folder)) << "Neither a part of the copy nor its draft may stay.";
  }
  EXPECT_EQ(RunClient(source), "VERBOSE\n");
  EXPECT_EQ(ReadFile(target), ini.copy);
}

}  // namespace
}  // namespace Testing
