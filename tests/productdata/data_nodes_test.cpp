#include <functional>

#include <gmock/gmock.h>

#include "productdata/registry/registry_nodes.h"
#include "productdata/registry/registry_reader_writer.h"
#include "productdata/store_factories.h"
#include "productdata/xml/xml_nodes.h"

namespace {

using enum DataStatus;

constexpr AccessMode kWrite = AccessMode::ReadWrite;

std::string Shown(DataStatus status) { return "status " + std::to_string(static_cast<int>(status)); }

std::string Text(IFWDataNode& node, const char* name) {
  std::string text;
  return node.GetStringValue(name, text) == Ok ? text : Shown(node.Status());
}

std::string Number(IFWDataNode& node, const char* name) {
  uint32_t value = 0;
  return node.GetDWORDValue(name, value) == Ok ? std::to_string(value) : Shown(node.Status());
}

std::string Listed(IFWDataNode& node, DataStatus (IFWDataNode::*list)(std::vector<std::string>&)) {
  std::vector<std::string> names;
  if ((node.*list)(names) != Ok) return Shown(node.Status());
  std::ranges::sort(names);
  std::string text;
  for (const std::string& name : names) text += name + ';';
  return text;
}

std::string Reached(const IFWDataNode::Child& child) {
  if (!child) return Shown(child.status);
  return child.created ? "created" : "opened";
}

struct Step {
  int line;
  std::function<std::string(IFWDataNode&)> run;
  std::string inRegistry;
  std::string inXml = inRegistry;
};

#define DO(expression) __LINE__, [](IFWDataNode& node) -> std::string { return expression; }

// Each step works on what the earlier ones left.
const Step kSteps[] = {
    {DO(Shown(node.SetStringValue("Owner", "<A & 'B'>"))), "status 0"},
    {DO(Text(node, "Owner")), "<A & 'B'>"},
    {DO(Shown(node.SetDWORDValue("Seats", 0xFFFFFFFE))), "status 0"},
    {DO(Number(node, "Seats")), "4294967294"},
    {DO(Text(node, "Seats")), "status -6", "-2"},
    {DO(Number(node, "Owner")), "status -6", "0"},
    {DO(Text(node, "Absent")), "status 3", "status -2"},
    {DO(Shown(node.SetStringValue("Owner", nullptr))), "status -7"},
    {DO(Listed(node, &IFWDataNode::GetValueNames)), "Owner;Seats;", "-2;<A & 'B'>;"},
    {DO(Shown(node.SetStringValue("Owner", std::string(5000, 'x').c_str()))), "status 0"},
    {DO(Text(node, "Owner")), std::string(5000, 'x')},
    {DO(Shown(node.DeleteValue(""))), "status 1"},
    {DO(Shown(node.DeleteValue("Owner"))), "status 0"},
    {DO(Text(node, "Owner")), "status 3", "status -2"},
    {DO(std::to_string(node.HasValue("Owner"))), "0", "1"},
    {DO(std::to_string(node.HasValue(""))), "1", "0"},
    {DO(Reached(node.OpenChildNode("Users", kWrite))), "status 2", "status -2"},
    {DO(Reached(node.CreateChildNode("Users", kWrite))), "created"},
    {DO(Reached(node.CreateTypedChild("Users", kWrite))), "opened"},
    {DO(Reached(node.CreateChildNode("", kWrite))), "status -1"},
    {DO(Reached(node.CreateChildNode(std::string(250, 'n').c_str(), kWrite))), "status -11", "created"},
    {DO(Reached(node.CreateChildNode(std::string(1000, 'n').c_str(), kWrite))), "status -11"},
    {DO(Listed(node, &IFWDataNode::GetChildNames)), "Users;", "Owner;Seats;Users;" + std::string(250, 'n') + ';'},
    {DO(Shown(node.OpenChildNode("Users", AccessMode::Read)->SetStringValue("A", "b"))), "status 5"},
    {DO(Shown(node.DeleteNode())), "status -12", "status 0"},
    {DO(Reached(node.OpenChildNode("Users", kWrite))), "opened", "status -2"},
};

TEST(DataNodes, BehaveAlikeOnBothBackEndsButForTheirKnownDifferences) {
  for (const uint32_t version : {16, 17}) {
    const auto flavor = OpenOrCreateStoreNode({StoreType::Registration, version, "vesko"}, NodeLevel::Flavor, kWrite,
                                              BackendPreference::Any);
    ASSERT_TRUE(flavor.node && flavor.created);
    EXPECT_EQ(flavor->GetName(), version == 16
                                     ? "SOFTWARE\\VARNIK\\FENWOLDREGISTRATION\\16.0\\vesko"
                                     : R"(//FENWOLDREGISTRATION/VERSION[@number="17.0"]/FLAVOR[@name="vesko"])");
    for (const Step& step : kSteps) {
      EXPECT_EQ(step.run(*flavor.node), flavor->IsRegistryNode() ? step.inRegistry : step.inXml)
          << "version " << version << ", line " << step.line;
    }
  }
}

TEST(DataNodes, HandChildrenOverThroughArgumentsToo) {
  const auto flavor = OpenOrCreateStoreNode({StoreType::Registration, 15, "halvorn"}, NodeLevel::Flavor, kWrite,
                                            BackendPreference::Any);
  ASSERT_TRUE(flavor);
  std::unique_ptr<IFWDataNode> child;
  bool created = false;
  for (const bool isFirst : {true, false}) {
    ASSERT_EQ(flavor->CreateChild("Users", kWrite, child, created), Ok);
    EXPECT_EQ(created, isFirst);
  }
  EXPECT_EQ(Shown(flavor->OpenChild("Absent", kWrite, child)), "status 2");
  EXPECT_FALSE(child);
  ASSERT_EQ(flavor->OpenChild("Users", kWrite, child), Ok);
  EXPECT_THAT(child->GetName(), testing::EndsWith("halvorn\\Users"));
}

TEST(DataNodes, BackEndFollowsStoreVersionAndPreference) {
  const struct {
    uint32_t store, version;
    const char* byPreference;  // registry, XML or none
  } cases[] = {{0, 29, "R-RR"}, {4, 0, "R-RR"}, {1, 16, "R-RR"}, {1, 17, "-XXX"}, {1, 0, "RXXX"},
               {5, 9, "-XXX"},  {8, 0, "-XXX"}, {9, 0, "----"},  {10, 0, "----"}};
  for (const auto& [store, version, byPreference] : cases) {
    std::string found;
    for (const uint32_t preference : {0, 1, 2, 3}) {
      const auto made =
          CreateStoreReaderWriter(StoreType{store}, AccessMode::Read, BackendPreference{preference}, version);
      found += !made ? '-' : made->IsRegistry() ? 'R' : 'X';
      EXPECT_EQ(made.status, made ? Ok : store == 9 ? BadArgument : NotOpen);
    }
    EXPECT_EQ(found, byPreference) << "store " << store << ", version " << version;
  }
}

template <class Node>
bool IsA(const IFWDataNode::Child& child) {
  return dynamic_cast<Node*>(child.node.get());
}

TEST(DataNodes, TypedChildrenAreOfTheNextLevel) {
  const auto branch = CreateRootKeyNode(StoreType::UserProduct, kWrite);
  const auto legacy = branch->CreateTypedChild("9", kWrite);
  const auto flavored = branch->CreateTypedChild("12.0", kWrite);
  ASSERT_TRUE(IsA<CFWVersionNode>(legacy) && flavored->CreateChildNode("kesh", kWrite));
  EXPECT_EQ(legacy->GetName(), "Software\\Varnik\\Fenwold\\9.0");
  EXPECT_EQ(Reached(legacy->CreateTypedChild("unlisted", kWrite)), "created");
  EXPECT_FALSE(IsA<CFWFlavorNode>(legacy->OpenTypedChild("unlisted", kWrite)));
  EXPECT_TRUE(IsA<CFWFlavorNode>(flavored->OpenTypedChild("kesh", kWrite)));
  EXPECT_EQ(branch->OpenTypedChild("41", kWrite).status, BadVersion);
  EXPECT_FALSE(IsA<CFWBranchNode>(CreateRootKeyNode(StoreType::UserCommon, kWrite)));

  const auto xmlBranch = OpenOrCreateXMLBranchNode(StoreType::UserConfigProduct, kWrite);
  const auto xmlVersion = xmlBranch->CreateTypedChild("20", kWrite);
  ASSERT_TRUE(IsA<CFWXMLVersionNode>(xmlVersion));
  EXPECT_TRUE(IsA<CFWXMLFlavorNode>(xmlVersion->CreateTypedChild("kesh", kWrite)));
  EXPECT_EQ(Reached(xmlBranch->CreateChildNode("21.0", kWrite)), "created");
  EXPECT_EQ(Listed(*xmlBranch.node, &IFWDataNode::GetChildNames), "20.0;21.0;");
  EXPECT_EQ(Text(*xmlVersion.node, nullptr), "20.0");
  EXPECT_EQ(xmlVersion->SetStringValue("New", "x"), BadValueName);
  EXPECT_EQ(xmlVersion->SetStringValue("kesh", "zuvi"), Ok);
  EXPECT_EQ(Listed(*xmlVersion.node, &IFWDataNode::GetValueNames), "zuvi;");
  EXPECT_EQ(xmlBranch->OpenTypedChild("41", kWrite).status, BadVersion);
  EXPECT_EQ(xmlBranch->OpenTypedChild("33", kWrite).status, NotOpen);
}

TEST(RegistryNodes, ReadUnterminatedTextsAndCopyValuesOfBothKinds) {
  const auto source = CreateVersionKeyNode(StoreType::UserProduct, 20, kWrite);
  const auto target = CreateVersionKeyNode(StoreType::UserProduct, 21, kWrite);
  ASSERT_EQ(source->SetStringValue("", "unnamed"), Ok);
  EXPECT_EQ(Listed(*source.node, &IFWDataNode::GetValueNames), "");
  EXPECT_EQ(source->SetStringValue(nullptr, "x"), BadValueName);
  EXPECT_EQ(source->SetDWORDValue(std::string(256, 'n').c_str(), 1), BadValueName);
  ASSERT_EQ(source->SetDWORDValue("Seats", 5), Ok);
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Varnik\\Fenwold\\20.0", L"Cut", REG_SZ,
                            std::wstring(400, L'x').c_str(), 2 * MAX_PATH),
            0);

  ASSERT_EQ(target->CopyValuesFrom(*source.node), Ok);
  EXPECT_EQ(Text(*target.node, ""), "unnamed");
  EXPECT_EQ(Number(*target.node, "Seats"), "5");
  EXPECT_EQ(Text(*target.node, "Cut"), std::string(MAX_PATH, 'x'));
  EXPECT_EQ(ReadStoreRootValue(StoreType::UserProduct, "Cut", 20), std::string(MAX_PATH, 'x'));
  EXPECT_EQ(target->DeleteNode(), Ok);
  EXPECT_EQ(target->DeleteNode(), NotOpen);
}

TEST(RegistryNodes, DeleteTheKeyOfTheirOwnView) {
  ASSERT_TRUE(CreateVersionKeyNode(StoreType::Product, 22, kWrite));
  ASSERT_EQ(
      RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Varnik\\Fenwold\\22.0", L"", REG_NONE, nullptr, 0),
      0);
  ASSERT_EQ(CreateVersionNode(StoreType::Product, 22, AccessMode::Read32BitView)->DeleteNode(), Ok);
  EXPECT_TRUE(CreateVersionNode(StoreType::Product, 22, AccessMode::Read));
  EXPECT_FALSE(CreateVersionNode(StoreType::Product, 22, AccessMode::Read32BitView));
}

TEST(ReaderWriters, CreateTestAndDeleteByAddress) {
  for (const StoreType store : {StoreType::UserProduct, StoreType::ConfigProduct}) {
    const auto access = OpenStoreReaderWriter(store, kWrite, BackendPreference::Any, 25);
    const bool registry = access->IsRegistry();
    const NodeAddress address{store, 25, "kesh", registry ? "A\\B" : "A/B"};
    DataStatus status;
    EXPECT_FALSE(access->NodeExists(address, status));
    EXPECT_EQ(Reached(access->CreateNode(address, NodeLevel::Parameter, kWrite)), "created");
    EXPECT_TRUE(access->NodeExists(address, status));
    EXPECT_EQ(access->DeleteNode(address, AccessMode::Read), Refused);
    EXPECT_EQ(access->DeleteNode(address, kWrite), Ok);
    EXPECT_FALSE(access->NodeExists(address, status));
    EXPECT_TRUE(access->NodeExists({store, 25, "kesh", "A"}, status));

    EXPECT_EQ(access->OpenNode({store, 33}, NodeLevel::Version, kWrite).status, registry ? BadVersion : NotOpen);
    EXPECT_EQ(access->OpenNode({store, 25}, NodeLevel::Flavor, kWrite).status, registry ? OutOfMemory : NotOpen);
    EXPECT_EQ(
        access->CreateNode({store, 25, "kesh", std::string(1100, 'n').c_str()}, NodeLevel::Parameter, kWrite).status,
        PathTooLong);
  }
  EXPECT_EQ(CFWRegDataReaderWriter(StoreType::Registration, kWrite)
                .OpenNode({StoreType::Registration, 20}, NodeLevel::Branch, kWrite)
                .status,
            NotOpen);
}

}  // namespace
