// A program of its own, because it runs on a disk that it fills.
#include <gmock/gmock.h>

#include "platform/file.h"
#include "platform/handle.h"
#include "platform/safe_save.h"
#include "support/files.h"
#include "support/full_disk.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr char kOldText[] = "old text";

KernelHandle Open(const fs::path& path, DWORD disposition) {
  return KernelHandle(
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Each gives 0 or the error code that the call failed with.
DWORD Outcome(bool succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

DWORD WriteBytesTo(const fs::path& path, std::string_view text) {
  return Outcome(WriteBytes(Open(path, CREATE_NEW).Get(), text));
}

DWORD SafeSaveTo(const fs::path& path, std::string_view text) {
  return Outcome(SafeSave(Open(path, OPEN_EXISTING).Get(), text));
}

DWORD CreateWholeFileAt(const fs::path& path, std::string_view text) { return CreateWholeFile(path, text); }

enum class Leaves { WhatFitted, OldText, NoFile };

struct Call {
  const char* name;
  // Writes the text to the file, which holds the old text beforehand when that is what must be left.
  DWORD (*write)(const fs::path& path, std::string_view text);
  Leaves leaves;
};

// With no room at all, and with room for part of the text: a write that does not fit stores what fits, and the
// system may then answer success for that part.
TEST(SmallDisk, AWriteThatDoesNotFitFailsAndLeavesTheOldTextOrNoFile) {
  const Call calls[] = {
      {"WriteBytes", WriteBytesTo, Leaves::WhatFitted},
      {"SafeSave", SafeSaveTo, Leaves::OldText},
      {"CreateWholeFile", CreateWholeFileAt, Leaves::NoFile},
  };
  constexpr uint64_t kPage = 4096;
  const std::string text(16 * kPage, 't');
  for (const uint64_t room : {uint64_t{0}, 4 * kPage}) {
    for (const Call& call : calls) {
      SCOPED_TRACE(testing::Message() << call.name << " with " << room << " bytes free");
      const fs::path folder = Testing::SmallDiskFolder() / call.name;
      fs::remove_all(folder);
      fs::create_directories(folder);
      const fs::path path = folder / "FILE.XML";
      if (call.leaves == Leaves::OldText) Testing::WriteFile(path, kOldText);

      const Testing::FilledDisk filled(room);
      EXPECT_EQ(call.write(path, text), DWORD{ERROR_DISK_FULL});
      switch (call.leaves) {
        case Leaves::WhatFitted:
          break;
        case Leaves::OldText:
          EXPECT_EQ(Testing::ReadFile(path), kOldText);
          break;
        case Leaves::NoFile:
          EXPECT_TRUE(fs::is_empty(folder)) << "Neither the file nor its draft may stay.";
          break;
      }
    }
  }
}

}  // namespace
}  // namespace Platform
