#include "standin/host/company_file.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/com_error.h"
#include "platform/file.h"
#include "platform/text.h"
#include "standin/host/errors.h"

namespace StandIn {
namespace {

std::map<std::wstring, std::wstring> ReadEntries(const std::filesystem::path& path) {
  const auto bytes = Platform::ReadWholeFile(path.native());
  if (!bytes) {
    const bool inUse = GetLastError() == ERROR_SHARING_VIOLATION;
    throw Platform::ComError(inUse ? kFileInExclusiveUse : kFileNotReachable);
  }
  std::map<std::wstring, std::wstring> entries;
  std::wistringstream lines(Platform::ToWide(*bytes, CP_UTF8));
  for (std::wstring line; std::getline(lines, line);) {
    if (line.ends_with(L'\r')) line.pop_back();
    if (const size_t equals = line.find(L'='); equals != line.npos) {
      entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return entries;
}

}  // namespace

Company ReadCompanyFile(const std::filesystem::path& path) {
  auto entries = ReadEntries(path);
  if (!entries.contains(L"MajorVersion")) throw Platform::ComError(kFileVersionUnknown);
  const auto number = [&](const wchar_t* name) { return static_cast<short>(_wtoi(entries[name].c_str())); };
  return {entries[L"CompanyName"],
          {entries[L"Flavor"], number(L"MajorVersion"), number(L"DataFileVersion"), number(L"ReleaseNumber"),
           entries[L"SKUName"]}};
}

void WriteCompanyFile(const std::filesystem::path& path, const Company& company) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file;
  file.exceptions(std::ios::failbit | std::ios::badbit);
  file.open(path);
  file << "CompanyName=" << Platform::ToAnsi(company.name, CP_UTF8) << '\n'
       << "Flavor=" << Platform::ToAnsi(company.writtenBy.flavor, CP_UTF8) << '\n'
       << "MajorVersion=" << company.writtenBy.majorVersion << '\n'
       << "DataFileVersion=" << company.writtenBy.dataFileVersion << '\n'
       << "ReleaseNumber=" << company.writtenBy.releaseNumber << '\n'
       << "SKUName=" << Platform::ToAnsi(company.writtenBy.skuName, CP_UTF8) << '\n';
  file.close();
}

}  // namespace StandIn
