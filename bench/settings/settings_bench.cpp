// Usage: settings_bench KEYS PIECE
// Prints the microseconds for each key of the first read of FWSDK.INI, which copies the caller's fwsdk.ini of KEYS
// keys into the data folder; the reference copies files of PIECE keys, as many times as it takes to copy as many keys.
// Both files have ten keys in each section.

#include "platform/windows.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/rerouted_ini_functions.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCopy = R"(C:\ProgramData\Varnik\Fenwold\FWSDK.INI)";

fs::path WriteCallersFile(int keys) {
  const fs::path file = fs::path(R"(C:\bench)") / std::to_string(keys) / "fwsdk.ini";
  fs::create_directories(file.parent_path());
  std::string text;
  for (int key = 0; key < keys; ++key) {
    if (key % 10 == 0) text += "[Section" + std::to_string(key / 10) + "]\r\n";
    text += "Key" + std::to_string(key) + "=value " + std::to_string(key) + "\r\n";
  }
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

// As a client that is the first on the machine.
void ReadFirst(const fs::path& callersFile) {
  fs::remove(kCopy);
  UtilProfileUnload("bench", 1);
  char value[32];
  _UtilGetPrivateProfileString("Section0", "Key0", "", value, sizeof value, callersFile.string().c_str(), "bench", 1);
  Bench::Require(std::string(value) == "value 0" ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc == 3 ? std::atoi(argv[1]) : 0;
  const int piece = argc == 3 ? std::atoi(argv[2]) : 0;
  if (keys <= 0 || piece <= 0 || keys % piece != 0) {
    std::fputs("usage: settings_bench KEYS PIECE, where PIECE divides KEYS\n", stderr);
    return EXIT_FAILURE;
  }
  fs::create_directories(kCopy.parent_path());
  const fs::path whole = WriteCallersFile(keys);
  const fs::path part = WriteCallersFile(piece);
  const auto inPieces = [&] {
    for (int count = 0; count < keys / piece; ++count) ReadFirst(part);
  };
  Bench::PrintWallTimes([&] { ReadFirst(whole); }, inPieces, keys);
  return EXIT_SUCCESS;
}
