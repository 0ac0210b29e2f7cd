#include <gmock/gmock.h>

#include "productdata/catalog/catalog_parser.h"
#include "productdata/catalog/editions.h"
#include "productdata/sample_catalog.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(CatalogText, GivesRecordsLinkedToTheirGroups) {
  const auto content = ParseCatalog(kSampleCatalog);
  ASSERT_TRUE(content);
  EXPECT_THAT(content->records[0],
              ElementsAre(FieldsAre(1, "vesko", "Fenwold Vesko", 3, 29, 100, false, "standard_stratum"),
                          FieldsAre(2, "payroll", "Payroll = extra", 1, 28, 100, true, "standard_stratum"),
                          FieldsAre(3, "corvantis", "Fenwold Corvantis", 30, 27, 101, false, "kesh_stratum")));
  EXPECT_THAT(content->groups,
              ElementsAre(FieldsAre(100, "vesko", ElementsAre(2, 1)), FieldsAre(101, "kesh", ElementsAre(3)),
                          FieldsAre(102, "orsen", ElementsAre())));
  EXPECT_THAT(content->declaredCounts, ElementsAre(3, 1, 0, 2, 4));
  EXPECT_EQ(content->version, "1.5");
}

std::string Entries(int firstId, int count) {
  std::string text;
  for (int id = firstId; id < firstId + count; ++id) text += std::to_string(id) + "=x|";
  return text;
}

TEST(CatalogText, IsRefusedAsAWholeWhenAnyOfItIsUnsound) {
  const auto channels = [](int count) {
    return "[[Channel Caption]]" + Entries(0, count) + "[[Channel Name]]" + Entries(0, count);
  };
  const struct {
    std::string piece;
    std::string replacement;
    bool accepted = false;
  } cases[] = {
      {"FormatVersion=1", "FormatVersion=2"},
      {"FormatVersion=1|", ""},
      {"[[Product Add-On]]", ""},
      {"[[Channel Caption]][[Channel Name]]", "[[Channel Name]][[Channel Caption]]"},
      {"100=vesko|101=kesh|102=orsen|", "101=vesko|100=kesh|"},
      {"2=28|", "3=28|"},
      {"0=Trial version|[[Attribute Name]]0", "1=Trial version|[[Attribute Name]]1"},
      {"3=101|", "3=103|"},
      {"2=payroll|", "2payroll|"},
      {"Other=x|", "Other|"},
      {"Other=x|", "unfinished", true},
      {"3=corvantis|", "", true},
      {"Version=1.5", "Version=1.5000"},
      {"Group=4", "Group=100", true},
      {"Group=4", "Group=101"},
      {"Group=4", "Group=-1"},
      {"Group=4", "Group=4294967300"},
      {"2=payroll", "2=" + std::string(19, 'n'), true},
      {"2=payroll", "2=" + std::string(20, 'n')},
      {"Canada", std::string(255, 'c'), true},
      {"Canada", std::string(256, 'c')},
      {"orsen", std::string(29, 'g'), true},
      {"orsen", std::string(30, 'g')},
      {"102=orsen|", Entries(102, 98), true},
      {"102=orsen|", Entries(102, 99)},
      {"[[Channel Caption]][[Channel Name]]", channels(100), true},
      {"[[Channel Caption]][[Channel Name]]", channels(101)},
      {"Product=3|Attribute=1|Channel=0|Country=2|Group=4|Version=1.5|Other=x|", ""},
  };
  for (const auto& [piece, replacement, accepted] : cases) {
    EXPECT_EQ(ParseCatalog(SampleCatalogWith(piece, replacement)).has_value(), accepted)
        << piece << " -> " << replacement;
  }
}

TEST(Editions, TranslateAFlavorIntoItsOtherNames) {
  EXPECT_EQ(GetCodeForFlavor("Dravik"), "fw_halvorn_generic");
  EXPECT_EQ(GetFlavorForCode("FW_HALVORN"), "dravik");
  EXPECT_EQ(GetExeSuffixForFlavor("wenkcorratukra"), "WendalCorraTukra");
  EXPECT_EQ(GetExeSuffixForFlavor("kavoplexar"), "kavoPlexar");
  EXPECT_EQ(GetExeSuffixForFlavor("murel"), std::nullopt);

  const std::pair<const char*, const char*> strata[] = {{"keshorsn", "kesh_stratum"},
                                                        {"Kesh", "standard_stratum"},
                                                        {"keshyorvith", "nonFW_stratum"},
                                                        {"wenkcorraorsn", "wendal_stratum"},
                                                        {"", ""}};
  for (const auto& [flavor, stratum] : strata) EXPECT_EQ(GetEditionStratum(flavor), stratum);
}

}  // namespace
