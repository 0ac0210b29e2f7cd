#include "productdata/catalog/editions.h"

#include <algorithm>
#include <span>

#include "platform/ascii.h"

namespace {

struct FlavorCode {
  std::string_view code;
  std::string_view flavor;
};

constexpr FlavorCode FlavorCodeTable[] = {
    {"fw_taligo", "taligo"},
    {"fw_wistam", "wistam"},
    {"fw_tavel", "tavel"},
    {"fw_vesko", "vesko"},
    {"fw_halvorn_generic", "dravik"},
    {"fw_corvantis", "kesh"},
    {"fw_lumarek", "zuvi"},
    {"fw_lumarek_limited", "zuvilimited"},
    {"fw_tavel_generic", "tavel"},
    {"fw_vesko_generic", "vesko"},
    {"fw_halvorn", "dravik"},
    {"fw_corvantis_generic", "kesh"},
    {"fw_lumarek_generic", "zuvi"},
    {"fw_lumarek_limited_generic", "zuvilimited"},
    {"fw_halvorn_orsen", "orsen"},
    {"fw_halvorn_bramel", "bramel"},
    {"fw_halvorn_quessa", "quessa"},
    {"fw_corvantis_orsen", "keshorsn"},
    {"fw_corvantis_bramel", "keshbramel"},
    {"fw_corvantis_quessa", "keshquessa"},
    {"fw_halvorn_veltra", "veltra"},
    {"fw_halvorn_ismary", "ismary"},
    {"fw_halvorn_garrow", "garrow"},
    {"fw_corvantis_ismary", "keshismary"},
    {"fw_corvantis_veltra", "keshveltra"},
    {"fw_corvantis_garrow", "keshgarrow"},
    {"fw_halvorn_sovrin", "sovrin"},
    {"fw_corvantis_sovrin", "keshsovrin"},
    {"fw_halvorn_tamsel", "tamsel"},
    {"kavo_tavel", "kavo"},
    {"kavo_vesko", "kavovesko"},
    {"kavo_plexar", "kavoplexar"},
    {"fw_wendal_corra_tukra", "wenkcorratukra"},
    {"fw_wendal_corra_orsn", "wenkcorraorsn"},
};

constexpr std::string_view kKeshFlavors[] = {"kesh",       "keshorsn",   "keshbramel", "keshquessa",
                                             "keshgarrow", "keshismary", "keshveltra", "keshsovrin"};
constexpr std::string_view kForeignFlavors[] = {
    "kavo",           "murel",     "brasko",     "marquel",     "ostrel",      "ostrelorsn", "tarnvesko",
    "kavotavelvesko", "kavovesko", "kavoplexar", "keshyorvith", "tarnnewuser", "ostrelvesko"};
constexpr std::string_view kWendalFlavors[] = {"wenkcorratukra", "wenkcorraorsn"};

struct Stratum {
  std::string_view name;
  std::span<const std::string_view> flavors;
};

constexpr Stratum kStrata[] = {
    {"kesh_stratum", kKeshFlavors},
    {"nonFW_stratum", kForeignFlavors},
    {"wendal_stratum", kWendalFlavors},
};

using Column = std::string_view FlavorCode::*;

std::optional<std::string_view> Translate(std::string_view text, Column from, Column to) {
  for (const FlavorCode& row : FlavorCodeTable) {
    if (std::ranges::equal(text, row.*from, {}, Platform::AsciiLower)) return row.*to;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> GetCodeForFlavor(std::string_view flavor) {
  return Translate(flavor, &FlavorCode::flavor, &FlavorCode::code);
}

std::optional<std::string_view> GetFlavorForCode(std::string_view code) {
  return Translate(code, &FlavorCode::code, &FlavorCode::flavor);
}

std::optional<std::string> GetExeSuffixForFlavor(std::string_view flavor) {
  auto code = GetCodeForFlavor(flavor);
  if (!code) return std::nullopt;
  if (code->starts_with("fw")) code->remove_prefix(2);

  std::string suffix;
  bool startsWord = false;
  for (const char character : *code) {
    if (character != '_') suffix += startsWord ? Platform::AsciiUpper(character) : character;
    startsWord = character == '_';
  }
  return suffix;
}

std::string_view GetEditionStratum(std::string_view flavor) {
  if (flavor.empty()) return {};
  for (const Stratum& stratum : kStrata) {
    if (std::ranges::find(stratum.flavors, flavor) != stratum.flavors.end()) return stratum.name;
  }
  return "standard_stratum";
}
