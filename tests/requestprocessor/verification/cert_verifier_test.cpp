#include "requestprocessor/verification/cert_verifier.h"

#include <dbghelp.h>
#include <wintrust.h>

#include <cstring>
#include <future>
#include <regex>
#include <sstream>

#include "platform/lifetime.h"
#include "platform/registry.h"
#include "requestprocessor/sdk_log.h"
#include "requestprocessor/verification/calling_module.h"
#include "requestprocessor/verification/certificate_details.h"
#include "requestprocessor/verification/crl_installer.h"
#include "requestprocessor/verification/signed_message.h"
#include "requestprocessor/verification/verify_failure.h"
#include "signed_files.h"
#include "standin/installation.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::AnyOf;
using testing::HasSubstr;

std::string SdkLog() { return Testing::ReadFile(GetSdkLogDirectory().str() + "fwsdklog.txt"); }

class CertVerifier : public testing::Test {
 protected:
  static void SetUpTestSuite() { TrustTestRoot(); }
  VerifyStatus Verify(const fs::path& path) { return verifier_.Verify(path.wstring()); }

  CCertVerifier verifier_;
};

TEST_F(CertVerifier, KeepsTheDetailsOfTheLastFileOnly) {
  ASSERT_EQ(Verify(SignedFile("trusted.exe")), VerifyStatus::Valid);
  EXPECT_EQ(verifier_.GetSubjectDN(), "OU=KMR, CN=\"Varnik, Inc.\"");
  EXPECT_EQ(verifier_.GetIssuerDN(), "O=Test Authority, CN=Test Root");
  EXPECT_EQ(verifier_.GetDescriptionURL(), "https://caller.test/");

  EXPECT_EQ(Verify("C:\\missing.exe"), VerifyStatus::CannotOpenFile);
  EXPECT_FALSE(verifier_.GetSubjectName());
  EXPECT_EQ(verifier_.GetIssueDate(), 0.0);
  EXPECT_THAT(SdkLog(), HasSubstr("CertVerifier\tError opening C:\\missing.exe for reading."));
}

// A signer writes its own names. Each detail line shows their control characters as escapes, so that every line of
// the log stays one entry of this process, while the names themselves are kept as they were signed.
TEST_F(CertVerifier, ShowsTheControlCharactersOfTheSignersNamesInTheLog) {
  const std::string folder = GetSdkLogDirectory().str();
  const auto configure = [&](const std::string& ini) {
    Testing::WriteFile(folder + "FWSDK.INI", ini);
    SdkLogFile::DeleteInstance();
  };
  configure("[Log]\nLevel=DEBUG\n");
  const Platform::ScopeExit restore([&] { configure(""); });
  Testing::WriteFile(folder + "fwsdklog.txt", "");

  ASSERT_EQ(Verify(SignedFile("hostile.exe")), VerifyStatus::Valid);
  EXPECT_EQ(verifier_.GetSubjectName(), "Evil\r\n20260102.030405\tE\t4242\tCertVerifier\tForged\x1b[2J");
  const std::string log = SdkLog();
  EXPECT_THAT(log, HasSubstr("CertVerifier\t  simple subject: "s +
                             R"(Evil\r\n20260102.030405\tE\t4242\tCertVerifier\tForged\x1b[2J)" + "\r\n"));
  const std::regex entry(R"(\d{8}\.\d{6}\t[DIEW]\t)" + std::to_string(GetCurrentProcessId()) +
                         R"(\t(CertVerifier|CRLInstaller)\t[^\x00-\x1f\x7f]*\r)");
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(std::regex_match(line, entry)) << line;
}

TEST_F(CertVerifier, RefusesEveryChainThatDoesNotLeadToATrustedRoot) {
  for (const char* name : {"forged-root.exe", "missing-root.exe", "forged-revoked.exe", "forged-issuer.exe",
                           "namesake-root.exe", "self-appointed.exe"}) {
    EXPECT_EQ(Verify(SignedFile(name)), VerifyStatus::Invalid) << name;
    EXPECT_FALSE(verifier_.GetSubjectName()) << name;
  }
}

TEST_F(CertVerifier, GivesUpOnAValidityDateThatAnOleDateCannotHoldAndKeepsWhatItHadRead) {
  EXPECT_EQ(Verify(SignedFile("ancient.exe")), VerifyStatus::BadValidityDate);
  EXPECT_EQ(verifier_.GetSubjectName(), "Varnik, Inc.");
  EXPECT_EQ(verifier_.GetSerialNumber(), "7F0A01");
  EXPECT_EQ(verifier_.GetIssueDate(), 0.0);
  EXPECT_THAT(SdkLog(), HasSubstr("CertVerifier\tCould not get DATE from issueDate."));
}

// WinVerifyTrust stops these files before our own reader sees them, so the reader is also run by itself.
TEST_F(CertVerifier, GivesAStatusForDamagedCertificateData) {
  const std::string intact = Testing::ReadFile(SignedFile("trusted.dll"));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(intact.data());
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(intact.data() + dos->e_lfanew);
  const size_t table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY].VirtualAddress;
  const auto overwritten = [&](size_t offset, const std::string& bytes) {
    return std::string(intact).replace(offset, bytes.size(), bytes);
  };
  const struct {
    const char* damage;
    std::string bytes;
  } cases[] = {
      {"only a header", overwritten(table, "\x08\0\0\0"s)},
      {"shorter than a header", overwritten(table, "\x04\0\0\0"s)},
      {"huge length", overwritten(table, "\xF0\xFF\xFF\xFF")},
      {"not marked as a signature", overwritten(table + 6, "\x01\0\xFF"s)},
      {"cut short", intact.substr(0, table + 100)},
      {"no message", overwritten(table + 8, std::string(64, '\xFF'))},
      {"another signer's serial number", overwritten(intact.rfind("\x7F\x0A\x01"), "\x7E")},
  };
  const fs::path path = Testing::MakeScratchFolder() / "damaged.dll";
  for (const auto& each : cases) {
    SCOPED_TRACE(each.damage);
    Testing::WriteFile(path, each.bytes);
    EXPECT_THAT(Verify(path), AnyOf(VerifyStatus::Invalid, VerifyStatus::Unsigned));
    EXPECT_THROW(SignedMessage(ReadSignatureData(Testing::HoldFile(path).Get())).FindSignerCertificate(),
                 VerifyFailure);
  }
}

TEST_F(CertVerifier, FindsTheProgramOfARegisteredClass) {
  const fs::path program = Testing::MakeScratchFolder() / "the server.EXE";
  fs::copy_file(SignedFile("expired.exe"), program);
  const std::pair<std::wstring, std::wstring> keys[] = {
      {L"CLSID\\{quoted}\\LocalServer32", L'"' + program.native() + L"\" /Automation"},
      {L"Wow6432Node\\CLSID\\{bare}\\LocalServer32", program.native() + L" /open \"C:\\other.exe\""},
      {L"Some.Listener\\CLSID", L"{bare}"},
  };
  for (const auto& [key, text] : keys) {
    ASSERT_EQ(Platform::WriteRegistryText(HKEY_CLASSES_ROOT, key, nullptr, text), ERROR_SUCCESS);
  }
  EXPECT_EQ(verifier_.VerifyExeSignatureFromCLSID("{quoted}"), VerifyStatus::Expired);
  EXPECT_EQ(verifier_.VerifyExeSignatureFromProgID("Some.Listener"), VerifyStatus::Expired);
  EXPECT_EQ(verifier_.VerifyExeSignatureFromCLSID("{missing}"), VerifyStatus::NoServerKey);
  EXPECT_EQ(verifier_.VerifyExeSignatureFromProgID("No.Listener"), VerifyStatus::NoServerKey);
}

// Made by hand, because Wine cannot decode the form of the name that osslsigncode writes.
TEST(OpusInfo, GivesTheProgramNameAndSkipsWhatCannotBeDecoded) {
  BYTE garbage[] = {0x30, 0x7F, 0xA0};
  BYTE named[] = {0x30, 0x0A, 0xA0, 0x08, 0x80, 0x06, 0, 'A', 0, 'p', 0, 'p'};
  CRYPT_ATTR_BLOB values[] = {{sizeof garbage, garbage}, {sizeof named, named}};
  char opusId[] = "1.3.6.1.4.1.311.2.1.12";
  CRYPT_ATTRIBUTE attributes[] = {{opusId, 0, nullptr}, {opusId, 1, &values[0]}, {opusId, 1, &values[1]}};
  SignerDetails signer;
  ReadOpusInfo({std::size(attributes), attributes}, signer);
  EXPECT_EQ(signer.description, "App");
  EXPECT_FALSE(signer.descriptionUrl);
}

TEST(CallingModule, IsFoundOnManyThreadsAndLeavesTheClientsSymbolSessionAlone) {
  ASSERT_TRUE(SymInitialize(GetCurrentProcess(), "C:\\symbols", FALSE));
  std::vector<std::future<void>> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.push_back(std::async(std::launch::async, [] {
      // Here the code is linked into the test program, so its caller is whatever started the thread.
      for (int round = 0; round < 2; ++round) EXPECT_THAT(FindCallingModule(), testing::Optional(HasSubstr(L".dll")));
    }));
  }
  threads.clear();
  char searchPath[MAX_PATH] = "";
  EXPECT_TRUE(SymGetSearchPath(GetCurrentProcess(), searchPath, MAX_PATH));
  EXPECT_STREQ(searchPath, "C:\\symbols");
  SymCleanup(GetCurrentProcess());
}

class CrlInstaller : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Deliver(const char* list, const char* name) const {
    fs::copy_file(SignedFile(list), folder_ / name);
    return folder_ / name;
  }

  static bool IsInStore(const char* list) {
    const std::string wanted = Testing::ReadFile(SignedFile(list));
    const CertificateStore store(CertOpenSystemStoreW(0, L"My"));
    bool found = false;
    for (PCCRL_CONTEXT crl = nullptr; (crl = CertEnumCRLsInStore(store.Get(), crl));) {
      found |= wanted == std::string_view(reinterpret_cast<const char*>(crl->pbCrlEncoded), crl->cbCrlEncoded);
    }
    return found;
  }

  const fs::path folder_ = fs::path(StandIn::kProgramFolder) / "Components" / "Services";
};

TEST_F(CrlInstaller, RunsBeforeAVerificationAndDeletesListsAndJunk) {
  const fs::path handled[] = {Deliver("first.crl", "a.crl"), Deliver("root.cer", "junk.crl"),
                              Deliver("second.crl", "Z.CRL")};
  const fs::path bystander = Deliver("root.cer", "readme.crl_notes");
  EXPECT_EQ(CCertVerifier().Verify(SignedFile("unsigned.exe").wstring()), VerifyStatus::Unsigned);

  EXPECT_TRUE(IsInStore("first.crl"));
  EXPECT_TRUE(IsInStore("second.crl"));
  for (const fs::path& path : handled) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(bystander));
  EXPECT_THAT(SdkLog(), HasSubstr("CRLInstaller\tFailed to create CRL context.  "));
}

// A client may switch the file functions to the OEM code page, in which the search then spells what it finds.
TEST_F(CrlInstaller, OpensEachListByTheNameThatTheSearchGaveIt) {
  const fs::path list = folder_ / L"r\u00e9vocation.crl";
  fs::copy_file(SignedFile("first.crl"), list);
  ASSERT_NE(GetACP(), GetOEMCP());
  SetFileApisToOEM();
  const Platform::ScopeExit restore([] { SetFileApisToANSI(); });
  EXPECT_EQ(CCRLInstaller().Install(), CrlResult::Added);
  EXPECT_TRUE(IsInStore("first.crl"));
  EXPECT_FALSE(fs::exists(list));
}

TEST_F(CrlInstaller, ReportsAProductFolderThatCannotBeSearched) {
  fs::remove_all(folder_);
  EXPECT_EQ(CCRLInstaller().Install(), CrlResult::Added);
  EXPECT_THAT(SdkLog(), HasSubstr("CRLInstaller\tFailed to find first CRL file.  "));
}

TEST_F(CrlInstaller, KeepsAListThatItCouldNotReadOrStoreForTheNextTime) {
  const fs::path list = Deliver("second.crl", "pending.crl");
  {
    // The holder would let the file be deleted, but not be read.
    const auto holder = Testing::HoldFile(list, FILE_SHARE_DELETE);
    EXPECT_EQ(CCRLInstaller().Install(), CrlResult::CannotOpen);
  }
  ASSERT_TRUE(fs::exists(list));
  {
    // The user's stores live in the registry, and nothing can be opened below a deleted key.
    Platform::RegistryKey gone;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Gone", gone.Put()), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Gone"), ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, gone.Get()), ERROR_SUCCESS);
    const Platform::ScopeExit restore([] { RegOverridePredefKey(HKEY_CURRENT_USER, nullptr); });
    EXPECT_THAT(CCRLInstaller().Install(), AnyOf(CrlResult::CannotOpenStore, CrlResult::RefusedByStore));
  }
  ASSERT_TRUE(fs::exists(list));
  EXPECT_EQ(CCRLInstaller().Install(), CrlResult::Added);
  EXPECT_FALSE(fs::exists(list));
}

}  // namespace
