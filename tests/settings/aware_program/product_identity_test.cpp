// A program of its own, because the export below makes the whole process ask the host for its identity.

#include <gmock/gmock.h>

#include "../fake_finder.h"
#include "../helpers.h"
#include "settings/product_stratum_info.h"

extern "C" __declspec(dllexport) void AppKnowsAboutFileRedirection() {}

namespace Varnik::Utilities {
namespace {

using namespace Testing;
using testing::ElementsAre;

std::string Texts(ProductStratumInfo& identity) {
  const std::string product = identity.GetProductName();
  return product + '|' + identity.GetVersion() + '|' + identity.GetFlavor();
}

TEST(ProductIdentity, ComesFromTheHostOnce) {
  const std::pair<HostAnswers, const char*> cases[] = {
      {{}, "Fenwold|2020|pro"},
      {{.flavor = L"<NA>", .stratum = L"kesh_stratum"}, "Fenwold Corvantis|20.0|"},
      {{.majorVersion = 5, .flavor = L"<na>", .stratum = L"Standard_Stratum"}, "Fenwold Corvantis|-5.0|<na>"},
  };
  FakeHost host;
  for (const auto& [answers, expected] : cases) {
    host.answers = answers;
    ProductStratumInfo identity(R"(C:\host\fww.exe)");
    EXPECT_EQ(Texts(identity), expected);
    EXPECT_THAT(host.answers.askedPaths, ElementsAre(LR"(C:\host\fww.exe)"));
  }
}

TEST(ProductIdentity, IsAskedForUntilTheHostAnswers) {
  ProductStratumInfo identity("");
  EXPECT_EQ(Texts(identity), "||");
  FakeHost host;
  for (const HostAnswers& answers : {HostAnswers{.finderResult = E_FAIL}, HostAnswers{.hasInstance = false}}) {
    host.answers = answers;
    EXPECT_EQ(Texts(identity), "||");
  }
  host.answers = {};
  EXPECT_EQ(Texts(identity), "Fenwold|2020|pro");
  EXPECT_THAT(host.answers.askedPaths, ElementsAre(ThisProgram().native()));
}

TEST(ProductIdentity, NamesTheStoresFoldersUnlessOneIsGiven) {
  FakeHost host;
  WriteFile(CompanyFolder() / "Fenwold 2020/FWW.INI", "[s]\nk=host\n");
  WriteFile(CompanyFolder() / "FWW.INI", "[s]\nk=given\n");
  EXPECT_EQ(Read("s", "k", "fww.ini"), "host");
  UtilProfileLoad("", "", "", "test", 1);
  EXPECT_EQ(Read("s", "k", "fww.ini"), "given");
}

}  // namespace
}  // namespace Varnik::Utilities
