#include "fileaccess/redirection_tables.h"

#include "fileaccess/base_directory.h"
#include "fileaccess/location_directory.h"

namespace Redirection {
namespace {

using namespace BaseId;

// Nothing gives %stratumver% or %version% a value, so installed machines have folders of exactly those names.
// Supplying one would cut them off from their files.
constexpr Place kCommonData{CommonAppData, R"(Varnik\%stratumver%\%CurrentPath%)"};
constexpr Place kBesideExecutable{Executable, R"(..\fwdata\%CurrentPath%)"};
constexpr Place kBelowCustom{Custom1, "%CurrentPath%"};

constexpr Places kData{kCommonData, kBesideExecutable};
constexpr Places kSdkData{Place{CommonAppData, R"(Varnik\common\Fenwold\%CurrentPath%)"}, kBesideExecutable};
constexpr Places kCustomData{Place{Custom1, kCommonData.folderTemplate}, kBesideExecutable};
constexpr Places kDataOrCustom{kCommonData, kBelowCustom};
constexpr Places kCustomRoot{kBelowCustom, kBelowCustom};
constexpr Places kLogs{Place{LocalAppData, R"(varnik\Fenwold\log\%CurrentPath%)"},
                       Place{Executable, R"(..\fwdata\log\%CurrentPath%)"}};

// An extension starts at a name's last dot, so the rules with two dots match nothing.
constexpr Rule kExtensionRules[] = {
    {".log", kLogs},      {".old1", kLogs},     {".old2", kLogs},     {".old3", kLogs},
    {".old4", kLogs},     {".old5", kLogs},     {".log.old", kLogs},  {".log.old1", kLogs},
    {".log.old2", kLogs}, {".log.old3", kLogs}, {".log.old4", kLogs}, {".log.old5", kLogs},
};

constexpr Rule kFileNameRules[] = {
    {"5550007!.T30", kData},
    {"5550007_.T30", kData},
    {"5550007M.T30", kData},
    {"trov.kdb", kData},
    {"MOLDSET.RSX", kData},
    {"stock.qzd", kData},
    {"wirefeed.ini", kData},
    {"KINCORE06.INI", kData},
    {"NatSheetsRefresh.ini", kCustomData},
    {"RemitNet.ini", kCustomData},
    {"Columns.dic", kData},
    {"Columns.dic", kCustomData},
    {"SheetLensRefresh.ini", kData},
    {"TITLEROW.dic", kData},
    {"StaffSet.ini", kData},
    {"ZbInfo.txt", kData},
    {"Ud48.ini", kData},
    {"mor.cfg", kData},
    {"tag70300.sys", kData},
    {"K04_5551.qim", kData},
    {"K04_5553.qim", kData},
    {"BookedEntryRoll.txt", kData},
    {"fw_logo.psd", kData},
    {"fwbackup.sys", kData},
    {"Fwchan.dat", kData},
    {"FWKIN06.INI", kData},
    {"fwreminder.ini", kData},
    {"fwsdk.ini", kSdkData},
    {"fwtaxprt.ini", kData},
    {"lyt00001.sys", kData},
    {"lyt00002.sys", kData},
    {"lyt00003.sys", kData},
    {"lyt00004.sys", kData},
    {"lyt00005.sys", kData},
    {"lyt00006.sys", kData},
    {"lyt00007.sys", kData},
    {"lyt00008.sys", kData},
    {"lyt00009.sys", kData},
    {"lyt00010.sys", kData},
    {"lyt00011.sys", kData},
    {"lyt00012.sys", kData},
    {"lyt00013.sys", kData},
    {"lyt00014.sys", kData},
    {"lyt00015.sys", kData},
    {"lyt00016.sys", kData},
    {"lyt00017.sys", kData},
    {"lyt00018.sys", kData},
    {"lyt00019.sys", kData},
    {"lyt00020.sys", kData},
    {"lyt00021.sys", kData},
    {"lyt00022.sys", kData},
    {"lyt00023.sys", kData},
    {"lyt00024.sys", kData},
    {"lyt00025.sys", kData},
    {"lyt00026.sys", kData},
    {"lytcat.sys", kData},
    {"k402.cfg", kData},
    {"Demo.csv", kData},
    {"LEXICON.INI", kData},
    {"LocSheetsRefresh.ini", kDataOrCustom},
    {"Tbl01.y40", kData},
    {"Tbl02.y40", kData},
    {"Tbl03.y40", kData},
    {"Tbl04.y40", kData},
    {"Tbl05.y40", kData},
    {"Tbl06.y40", kData},
    {"Tbl07.y40", kData},
    {"Tbl08.y40", kData},
    {"Tbl09.y40", kData},
    {"Tbl10.y40", kData},
    {"Tbl11.y40", kData},
    {"Tbl12.y40", kData},
    {"Tbl13.y40", kData},
    {"Tbl14.y40", kData},
    {"qo.brkf", kCustomRoot},
    {"SHIPLINK.INI", kCustomRoot},
    {"OwnWordbook.qlx", kData},
    {"TermStore", kCustomRoot},
    {"zov.ini", kData},
    {"fww.ini", kData},
};

constexpr int kBaseIdOrder[] = {
    Custom1, Executable,    Custom2,  CommonProgramFiles, ProgramFiles, CommonDocuments, LocalAppData,
    AppData, System,        Windows,  CommonAppData,      AdminTools,   AdminToolsAlias, Cookies,
    History, InternetCache, Pictures, Documents,          None,
};

constexpr Places Both(int baseId, const char* folderTemplate = "") {
  return {Place{baseId, folderTemplate}, Place{baseId, folderTemplate}};
}

constexpr Places Either(int baseId, const char* installed, const char* besideExecutable) {
  return {Place{baseId, installed}, Place{Executable, besideExecutable}};
}

constexpr Places kLocationPlaces[] = {
    Both(Executable),
    Either(CommonAppData, R"(Varnik\%stratumver%)", R"(..\fwdata)"),
    Either(LocalAppData, R"(Varnik\%stratumver%)", R"(..\fwdata\Local Settings\Application Data\Varnik\Fenwold)"),
    Both(Documents),
    Both(CommonDocuments),
    Both(CompanyFiles),
    Both(Custom1),
    Both(CommonProgramFiles, R"(Varnik\Fenwold)"),
    Either(CommonAppData, R"(Varnik\Fenwold)", R"(..\fwdata)"),
    Both(Temp),
    Either(CommonDocuments, R"(Varnik\Fenwold\Sample Company Files\%stratumver%)", ""),
    Either(LocalAppData, R"(Varnik\Fenwold\Log\%version%)",
           R"(..\fwdata\Local Settings\Application Data\Varnik\Fenwold\Log\%version%)"),
    Either(LocalAppData, R"(Varnik\Fenwold\Log)", R"(..\fwdata\Local Settings\Application Data\Varnik\Fenwold\Log)"),
    Either(AppData, R"(Varnik\%stratumver%)", R"(..\fwdata\Application Data\Varnik\%stratumver%)"),
    Either(LocalAppData, R"(Varnik\Fenwold)", R"(..\fwdata\Local Settings\Application Data\Varnik\Fenwold)"),
};
static_assert(std::size(kLocationPlaces) == LocationKind::Count);

}  // namespace

std::span<const Rule> ExtensionRules() { return kExtensionRules; }
std::span<const Rule> FileNameRules() { return kFileNameRules; }
std::span<const int> BaseIdOrder() { return kBaseIdOrder; }
std::span<const Places> LocationPlaces() { return kLocationPlaces; }

}  // namespace Redirection
