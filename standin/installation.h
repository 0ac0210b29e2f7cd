// Where fwsetup.exe puts the stand-in host.
#pragma once

namespace StandIn {

constexpr wchar_t kProgramFolder[] = L"C:\\Program Files\\Varnik\\Fenwold";
constexpr wchar_t kCommonFilesFolder[] = L"C:\\Program Files\\Common Files\\Varnik\\Fenwold";

constexpr wchar_t kHostProgram[] = L"fww.exe";
constexpr wchar_t kFinderLibrary[] = L"fwfinder.dll";

// fww.exe appends each usage record, as a line of UTF-8, to the file named like the company file with this added.
constexpr wchar_t kUsageFileSuffix[] = L".usage.txt";

}  // namespace StandIn
