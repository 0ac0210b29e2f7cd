// The stand-in's company file: a few "Name=value" lines in UTF-8.
#pragma once

#include <filesystem>
#include <string>

namespace StandIn {

constexpr wchar_t kDemoCompanyFile[] = L"C:\\Company\\Demo.fwc";

// A release of the host. The defaults are the stand-in's own, and agree with the version resource of fww.exe.
struct Product {
  std::wstring flavor = L"vesko";
  short majorVersion = 32;
  short dataFileVersion = 132;
  short releaseNumber = 4;
  std::wstring skuName = L"standard_stratum";
};

struct Company {
  std::wstring name = L"Demo Company";
  Product writtenBy = {};
};

// Throws a ComError with the code that the host gives for a file that is missing, in use or no company file.
Company ReadCompanyFile(const std::filesystem::path& path);

// Creates or replaces the file, and the folders above it. Throws on failure.
void WriteCompanyFile(const std::filesystem::path& path, const Company& company);

}  // namespace StandIn
