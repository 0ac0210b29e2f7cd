#include <thread>

#include <gmock/gmock.h>

#include "platform/registry.h"
#include "platform/text.h"
#include "productdata/app_param_utility.h"
#include "productdata/catalog/catalog_utility.h"
#include "productdata/catalog/installed_flavor.h"
#include "productdata/sample_catalog.h"
#include "standin/keys/development_keys.h"
#include "support/files.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::FieldsAre;
using Texts = std::vector<std::string>;
using Utility = CAppParamUtility;
using Result = VersionList::Result;

constexpr REGSAM k32 = KEY_WOW64_32KEY;

void SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& text, REGSAM view = 0) {
  ASSERT_EQ(Platform::WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\" + key, name, text, view), 0);
}

fs::path CatalogFolder(std::string_view text) {
  const fs::path folder = Testing::MakeScratchFolder();
  Testing::WriteFile(folder / "fwm3t2.dat", StandIn::EncipherCatalog(text));
  return folder;
}

void SetCommonFiles(const fs::path& folder, REGSAM view = 0) {
  SetValue(L"FenwoldCommon", L"CommonFilesPath", folder, view);
}

struct Installation {
  const wchar_t* key;
  int exeVersion;
  const char* flavorExe = nullptr;
  const char* flavorFile = nullptr;
  REGSAM view = 0;
};

std::string Install(const Installation& installation) {
  const fs::path folder = Testing::MakeScratchFolder();
  fs::copy_file(Testing::BuiltFile(Platform::Format("versioned_%d.exe", installation.exeVersion)), folder / "host.exe");
  if (installation.flavorExe) Testing::WriteFile(folder / installation.flavorExe, "");
  if (installation.flavorFile)
    Testing::WriteFile(folder / "fwf5a86r.dat", StandIn::EncipherInstalledFlavor(installation.flavorFile));
  SetValue(std::wstring(L"Fenwold\\") + installation.key, L"Path", folder / "host.exe", installation.view);
  return (folder / "host.exe").string();
}

class Installations : public testing::Test {
 protected:
  Installations() { Uninstall(); }

  static void Uninstall() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Varnik");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Varnik");
    fs::current_path(Testing::MakeScratchFolder());
    ASSERT_FALSE(GetProductCatalog(nullptr, false, true)->IsLoaded());
  }
};

TEST_F(Installations, CountOnlyWhenTheirFilesAgreeWithTheRegistry) {
  const struct {
    Installation installation;
    bool hasCatalog;
    Texts flavors, flavors32, legacy;
  } cases[] = {
      {{L"29.0\\vesko", 29, "fwwVesko.exe"}, true, {"29.0-vesko"}, {}, {}},
      {{L"29.0\\vesko", 29}, true, {}, {}, {}},
      {{L"29.0\\vesko", 29, "fww32Vesko.exe"}, true, {}, {}, {}},
      {{L"28.0\\vesko", 29, "fwwVesko.exe"}, true, {}, {}, {}},
      {{L"29.0\\vesko", 29, "fwwVesko.exe"}, false, {}, {}, {}},
      {{L"29.0\\orsen", 29, "fww32HalvornOrsen.exe", nullptr, k32}, true, {}, {"29.0-orsen"}, {}},
      {{L"13.0\\Vesko", 13, nullptr, "Flavor=vesko"}, false, {"13.0-Vesko"}, {}, {}},
      {{L"13.0\\vesko", 13, nullptr, "Flavor=vesko\r\n"}, false, {}, {}, {}},
      {{L"13.0\\vesko", 13, "fwwVesko.exe"}, true, {}, {}, {}},
      {{L"10.0", 10}, false, {}, {}, {"10.0"}},
      {{L"11.0", 10}, false, {}, {}, {}},
      {{L"13.0", 13}, false, {}, {}, {}},
      {{L"old", 10}, false, {}, {}, {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    Uninstall();
    if (each.hasCatalog) SetCommonFiles(CatalogFolder(kSampleCatalog), each.installation.view);
    Install(each.installation);
    EXPECT_EQ(Utility::GetVersionFlavors(-1).entries, each.flavors);
    EXPECT_EQ(Utility::GetVersionFlavors32(-1).entries, each.flavors32);
    EXPECT_EQ(Utility::GetLegacyVersions(-1).entries, each.legacy);
    EXPECT_EQ(Utility::CountVersionFlavors(-1, false), each.flavors.size());
    EXPECT_EQ(Utility::CountVersionFlavors(-1, true), each.flavors.size() + each.flavors32.size());
    EXPECT_EQ(Utility::CountLegacyVersions(-1), each.legacy.size());
  }
}

TEST_F(Installations, AreSelectedByVersionAndListsTellWhyTheyAreEmpty) {
  EXPECT_EQ(Utility::GetVersionFlavors(-1).result, Result::NoProductBranch);
  SetValue(L"Fenwold", nullptr, L"");
  EXPECT_EQ(Utility::GetVersionFlavors(-1).result, Result::NoEntry);
  for (const wchar_t* key : {L"9.0", L"12.0\\kesh", L"29.0\\keshorsn", L"30.0\\zuvi"}) Install({key, 13});
  EXPECT_EQ(Utility::GetVersionFlavors(-1).result, Result::NothingInstalled);

  const auto listed = [](int version) { return Utility::GetVersionFlavorList(version, false, AccessMode::Read); };
  EXPECT_THAT(listed(-30), FieldsAre(Result::Ok, ElementsAre("12.0-kesh", "29.0-keshorsn")));
  EXPECT_EQ(listed(-1).MaxLength(), 14u);
  EXPECT_THAT(listed(30).entries, ElementsAre("30.0-zuvi"));
  EXPECT_EQ(listed(INT_MIN).entries.size(), 3u);
  EXPECT_THAT(Utility::GetLegacyVersionList(9, false).entries, ElementsAre("9.0"));
  EXPECT_EQ(Utility::GetLegacyVersionList(-12, false).result, Result::NothingInstalled);
}

TEST_F(Installations, AreFoundByManyThreadsAtOnce) {
  SetCommonFiles(CatalogFolder(kSampleCatalog));
  Install({L"29.0\\vesko", 29, "fwwVesko.exe"});
  const std::pair<std::string, std::string> hosts[] = {
      {"kesh", Install({L"13.0\\kesh", 13, nullptr, "Flavor=kesh"})},
      {"zuvi", Install({L"13.0\\zuvi", 13, nullptr, "Flavor=zuvi"})},
  };
  const auto ask = [](const std::string& flavor, const std::string& exe) {
    EXPECT_EQ(Utility::CountVersionFlavors(-1, true), 3u);
    for (int round = 0; round < 100; ++round) {
      ASSERT_EQ(Utility::ReadFlavorBesideExe(exe, true), flavor);
      // Every read empties the cache first, and nobody may see it so.
      for (int look = 0; look < 100; ++look) ASSERT_NE(Utility::ReadFlavorBesideExe(exe, false), "");
    }
  };
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < 8; ++thread)
    threads.emplace_back(ask, hosts[thread % 2].first, hosts[thread % 2].second);
}

TEST_F(Installations, CatalogIsSoughtInTheCurrentFolderThenEachViewAndReadOnce) {
  const auto catalogOf = [](const char* version) { return CatalogFolder(SampleCatalogWith("1.5", version)); };
  const auto versionFound = [] {
    GetProductCatalog("C:\\nowhere", false, true);
    return CProductCatalogUtility().GetCatalogVersion();
  };
  SetCommonFiles(catalogOf("1.25"), k32);
  EXPECT_EQ(versionFound(), 1.25);
  SetCommonFiles(Testing::MakeScratchFolder());
  EXPECT_EQ(versionFound(), -1.0);
  SetCommonFiles(catalogOf("1.75"));
  EXPECT_EQ(versionFound(), 1.75);
  fs::current_path(catalogOf("2.0"));
  EXPECT_EQ(versionFound(), 2.0);

  ASSERT_TRUE(fs::remove("fwm3t2.dat"));
  EXPECT_EQ(CProductCatalogUtility().GetCatalogVersion(), 2.0);
}

TEST_F(Installations, ADamagedFileLeavesTheCatalogEmpty) {
  const std::string sound = StandIn::EncipherCatalog(kSampleCatalog);
  const std::string files[] = {"", sound.substr(0, sound.size() / 2), std::string(kSampleCatalog),
                               StandIn::EncipherInstalledFlavor(kSampleCatalog),
                               StandIn::EncipherCatalog(SampleCatalogWith("Group=4", "Group=101"))};
  for (const std::string& damaged : files) {
    SCOPED_TRACE(&damaged - files);
    Testing::WriteFile("fwm3t2.dat", sound);
    ASSERT_TRUE(GetProductCatalog("fwm3t2.dat", true, false)->IsLoaded());
    Testing::WriteFile("fwm3t2.dat", damaged);
    const auto reloaded = GetProductCatalog("fwm3t2.dat", true, true);
    EXPECT_FALSE(reloaded->IsLoaded());
    EXPECT_EQ(reloaded->GetGroup(100), nullptr);
  }
}

TEST_F(Installations, CatalogAnswersForFlavorsAndRecordsAndGuardsNewFlavorKeys) {
  EXPECT_EQ(CreateFlavorKeyNode(StoreType::Product, 29, "kesh", AccessMode::Full).status, DataStatus::BadFlavor);
  const CProductCatalogUtility utility(CatalogFolder(kSampleCatalog).string());
  EXPECT_TRUE(CreateFlavorKeyNode(StoreType::Product, 29, "KESH", AccessMode::Full).created);
  EXPECT_EQ(CreateFlavorKeyNode(StoreType::Product, 29, "zuvi", AccessMode::Full).status, DataStatus::BadFlavor);

  EXPECT_FALSE(utility.IsFlavorListed(""));
  EXPECT_EQ(utility.GetStratum("Kesh"), "kesh_stratum");
  EXPECT_THAT(utility.GetFlavorsOfStratum("STANDARD_stratum"), ElementsAre("vesko", "orsen"));
  const auto catalog = GetProductCatalog(nullptr, false, false);
  EXPECT_THAT(catalog->GetFlavorNames(), ElementsAre("vesko", "kesh", "orsen", ""));
  EXPECT_EQ(catalog->GetRecord(CatalogSection::Product, 3)->name, "corvantis");
  EXPECT_EQ(catalog->GetRecord(CatalogSection::Product, 0), nullptr);
  EXPECT_EQ(catalog->GetRecord(CatalogSection::Country, 1)->caption, "Chile");
  EXPECT_EQ(catalog->FindRecordId(CatalogSection::Country, "ca"), 0);

  char name[8] = "-";
  EXPECT_EQ(ProductCatalog::CopySectionName(CatalogSection::Attribute, name), 10u);
  EXPECT_STREQ(name, "-");
  ProductCatalog::CopySectionName(CatalogSection::Country, name);
  EXPECT_STREQ(name, "Country");
}

TEST(InstalledFlavor, FileIsCheckedAndOnlyASuccessIsRemembered) {
  const std::string path = (Testing::MakeScratchFolder() / "flavor").string();
  const std::pair<std::string, InstalledFlavorResult> cases[] = {
      {StandIn::EncipherCatalog("Flavor=kesh"), InstalledFlavorResult::Undecipherable},
      {StandIn::EncipherInstalledFlavor("flavor=kesh"), InstalledFlavorResult::NoFlavor},
      {StandIn::EncipherInstalledFlavor(std::string(27, '#') + "Flavor=kesh"), InstalledFlavorResult::TooLong},
      {StandIn::EncipherInstalledFlavor(std::string(26, '#') + "Flavor=kesh"), InstalledFlavorResult::Ok},
  };
  std::string flavor;
  EXPECT_EQ(ReadInstalledFlavor(flavor, path), InstalledFlavorResult::Unreadable);
  for (const auto& [content, result] : cases) {
    Testing::WriteFile(path, content);
    EXPECT_EQ(ReadInstalledFlavor(flavor, path), result);
  }
  EXPECT_EQ(GetInstalledFlavor("C:\\missing", true), "");
  EXPECT_EQ(GetInstalledFlavor(path, false), "kesh");
  EXPECT_EQ(GetInstalledFlavor("C:\\missing", false), "kesh");
}

TEST_F(Installations, ExecutablesAreSummarized) {
  const std::string old = Install({L"13.0\\kesh", 13, nullptr, "Flavor=kesh"});
  EXPECT_THAT(Utility::SummarizeExe(old), FieldsAre(0, 13, "kesh"));
  EXPECT_THAT(Utility::SummarizeExe(Install({L"10.0", 10})), FieldsAre(2, 10, ""));
  EXPECT_THAT(Utility::SummarizeExe(Testing::ThisProgram().string()), FieldsAre(-1, -1, ""));
  EXPECT_EQ(Utility::GetExeRelease(old), "R7");

  std::string folder;
  EXPECT_EQ(Utility::GetFolderOfPath("fww.exe", folder), Utility::FolderResult::NoBackslash);
  EXPECT_EQ(Utility::GetFolderOfPath("C:\\fww.exe", folder, 9), Utility::FolderResult::TooLong);
  EXPECT_EQ(Utility::GetFolderOfPath("C:\\fww.exe", folder, 10), Utility::FolderResult::Ok);
  EXPECT_EQ(folder, "C:\\");
}

TEST_F(Installations, CommonFilesPathIsGivenOnlyWhenItFits) {
  char path[8] = "stale";
  SetCommonFiles("C:\\12345");
  EXPECT_FALSE(GetCommonFilesPath(path));
  EXPECT_STREQ(path, "");
  SetCommonFiles("C:\\1234");
  EXPECT_TRUE(GetCommonFilesPath(path));
  EXPECT_STREQ(path, "C:\\1234");
}

// The local time on 13 February 2022.
std::time_t TimeAt(int hour, int daylightSaving) {
  std::tm local{30, 35, hour, 13, 1, 122, 0, 0, daylightSaving};
  return std::mktime(&local);
}

TEST(StoredTime, IsReadAndWrittenOnTheTwelveHourClock) {
  const std::time_t now = std::time(nullptr);
  const std::pair<int, const char*> cases[] = {
      {0, "02/13/2022 12:35:30 AM"}, {12, "02/13/2022 12:35:30 PM"}, {13, "02/13/2022 01:35:30 PM"}};
  std::time_t time = 0;
  for (const auto& [hour, text] : cases) {
    EXPECT_EQ(Utility::FormatTime(TimeAt(hour, -1)), text);
    EXPECT_EQ(Utility::ParseTime(text, time), 0);
    EXPECT_EQ(time, TimeAt(hour, std::localtime(&now)->tm_isdst)) << text;
  }
  EXPECT_EQ(Utility::ParseTime("2/13/2022 11:35:30 AM", time), -104);
  EXPECT_EQ(Utility::ParseTime("02/13/2022 11:35:30", time), -109);
}

}  // namespace
