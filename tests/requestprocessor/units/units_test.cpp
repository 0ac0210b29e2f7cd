#include <random>
#include <sstream>

#include <boost/property_tree/xml_parser.hpp>
#include <gmock/gmock.h>

#include "requestprocessor/host/discovery.h"
#include "requestprocessor/host/host_session.h"
#include "requestprocessor/os_description.h"
#include "requestprocessor/sdk_string.h"
#include "requestprocessor/session_ticket.h"
#include "requestprocessor/usage/xml_depth.h"
#include "standin/in_process_host.h"

namespace {

using Platform::Bstr;

TEST(SdkString, ComparesAndSearchesWithAndWithoutCase) {
  EXPECT_LT(sdk_string("Abc"), sdk_string("abc"));
  EXPECT_EQ(sdk_string("debug").compare_no_case("DEBUG"), 0);
  EXPECT_TRUE(sdk_string::less_no_case()("abc", "ABD"));
  EXPECT_EQ(sdk_string("abc").compare_no_case(""), 1);
  EXPECT_EQ(sdk_string("abc").compare_no_case(nullptr), -3);
  EXPECT_TRUE(sdk_string("report.CRL").ends_with_no_case(".crl"));
  EXPECT_FALSE(sdk_string("a.crl.bak").ends_with_no_case(".crl"));
  EXPECT_TRUE(sdk_string("a.crl.bak").contains_no_case(".CRL"));
  EXPECT_FALSE(sdk_string("a.crl").starts_with_no_case(".CRL"));
}

TEST(SdkString, ConvertsTrimsAndClassifies) {
  EXPECT_TRUE(sdk_string(BSTR{}).empty());
  sdk_string text(L" \t\u00E4b c\r\n");
  text.trim();
  EXPECT_EQ(text.str(),
            "\xE4"
            "b c");
  text.assign("ab");
  text.append_upper_case_to(text);
  EXPECT_EQ(text.str(), "abAB");
  EXPECT_THROW(text.substring(5, 1), std::out_of_range);
  EXPECT_FALSE(text.reserve(sdk_string::npos));

  const std::pair<sdk_string, std::tuple<bool, bool, bool>> digitsSpacesLetter[] = {{"", {false, false, false}},
                                                                                    {"123", {true, false, false}},
                                                                                    {"12a", {false, false, true}},
                                                                                    {" \t", {false, true, false}}};
  for (const auto& [sample, expected] : digitsSpacesLetter) {
    EXPECT_EQ(std::tuple(sample.all_digits(), sample.all_spaces(), sample.has_letter()), expected) << sample.str();
  }
}

TEST(SessionTicket, IsTheUninvertedCrcOfFileNameAndTime) {
  // CRC-32's check value for "123456789" is 0xCBF43926, and for "abc2" zlib gives 0x6F8A39D0.
  EXPECT_EQ(SessionTicket("1234").IssueTicket(56789).str(), "873187033");
  EXPECT_EQ(SessionTicket("abc").IssueTicket(2).str(), "-1871329745");
}

size_t DepthOf(const boost::property_tree::ptree& tree) {
  size_t depth = 0;
  for (const auto& [name, child] : tree) {
    if (name != "<xmlattr>" && name != "<xmlcomment>") depth = std::max(depth, 1 + DepthOf(child));
  }
  return depth;
}

TEST(XmlDepth, SeesTheSameDepthAsTheReaderWhateverTheMarkupHides) {
  const char* const pieces[] = {
      "<a>",
      "<a>",
      "</a>",
      "</a>",
      "<a/>",
      "<a b='/>'>",
      "<a b = \"></a>\"/>",
      "<a' b\"='>'>",
      "<a='>",
      "</a'>",
      "<!--",
      "<!-->",
      "-->",
      "<![CDATA[",
      "]]>",
      "<?",
      "<?>",
      "?>",
      "<!DOCTYPE ",
      "<!DOCTYPE",
      "<!x",
      "[",
      "]",
      ">",
      "'",
      "\"",
      "<a b='",
  };
  std::mt19937 random(1);
  int accepted = 0;
  for (int round = 0; round < 20'000; ++round) {
    std::string xml = "<r>";
    for (int count = random() % 8; count > 0; --count) xml += pieces[random() % std::size(pieces)];
    xml += "<a><a/></a></r>";
    boost::property_tree::ptree tree;
    try {
      std::istringstream stream(xml);
      read_xml(stream, tree);
    } catch (const boost::property_tree::xml_parser_error&) {
      continue;
    }
    ++accepted;
    const size_t depth = DepthOf(tree);
    ASSERT_TRUE(IsNestedDeeperThan(xml, depth - 1) && !IsNestedDeeperThan(xml, depth)) << xml;
  }
  EXPECT_GT(accepted, 2000);
}

TEST(OsDescription, NamesVersionEditionAndArchitecture) {
  constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL, kX64 = PROCESSOR_ARCHITECTURE_AMD64;
  constexpr BYTE kDesktop = VER_NT_WORKSTATION, kServer = VER_NT_SERVER;
  const auto describe = [](DWORD major, DWORD minor, BYTE type, WORD architecture, WORD suites = 0, DWORD product = 0) {
    return DescribeWindows(
        {{0, major, minor, 99, VER_PLATFORM_WIN32_NT, "SP 1", 0, 0, suites, type, 0}, architecture, product});
  };
  const std::pair<std::string, std::string> cases[] = {
      {describe(10, 0, kDesktop, kX64, 0, 48), " SP 1 (build 99), 64-bit"},
      {describe(6, 2, kDesktop, kX64, 0, 48), "Professional SP 1 (build 99), 64-bit"},
      {describe(6, 1, kServer, kX64, 0, 12),
       "Windows Server 2008 R2 Datacenter Edition (core installation) SP 1 (build 99), 64-bit"},
      {describe(6, 0, kDesktop, kX86, 0, 3), "Windows Vista Home Premium Edition SP 1 (build 99), 32-bit"},
      {describe(5, 2, kDesktop, kX64), "Windows XP Professional x64 Edition SP 1 (build 99)"},
      {describe(5, 2, kServer, kX64, VER_SUITE_ENTERPRISE),
       "Windows Server 2003, Enterprise x64 Edition SP 1 (build 99)"},
      {describe(5, 2, kServer, kX86, VER_SUITE_BLADE), "Windows Server 2003, Web Edition SP 1 (build 99)"},
      {describe(5, 1, kDesktop, kX86, VER_SUITE_PERSONAL), "Windows XP Home Edition SP 1 (build 99)"},
      {describe(5, 0, kServer, kX86, VER_SUITE_ENTERPRISE), "Windows 2000 Advanced Server SP 1 (build 99)"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, "OS: Microsoft " + expected);
  EXPECT_EQ(describe(4, 0, kDesktop, kX86), "This sample does not support this version of Windows.");
}

TEST(HostSession, GivesEachGenerationTheCertificateInItsOwnTerms) {
  const CallerCertificate caller = {CertificateState::Revoked,
                                    CallerTrust::WebConnector,
                                    Bstr(L"issuer"),
                                    Bstr(L"subject"),
                                    Bstr(L"serial"),
                                    Bstr(L"description"),
                                    10,
                                    20};
  const StandIn::InProcessHost standIn;
  Host host;
  ASSERT_TRUE(LocateHost(host));
  for (const int generation : {1, 2, 3, 4}) {
    standIn->generation = generation;
    HostSession session;
    ASSERT_EQ(session.Connect(*host.application), S_OK);
    ASSERT_EQ(session
                  .OpenFile(*host.application, {Bstr(StandIn::kDemoCompanyFile).Get(), fwFileOpenDoNotCare,
                                                Bstr(L"id").Get(), Bstr(L"name").Get(), caller, nullptr})
                  .hr,
              S_OK);
    std::string arguments;
    for (const std::string& argument : standIn->script.Calls().back().arguments) arguments += argument + " ";
    EXPECT_THAT(arguments,
                testing::HasSubstr(generation < 3 ? " id description 2 10 20 issuer subject serial 2 "
                                                  : " id name 4 10 20 issuer subject serial description 2 "));
  }
}

}  // namespace
