#include "settings/ini_routing_table.h"

namespace Varnik::Utilities {
namespace {

constexpr DirectoryKind kFlavorIndependent = MakeLocation<ApplicationFlavorIndependentCommonDataDirectory>;
constexpr DirectoryKind kCommon = MakeLocation<ApplicationCommonDataDirectory>;
constexpr DirectoryKind kVersionIndependent = MakeLocation<ApplicationVersionIndependentCommonDataDirectory>;
constexpr DirectoryKind kPayroll = MakeLocation<PayrollCommonDataDirectory>;
constexpr DirectoryKind kPayrollForms = MakeLocation<PayrollFormsCommonDataDirectory>;
constexpr DirectoryKind kPayrollSetup = MakeLocation<PayrollSetupCommonDataDirectory>;

constexpr Store kFwwStore = {"FWW.INI.XML", kFlavorIndependent};
constexpr Store kPayrollStore = {"PAYROLL.INI.XML", kCommon};
constexpr Store kProfileStore = {"FWPROFILE.INI.XML", kCommon};

constexpr bool kAlwaysLegacy = true;

constexpr IniRoute kFileRoutes[] = {
    {"FWW.INI", kFlavorIndependent, kFwwStore},
    {"ZEM.INI", kPayroll, kPayrollStore},
    {"DUERULE.INI", kCommon, kPayrollStore},
    {"DUERULE.LOG", kCommon, kPayrollStore},
    {"STAFFOPT.INI", kCommon, kPayrollStore},
    {"STAFFSET.INI", kCommon, kPayrollStore, kAlwaysLegacy},
    {"WAGEBOOT.LOG", kCommon, kPayrollStore},
    {"WAGEDESK.INI", kPayroll, kPayrollStore},
    {"SPOOLCORE.INI", kCommon, kPayrollStore, kAlwaysLegacy},
    {"SHIPLINK.INI", kPayrollSetup, kPayrollStore},
    {"LOCSHEETSREFRESH.INI", kPayrollForms, kPayrollStore},
    {"NATSHEETSREFRESH.INI", kPayrollForms, kPayrollStore},
    {"SHEETLENSREFRESH.INI", kPayrollForms, kPayrollStore},
    {"REMITNET.INI", kPayroll, kPayrollStore},
    {"LEVYGRID.INI", kPayroll, kPayrollStore},
    {"LEVYCORE.INI", kPayroll, kPayrollStore},
    {"FWZUVI.INI", kCommon, kProfileStore},
    {"FWINSTANCEFINDER17.INI", kVersionIndependent, kProfileStore},
    {"LEVYINFO.XML", kCommon, kProfileStore},
    {"HOLVANE.INI", kCommon, kProfileStore},
    {"INTAKE.DAT", kCommon, kProfileStore},
    {"PREPARE.INI", kCommon, kProfileStore},
    {"LEXICON.INI", kCommon, kProfileStore},
    {"FREIGHT_HUB.INI", kCommon, kProfileStore},
    {"DRUMLEY.INI", kCommon, kProfileStore},
    {"MEETCAST.INI", kCommon, kProfileStore},
    {"EXTENSIONHUB.INI", kCommon, kProfileStore},
    {"LATCHES.INI", kCommon, kProfileStore},
    {"BANKWIRESTAT.INI", kCommon, kProfileStore},
    {"FWPCT.INI", kCommon, kProfileStore},
    {"FWSDK.INI", kVersionIndependent, kProfileStore, kAlwaysLegacy},
    {"FWW32.INI", kCommon, kProfileStore},
    {"FWWCD.INI", kCommon, kProfileStore},
    {"FKCOLOR.INI", kCommon, kProfileStore},
    {"GRANDTRACE.TXT", kCommon, kProfileStore},
    {"TOOLS_STORE.INI", kCommon, kProfileStore},
    {"ZOV.INI", kCommon, kProfileStore},
    {"STORELINK.INI", kCommon, kProfileStore},
    {"STOREADMIN.INI", kCommon, kProfileStore},
    {"FWGLOBALAPPCONFIG.INI", kVersionIndependent, kProfileStore, kAlwaysLegacy},
};

constexpr IniRoute kExtensionRoutes[] = {
    {".BID", kCommon, kProfileStore},
    {".PSM", kPayroll, kProfileStore},
};

}  // namespace

std::span<const IniRoute> IniRoutingTable() { return kFileRoutes; }

const IniRoute* FindExtensionRoute(std::string_view fileName) {
  for (const IniRoute& route : kExtensionRoutes) {
    if (fileName.ends_with(route.name)) return &route;
  }
  return nullptr;
}

}  // namespace Varnik::Utilities
