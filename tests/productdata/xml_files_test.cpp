#include <gmock/gmock.h>

#include "platform/com_apartment.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "productdata/xml/store_files.h"
#include "productdata/xml/xml_document.h"
#include "productdata/xml/xml_file_accessor.h"
#include "productdata/xml/xml_nodes.h"
#include "productdata/xml/xml_reader_writer.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/message_box.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using enum DataStatus;

constexpr AccessMode kWrite = AccessMode::ReadWrite;
constexpr StoreType kStore = StoreType::Registration;

constexpr char kHandWritten[] =
    "<?xml version=\"1.0\" ?>\r\n<FWREG><FENWOLDREGISTRATION><VERSION number=\"20.0\"><FLAVOR name=\"vesko\">"
    "<First>1</First><Owner>Ann &#x4e2d; \xe9</Owner><Last>3</Last></FLAVOR></VERSION></FENWOLDREGISTRATION></FWREG>";

NodeResult<CFWXMLFlavorNode> Vesko(AccessMode mode = kWrite) {
  return OpenOrCreateXMLFlavorNode(kStore, 20, "vesko", mode);
}

DataStatus RequestDocument(StoreType store, AccessMode mode) {
  Platform::XmlDocument document;
  DataStatus status;
  CFWXMLDataFileAccessor::Instance().GetDocument(document, store, mode, status);
  return status;
}

TEST(XmlDocuments, AreSavedLoadedAndAskedWithoutThrowing) {
  CONTINUE_IN_FRESH_PROCESS();
  const Platform::ComApartment apartment;
  const std::string file = (Testing::MakeScratchFolder() / "a.xml").string();
  const std::string text = "<a><long>" + std::string(3000, 'x') + "</long><empty/></a>";
  HRESULT result = S_OK;
  ASSERT_TRUE(SaveXMLDocument(CreateXMLDocument(nullptr, text.c_str(), result), result, file.c_str()));

  const Platform::XmlDocument document = CreateXMLDocument(file.c_str(), nullptr, result);
  EXPECT_EQ(GetXMLNodeText(document, "/a/long", result), std::string(2048, 'x'));
  EXPECT_EQ(GetXMLNodeText(document, "/a/empty", result), std::nullopt);
  EXPECT_TRUE(XMLNodeExists(document, "/a/empty", result));
  EXPECT_FALSE(XMLNodeExists(document, "/a/absent", result));
  EXPECT_EQ(result, S_OK);
  EXPECT_FALSE(XMLNodeExists(document, "/a[", result));
  EXPECT_TRUE(FAILED(result));
  EXPECT_FALSE(CreateXMLDocument(nullptr, "<a>", result));
  EXPECT_EQ(result, E_FAIL);
}

// A process keeps its files, so every test continues in a fresh one, with a folder of its own.
class XmlFiles : public testing::Test {
 protected:
  XmlFiles() {
    EXPECT_EQ(Platform::WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\FenwoldCommon",
                                          L"CommonFilesDataPath", folder_),
              0);
  }

  Platform::KernelHandle OpenAsAnotherProgram() const {
    return Testing::HoldFile(file_, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ | GENERIC_WRITE);
  }

  Platform::KernelHandle LockAsAnotherProgram() const {
    Platform::KernelHandle file = OpenAsAnotherProgram();
    OVERLAPPED start{};
    EXPECT_TRUE(LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start));
    return file;
  }

  // The file's time is set, because the clock may or may not have moved since the last save.
  void SaveAsAnotherProgram(std::string_view content, bool keepTime = false) const {
    const Platform::KernelHandle file = OpenAsAnotherProgram();
    FILETIME time;
    ASSERT_TRUE(GetFileTime(file.Get(), nullptr, nullptr, &time));
    Testing::WriteFile(file_, content);
    if (!keepTime) ++time.dwHighDateTime;
    ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &time));
  }

  const fs::path folder_ = Testing::MakeScratchFolder() / "not" / "there";
  const fs::path file_ = folder_ / "fwregistration.dat";
};

TEST_F(XmlFiles, AreCreatedFromTheirTemplatesOnlyForAWriter) {
  CONTINUE_IN_FRESH_PROCESS();
  EXPECT_EQ(RequestDocument(kStore, AccessMode::Read32BitView), Refused);
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_EQ(RequestDocument(StoreType::Product, kWrite), NotOpen);

  ASSERT_EQ(RequestDocument(kStore, kWrite), Ok);
  ASSERT_EQ(RequestDocument(StoreType::ConfigCommon, kWrite), Ok);
  EXPECT_EQ(Testing::ReadFile(file_),
            "<?xml version=\"1.0\" ?>\r\n<FWREG><FENWOLDREGISTRATION>\r\n</FENWOLDREGISTRATION>\r\n</FWREG>");
  EXPECT_EQ(Testing::ReadFile(folder_ / "fwapp_config.dat"),
            "<?xml version=\"1.0\" ?>\r\n<FWAPPCONFIG>\r\n<FENWOLD />\r\n<FENWOLDCOMMON />\r\n</FWAPPCONFIG>");

  // Two stores share the file.
  ASSERT_TRUE(OpenOrCreateXMLVersionNode(StoreType::ConfigProduct, 20, kWrite));
  ASSERT_TRUE(OpenXMLBranchNode(StoreType::ConfigCommon, kWrite)->CreateChildNode("Shared", kWrite));
  EXPECT_THAT(Testing::ReadFile(folder_ / "fwapp_config.dat"),
              AllOf(HasSubstr("<VERSION number=\"20.0\""), HasSubstr("<Shared")));
}

TEST_F(XmlFiles, LieUnderApplicationDataUnlessTheRegistryNamesAFolder) {
  const auto below = [](const char* variable, const char* name) {
    return std::string(std::getenv(variable)) + "\\COMMON FILES\\VARNIK\\FENWOLD\\" + name;
  };
  EXPECT_EQ(GetStoreFilePath(StoreType::ConfigCommon), folder_ / "fwapp_config.dat");
  EXPECT_EQ(GetStoreFilePath(StoreType::UserConfigCommon), below("APPDATA", "fwapp_cuconfig.dat"));
  ASSERT_EQ(RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\FenwoldCommon", L"CommonFilesDataPath"), 0);
  EXPECT_EQ(GetStoreFilePath(kStore), below("ProgramData", "fwregistration.dat"));
}

TEST_F(XmlFiles, AreReadAgainWhenAnotherProgramHasSaved) {
  CONTINUE_IN_FRESH_PROCESS();
  const auto earlier = Vesko();
  ASSERT_EQ(earlier->SetDWORDValue("Last", 2), Ok);
  CFWXMLDataReaderWriter store(kStore, AccessMode::Read);
  SaveAsAnotherProgram(kHandWritten);

  // A refused lock puts the reading off, and what is held stays in use.
  {
    const auto held = LockAsAnotherProgram();
    EXPECT_EQ(store.OpenNode({kStore, 20}, NodeLevel::Version, AccessMode::Read).status, NotOpen);
    EXPECT_EQ(store.GetNodeValueText("//Last"), "2");
  }
  uint32_t last = 0;
  EXPECT_EQ(Vesko(AccessMode::Read)->GetDWORDValue("Last", last), Ok);
  EXPECT_EQ(last, 3u);
  EXPECT_EQ(store.GetNodeValueText("//Last"), "3");
  EXPECT_EQ(earlier->GetDWORDValue("Last", last), Ok);
  EXPECT_EQ(last, 2u);
}

TEST_F(XmlFiles, AnEmptyFileCountsAsNewAndStaysUntilASave) {
  CONTINUE_IN_FRESH_PROCESS();
  Testing::WriteFile(file_, "");
  EXPECT_TRUE(OpenXMLBranchNode(kStore, kWrite));
  EXPECT_EQ(Testing::ReadFile(file_), "");
  EXPECT_TRUE(Vesko());
  EXPECT_THAT(Testing::ReadFile(file_), HasSubstr("<FLAVOR name=\"vesko\""));
}

TEST_F(XmlFiles, ASaveKeepsWhatOthersWroteEvenUnderTheSameFileTime) {
  CONTINUE_IN_FRESH_PROCESS();
  const auto flavor = Vesko();
  SaveAsAnotherProgram(kHandWritten, true);

  ASSERT_EQ(flavor->SetDWORDValue("Seats", 5), Ok);
  EXPECT_THAT(Testing::ReadFile(file_),
              AllOf(HasSubstr("<Owner>Ann &#20013; \xe9</Owner>"), HasSubstr("<Seats>5</Seats>")));
}

TEST_F(XmlFiles, AFolderSettingTooLongForAPathIsRefusedQuietly) {
  CONTINUE_IN_FRESH_PROCESS();
  const Testing::MessageBoxUser user(IDOK);
  const fs::path scratch = Testing::MakeScratchFolder();
  // With the backslash and the file name, the path has 261 characters.
  const std::string folder = scratch.string() + '\\' + std::string(242 - scratch.string().size() - 1, 'f');
  ASSERT_EQ((folder + "\\fwregistration.dat").size(), 261u);
  ASSERT_EQ(Platform::WriteRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Varnik\\FenwoldCommon", L"CommonFilesDataPath",
                                        Platform::ToWide(folder)),
            0);
  EXPECT_EQ(RequestDocument(kStore, kWrite), NotOpen);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(user.Seen().empty());
}

TEST_F(XmlFiles, NestedLockersTakeTheFileLockOnceAndHoldItUntilTheOuterEnds) {
  CONTINUE_IN_FRESH_PROCESS();
  ASSERT_EQ(RequestDocument(kStore, kWrite), Ok);
  const Platform::KernelHandle other = OpenAsAnotherProgram();
  const auto isFree = [&] {
    OVERLAPPED start{};
    if (!LockFileEx(other.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) return false;
    EXPECT_TRUE(UnlockFileEx(other.Get(), 0, 1, 0, &start));
    return true;
  };
  EXPECT_EQ(CXMLFileLocker(kStore, AccessMode::Read).Status(), Refused);
  EXPECT_TRUE(isFree());
  {
    const CXMLFileLocker outer(kStore, kWrite);
    ASSERT_EQ(outer.Status(), Ok);
    EXPECT_EQ(CXMLFileLocker(kStore, AccessMode::Full).Status(), Ok);
    EXPECT_FALSE(isFree());
  }
  EXPECT_TRUE(isFree());
}

std::string KindOf(const NodeResult<IFWDataNode>& made) {
  IFWDataNode* node = made.node.get();
  if (!node) return made.status == Ok ? "none" : "status " + std::to_string(int(made.status));
  if (dynamic_cast<CFWXMLFlavorNode*>(node)) return "flavor";
  if (dynamic_cast<CFWXMLVersionNode*>(node)) return "version";
  return dynamic_cast<CFWXMLBranchNode*>(node) ? "branch" : "plain";
}

// Configuration stores hold versions below 17 and common branches with versions, which no typed node stands for.
constexpr char kConfiguration[] =
    "<?xml version=\"1.0\" ?>\r\n<FWAPPCONFIG><FENWOLD><VERSION number=\"9.0\"/><VERSION number=\"20.0\">"
    "<FLAVOR name=\"kesh\"/></VERSION></FENWOLD><FENWOLDCOMMON><VERSION number=\"20.0\"><FLAVOR name=\"kesh\"/>"
    "</VERSION></FENWOLDCOMMON></FWAPPCONFIG>";

TEST_F(XmlFiles, ReaderWritersMakeTypedNodesOnlyWhereTheStoreHasThem) {
  CONTINUE_IN_FRESH_PROCESS();
  const fs::path config = folder_ / "fwapp_config.dat";
  Testing::WriteFile(config, kConfiguration);
  constexpr auto kProduct = StoreType::ConfigProduct;
  constexpr auto kCommon = StoreType::ConfigCommon;
  const struct {
    NodeAddress address;
    NodeLevel level;
    const char* opened;  // the node's class, or its status
  } cases[] = {
      {{kProduct, 20}, NodeLevel::Version, "version"},
      {{kProduct, 20, "kesh"}, NodeLevel::Flavor, "flavor"},
      {{kProduct, 20, "kesh"}, NodeLevel::Parameter, "plain"},
      {{kProduct}, NodeLevel::Branch, "branch"},
      {{kProduct, 9}, NodeLevel::Version, "none"},
      {{kCommon, 20}, NodeLevel::Version, "none"},
      {{kCommon, 20, "kesh"}, NodeLevel::Flavor, "none"},
      {{kStore, 0}, NodeLevel::Version, "none"},
      {{kStore, 16}, NodeLevel::Branch, "status -2"},
      {{kProduct, 40, "kesh"}, NodeLevel::Flavor, "status -2"},
      {{kProduct, 20}, NodeLevel::Flavor, "status -2"},
      {{kProduct, 21}, NodeLevel::Version, "status -2"},
  };
  CFWXMLDataReaderWriter store(kProduct, kWrite);
  for (const auto& [address, level, opened] : cases) {
    EXPECT_EQ(KindOf(store.OpenNode(address, level, kWrite)), opened)
        << "store " << int(address.store) << ", version " << address.version << ", level " << int(level);
  }
  DataStatus status;
  EXPECT_FALSE(store.NodeExists({kProduct, 40, "kesh"}, status));
  EXPECT_EQ(status, BadVersion);
  EXPECT_EQ(store.CreateNode({kProduct, 20}, NodeLevel::Flavor, kWrite).status, NotOpen);

  // What exists is handed out without a save; what is missing is appended, key attributes and all.
  const auto existing = store.CreateNode({kProduct, 20, "kesh"}, NodeLevel::Flavor, kWrite);
  ASSERT_TRUE(existing);
  EXPECT_FALSE(existing.created);
  EXPECT_EQ(Testing::ReadFile(config), kConfiguration);
  std::string name;
  EXPECT_EQ(existing->GetStringValue(nullptr, name), Ok);
  EXPECT_EQ(name, "kesh");
  const auto made = store.CreateNode({kProduct, 21, "vesko"}, NodeLevel::Flavor, kWrite);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made.created);
  const Platform::XmlDocument saved = Platform::CreateXmlDocument();
  ASSERT_TRUE(Platform::LoadXmlText(*saved, Platform::ToWide(Testing::ReadFile(config))));
  const auto last = Platform::SelectXmlNodes(*saved, L"/FWAPPCONFIG/FENWOLD/*[last()]/descendant-or-self::*");
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(Platform::XmlNodeName(*last[0]) + L' ' + Platform::XmlAttribute(*last[0], L"number").value_or(L""),
            L"VERSION 21.0");
  EXPECT_EQ(Platform::XmlNodeName(*last[1]) + L' ' + Platform::XmlAttribute(*last[1], L"name").value_or(L""),
            L"FLAVOR vesko");
}

// Takes its own name, the other writer's, and a folder to meet in.
CHILD_ROLE(XmlWriter) {
  NodeResult<CFWXMLFlavorNode> flavor = NotOpen;
  while (!flavor) flavor = Vesko();
  // Both have read the file before either writes to it.
  Testing::WriteFile(fs::path(arguments[2]) / arguments[0], "");
  while (!fs::exists(fs::path(arguments[2]) / arguments[1])) Sleep(1);
  for (int index = 0; index < 40; ++index) {
    const std::string name = arguments[0] + std::to_string(index);
    if (flavor->SetStringValue(name.c_str(), "x") == Ok) std::printf("%s\n", name.c_str());
  }
  return 0;
}

TEST_F(XmlFiles, TwoProcessesKeepEveryAcknowledgedWrite) {
  Testing::ChildProcess writers[] = {Testing::StartChildRole("XmlWriter", {"A", "B", folder_.string()}),
                                     Testing::StartChildRole("XmlWriter", {"B", "A", folder_.string()})};
  for (auto& writer : writers) ASSERT_EQ(writer.Wait(), 0u);
  const std::string content = Testing::ReadFile(file_);
  for (auto& writer : writers) {
    std::istringstream acknowledged(writer.Output());
    EXPECT_FALSE(acknowledged.str().empty());
    for (std::string name; acknowledged >> name;) EXPECT_THAT(content, HasSubstr('<' + name + ">x<"));
  }
}

// Every kind of change, each of which is expected to be refused.
void ExpectChangesRefused(CFWXMLFlavorNode& flavor, AccessMode mode,
                          const std::function<std::shared_ptr<void>()>& obstacle) {
  CFWXMLDataReaderWriter store(kStore, mode);
  const std::function<DataStatus()> changes[] = {
      [&] { return flavor.SetStringValue("Owner", "unsaved"); },
      [&] { return flavor.SetStringValue(nullptr, "unsaved"); },
      [&] { return flavor.CreateChildNode("unsaved", mode).status; },
      [&] { return flavor.DeleteNode(); },
      [&] {
        return store.CreateNode({kStore, 21, "unsaved"}, NodeLevel::Flavor, mode).status;
      },
      [&] {
        return store.DeleteNode({kStore, 20, "vesko", "Owner"}, mode);
      },
  };
  for (const auto& change : changes) {
    const auto held = obstacle();
    EXPECT_EQ(change(), Refused) << "change " << &change - changes;
  }
}

TEST_F(XmlFiles, AChangeThatWasNotSavedLeavesNoTrace) {
  CONTINUE_IN_FRESH_PROCESS();
  Testing::WriteFile(file_, kHandWritten);
  const auto flavor = Vesko();
  ExpectChangesRefused(*Vesko(AccessMode::Read32BitView).node, AccessMode::Read32BitView, [] { return nullptr; });
  ExpectChangesRefused(*flavor.node, kWrite, [] { return std::make_shared<Testing::FullDisk>(); });
  ExpectChangesRefused(*flavor.node, kWrite,
                       [&] { return std::make_shared<Platform::KernelHandle>(LockAsAnotherProgram()); });
  // A reader/writer made to read saves nothing, whatever access a call asks for.
  CFWXMLDataReaderWriter reader(kStore, AccessMode::Read);
  EXPECT_EQ(reader.CreateNode({kStore, 21, "unsaved"}, NodeLevel::Flavor, kWrite).status, Refused);
  EXPECT_EQ(reader.DeleteNode({kStore, 20, "vesko", "Owner"}, kWrite), Refused);
  EXPECT_TRUE(reader.CreateNode({kStore, 20, "vesko", "Owner"}, NodeLevel::Parameter, kWrite));
  EXPECT_EQ(Testing::ReadFile(file_), kHandWritten);

  ASSERT_EQ(flavor->SetStringValue("Saved", "yes"), Ok);
  std::vector<std::string> names;
  ASSERT_EQ(flavor->GetChildNames(names), Ok);
  EXPECT_THAT(names, ElementsAre("First", "Owner", "Last", "Saved"));
  EXPECT_THAT(Testing::ReadFile(file_), AllOf(Not(HasSubstr("unsaved")), HasSubstr(">Ann "), HasSubstr("\"vesko\"")));
}

TEST_F(XmlFiles, NamesCannotSteerAnExpressionOrSpoilTheFile) {
  CONTINUE_IN_FRESH_PROCESS();
  Testing::WriteFile(file_, kHandWritten);
  const auto flavor = Vesko();
  CFWXMLDataReaderWriter store(kStore, kWrite);
  for (const char* path : {"New/a b", "..", "*", "Owner[1]", "Owner|First", "17.0", "x:y"}) {
    EXPECT_EQ(store.CreateNode({kStore, 20, "vesko", path}, NodeLevel::Parameter, kWrite).status, NotOpen) << path;
    EXPECT_EQ(store.DeleteNode({kStore, 20, "vesko", path}, kWrite), NotOpen) << path;
    EXPECT_EQ(flavor->CreateChildNode(path, kWrite).status, NotOpen) << path;
    EXPECT_EQ(flavor->SetStringValue(path, "x"), NotOpen) << path;
  }
  EXPECT_EQ(flavor->SetStringValue("Owner", "bell\a"), Refused);
  EXPECT_EQ(OpenOrCreateXMLFlavorNode(kStore, 20, "bell\a", kWrite).status, NotOpen);
  EXPECT_EQ(store.DeleteNode({kStore, 33}, kWrite), BadVersion);
  EXPECT_EQ(Testing::ReadFile(file_), kHandWritten);

  const char* sly = "a/b' or \"x\" or @name=\"vesko";
  EXPECT_FALSE(OpenXMLFlavorNode(kStore, 20, "x\" or @name=\"vesko", kWrite));
  ASSERT_TRUE(store.CreateNode({kStore, 20, sly, "VERSIONS"}, NodeLevel::Parameter, kWrite));
  EXPECT_TRUE(OpenXMLFlavorNode(kStore, 20, sly, kWrite)->HasValue("VERSIONS"));
  EXPECT_EQ(store.SelectNodes("//FLAVOR").size(), 2u);
  EXPECT_EQ(store.CountChildrenAtPath({kStore, 20, "vesko"}), 3u);
  EXPECT_EQ(store.GetNodeValueText("//Last"), "3");
  EXPECT_EQ(store.GetNodeValueText("//VERSIONS"), std::nullopt);
}

TEST_F(XmlFiles, AValueIsNeverWrittenOverTheElementsBelowIt) {
  CONTINUE_IN_FRESH_PROCESS();
  const auto users = Vesko()->CreateChildNode("Users", kWrite);
  ASSERT_TRUE(users);
  ASSERT_EQ(users->SetStringValue("Ann", "admin"), Ok);
  const std::string before = Testing::ReadFile(file_);

  const auto flavor = Vesko();
  EXPECT_EQ(flavor->SetStringValue("Users", "x"), Refused);
  EXPECT_EQ(flavor->DeleteValue("Users"), Refused);
  EXPECT_EQ(users->SetStringValue(nullptr, "x"), Refused);
  EXPECT_EQ(Testing::ReadFile(file_), before);
  std::string role;
  EXPECT_EQ(Vesko()->OpenChildNode("Users", kWrite)->GetStringValue("Ann", role), Ok);
  EXPECT_EQ(role, "admin");
  EXPECT_EQ(users->SetStringValue("Ann", "guest"), Ok);
}

TEST_F(XmlFiles, ADamagedFileIsReportedOnceAndNeverOverwritten) {
  CONTINUE_IN_FRESH_PROCESS();
  const Testing::MessageBoxUser user(IDNO);
  const std::string damaged = std::string(kHandWritten).substr(0, 150);
  Testing::WriteFile(file_, damaged);
  EXPECT_EQ(Vesko().status, NotOpen);

  Testing::WriteFile(file_, kHandWritten);
  const auto flavor = Vesko();
  ASSERT_TRUE(flavor);
  Testing::WriteFile(file_, damaged);
  EXPECT_EQ(flavor->SetStringValue("Owner", "Bo"), NotOpen);
  EXPECT_EQ(Testing::ReadFile(file_), damaged);
  EXPECT_THAT(user.Seen(), ElementsAre(FieldsAre(
                               "Fenwold Error Message",
                               StartsWith("Fenwold has encountered an error reading the fwregistration.dat file."))));
}

TEST_F(XmlFiles, AFileThatCannotBeOpenedIsReportedOnce) {
  CONTINUE_IN_FRESH_PROCESS();
  const Testing::MessageBoxUser user(IDOK);
  Testing::WriteFile(file_, kHandWritten);
  const auto held = Testing::HoldFile(file_);
  EXPECT_EQ(Vesko().status, NotOpen);
  EXPECT_THAT(user.Seen(), ElementsAre(FieldsAre("Fenwold Error Message", AllOf(HasSubstr("It may be Read-Only"),
                                                                                testing::EndsWith(file_.string())))));
}

}  // namespace
