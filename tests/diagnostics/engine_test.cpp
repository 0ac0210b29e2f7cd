/*
 * Runs the diagnostics engine with real subscription files, a second module and child processes,
 * and compares the texts that were recorded. Events go through Publish or Ops::Instance(), the
 * loaded subscriptions pick and tag them, and engine.Take() hands over what arrived. Peer stands
 * for another module, which finds the active engine through a named record in shared memory. The
 * engine, the store of pending events and that record belong to the whole process, so tests that
 * need them untouched begin with CONTINUE_IN_FRESH_PROCESS. The last-error switches are tested in
 * a child process for each setting, because they are read once and then kept.
 */
#include <algorithm>
#include <cstring>
#include <thread>

#include "diagnostics/shared_memory.h"
#include "diagnostics/test_engine.h"
#include "platform/module.h"
#include "platform/text.h"
#include "settings/rerouted_ini_functions.h"
#include "util/error_context.h"
#include "util/pending_ops_events.h"

namespace Util {
namespace {

using testing::ElementsAre;
using Testing::Publish;

struct Engine : testing::Test {
  Testing::TestEngine engine;
};

// Loads the second module for as long as the object lives and looks up its exports by name at each
// call. After Unload no other method may be called, since there is no module left to search.
class Peer {
 public:
  bool Publish(const char* message) const { return Find<bool(const char*)>("PeerPublish")(message); }
  void StartEngine() const { Find<void()>("PeerStartEngine")(); }
  void Unload() { module_.Reset(); }

 private:
  template <class Function>
  Function* Find(const char* name) const {
    // Function must match the signature of the export, as the name alone says nothing about it.
    return Platform::FindExport<Function>(module_.Get(), name);
  }

  Platform::LibraryHandle module_{LoadLibraryW(Testing::BuiltFile("ops_peer.dll").c_str())};
};

// The process id in the name gives each process a bridge of its own; the suffix leads to objects
// that belong to it, such as the mutex.
std::string BridgeName(const char* suffix = "") {
  return Platform::Format("Local\\PID=%lu::Varnik::Fenwold::Ops::OpsBridge%s", GetCurrentProcessId(), suffix);
}

// As a module sees it that knows only the contract.
std::string BridgeRecord() {
  const Platform::KernelHandle mapping(OpenFileMappingA(FILE_MAP_READ, FALSE, BridgeName().c_str()));
  const Platform::UniqueHandle<void*, UnmapViewOfFile> view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 168));
  // If the mapping does not exist, no view can be made and the text "missing" is returned, which
  // no test takes for an empty record.
  return view ? std::string(static_cast<const char*>(view.Get()), 168) : "missing";
}

TEST_F(Engine, ReplaysTheSubscribedStoredEventsInOrderAndStoresNoneAfterShutdown) {
  CONTINUE_IN_FRESH_PROCESS();
  Testing::WriteFile(
      engine.folder / "a.OPS",
      "<OPS><RECORD><ANY><LEVEL_FILTER level='LVL_WARNING'/><EVENT_TYPE_FILTER type='DUMP'/></ANY></RECORD>"
      "<RECORD tag='unasked '><EXCLUDE><MESSAGE_FILTER regexp='^.$'/></EXCLUDE></RECORD></OPS>");
  // The folder is searched by extension: .OPS counts in capitals, but .opsx must not be taken for
  // it.
  Testing::WriteFile(engine.folder / "b.opsx", "<OPS><RECORD tag='wrong file '/></OPS>");
  // Nothing is active yet, so these events are stored and judged by the subscriptions once the
  // engine starts.
  Publish("A");
  Publish("level", LVL_INFO_DETAIL);
  Publish("B", LVL_NA, DUMP);
  Publish("type", LVL_NA, CHECKPOINT);
  Publish("C");
  Ops::Instance()->Initialize(nullptr);
  EXPECT_FALSE(Ops::Instance()->IsActive());
  engine.Start();
  Publish("D");
  Ops::Instance()->Shutdown();
  Publish("E");
  EXPECT_THAT(engine.Take(), ElementsAre("A", "B", "C", "D"));
  // E came after the shutdown, so it must be neither recorded nor left in the store.
  EXPECT_FALSE(PendingOpsEvents::Instance().TakeFirst());
  EXPECT_EQ(Ops::Instance()->GetContext(), nullptr);
}

TEST_F(Engine, TakesTheEventsOfAnotherModuleWhileItIsActive) {
  CONTINUE_IN_FRESH_PROCESS();
  const Peer peer;
  EXPECT_FALSE(peer.Publish("too early"));
  engine.Start();
  engine.Subscribe("<RECORD/><BREAK><MESSAGE_FILTER regexp='stop'/></BREAK>");

  // The record as the other module reads it: 1 in the first octet, the address of the interface in
  // octets 8 to 15, and zeros elsewhere.
  std::string expected(168, '\0');
  expected[0] = 1;
  // The conversion to the interface has to come before the copy, since it may change the address.
  const IOpsBridge1* const address = Ops::Instance();
  std::memcpy(&expected[8], &address, 8);
  EXPECT_EQ(BridgeRecord(), expected);

  engine.onRecord = [&](const OpsEvent& event) {
    const SourceLocation& place = event.location;
    EXPECT_EQ(
        Platform::Format("%u %u %s%s %s", event.type, event.level, place.GetPrefix(), place.function, place.signature),
        "5 4 peer.cpp (7) : Send void Send()");
    // An event published from inside the handler must neither hang nor call the handler again
    // without end. It is dropped, as the list taken below shows.
    peer.Publish("from the handler");
  };
  // The return value tells whether a BREAK matched, not whether the event was recorded: "go" is
  // recorded and still gives false.
  EXPECT_FALSE(peer.Publish("go"));
  EXPECT_TRUE(peer.Publish("stop"));
  Ops::Instance()->Shutdown();
  EXPECT_FALSE(peer.Publish("stop, too late"));
  EXPECT_THAT(engine.Take(), ElementsAre("go", "stop"));
  // After the shutdown the record is cleared but still there, so a module that looks finds no
  // engine rather than an old address.
  EXPECT_EQ(BridgeRecord(), std::string(168, '\0'));
}

TEST_F(Engine, OfAnotherModuleIsUsedUntilThatUnloads) {
  CONTINUE_IN_FRESH_PROCESS();
  Peer peer;
  peer.StartEngine();
  EXPECT_TRUE(Publish("forwarded"));

  // One event is lost to a thread that dies with the mutex, but no thread is shut out.
  const Platform::KernelHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, BridgeName("::Mutex").c_str()));
  // The thread ends while it owns the mutex, which leaves the mutex abandoned to the next thread
  // that waits for it.
  std::jthread([&] { EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), WAIT_OBJECT_0); }).join();
  EXPECT_FALSE(Publish("lost"));
  // This needs a thread of its own. A Windows mutex lets its owner in again, so the main thread
  // would not notice if it had failed to release it.
  std::jthread([] { EXPECT_TRUE(Publish("forwarded")); }).join();

  peer.Unload();
  // If something still held the module, the rest of the test would show nothing.
  ASSERT_EQ(GetModuleHandleA("ops_peer.dll"), nullptr);
  EXPECT_FALSE(Publish("stored"));
  EXPECT_EQ(PendingOpsEvents::Instance().TakeFirst().value().message, "stored");
}

TEST_F(Engine, StaysRegisteredWhenAModuleThatRegisteredEarlierUnloads) {
  Peer peer;
  peer.StartEngine();
  engine.Start();
  peer.Unload();
  // The peer registered first, but the record is the engine's by now, so the peer must not clear
  // it when it goes.
  EXPECT_EQ(BridgeRecord()[0], 1);
}

TEST_F(Engine, FollowsAnEditedSubscriptionFileWhileOtherThreadsPublish) {
  const auto file = engine.folder / "live.ops";
  const auto subscription = [](const std::string& word) {
    // The tag and the pattern come from the same word, so a good text always has the form "red
    // red".
    return "<OPS><RECORD tag='" + word + " '><MESSAGE_FILTER regexp='^(" + word + ")+$'/></RECORD></OPS>";
  };
  Testing::WriteFile(file, subscription("red"));
  engine.Start();

  std::vector<std::jthread> publishers;
  for (const char* word : {"red", "green", "blue"}) {
    publishers.emplace_back([word](const std::stop_token& stop) {
      for (; !stop.stop_requested(); SwitchToThread()) Ops::Instance()->Message(FW_HERE, LVL_WARNING, "%s", word);
    });
  }
  const auto arrives = [&](const std::string& expected) {
    return Testing::Eventually([&] {
      const Testing::Texts texts = engine.Take();
      // A text such as "red green" would mean that one event met the pattern of one subscription
      // and the tag of another. Both good forms are allowed, since old texts may still be waiting
      // after a change.
      const auto isMismatch = [](const std::string& text) { return text != "red red" && text != "green green"; };
      EXPECT_EQ(std::ranges::count_if(texts, isMismatch), 0);
      return std::ranges::count(texts, expected) > 0;
    });
  };
  ASSERT_TRUE(arrives("red red"));

  // Loads that come faster than the monitor would allow.
  for (int round = 0; round < 30; ++round) {
    OpsSubscriptionManager::Instance().RemoveGroup(file.string().c_str());
    OpsSubscriptionManager::Instance().LoadFile(file.string().c_str(), file.string().c_str());
  }
  // The file cannot be parsed, so the old subscription must go without a new one in its place.
  Testing::ReplaceWholeFile(file, "<OPS><RECORD></OPS>");
  ASSERT_TRUE(Testing::Eventually([] { return !Ops::Instance()->IsTypeEnabled(MESSAGE); }));
  ASSERT_TRUE(Testing::Eventually([&] {
    // The pause lets the monitor's debounce run out before the next save. A save that falls inside
    // it is never reported later, so waiting longer would not help and the file has to be saved
    // again.
    Sleep(1200);
    Testing::ReplaceWholeFile(file, subscription("green"));
    Sleep(300);
    return Ops::Instance()->IsTypeEnabled(MESSAGE);
  }));
  EXPECT_TRUE(arrives("green green"));
}

TEST(SharedRecord, IsNamedByItsScope) {
  const std::string process = "Local\\PID=" + std::to_string(GetCurrentProcessId());
  const std::pair<SharingScope, std::string> kCases[] = {
      {SharingScope::Thread, process + "::TID=" + std::to_string(GetCurrentThreadId()) + "::Name"},
      {SharingScope::Session, "Local\\Name"},
      {SharingScope::Machine, "Global\\Name"},
  };
  for (const auto& [scope, name] : kCases) {
    SharedMemory<int> record(scope);
    ASSERT_TRUE(record.Open("Name"));
    EXPECT_TRUE(Platform::KernelHandle(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()))) << name;
  }
  SharedMemory<int> unnamed(SharingScope::Session);
  // Without a name the record makes up a unique one in braces, in the session's namespace.
  ASSERT_TRUE(unnamed.Open(nullptr));
  EXPECT_THAT(unnamed.ObjectName(), testing::MatchesRegex(R"(Local\\\{\w+-\w+-\w+-\w+-\w+\})"));
}

// The last-error code after a publish that starts with 1234 and whose handler leaves 99.
CHILD_ROLE(LastErrorAfterPublishing) {
  Testing::TestEngine engine;
  engine.Start();
  engine.Subscribe("<RECORD/>");
  engine.onRecord = [](const OpsEvent&) { SetLastError(99); };
  // The switches have been read by now.
  std::filesystem::remove(ErrorContext::BuildSwitchPath("components\\OCD_SetLastError.INI").CStr());
  SetLastError(1234);
  Publish("event");
  // 7 is the answer for a lost code, so that it cannot be confused with a child that broke down in
  // some other way.
  return GetLastError() == 1234 ? 0 : 7;
}

TEST(LastError, SurvivesAPublishUnlessEitherSwitchIsOff) {
  const auto survives = [] {
    const DWORD exitCode = Testing::StartChildRole("LastErrorAfterPublishing").Wait();
    EXPECT_THAT(exitCode, testing::AnyOf(0u, 7u));
    return exitCode == 0;
  };
  EXPECT_TRUE(survives());

  const std::filesystem::path hostFile = ErrorContext::BuildSwitchPath("FWW.INI").CStr();
  // This file serves for one run only, because the child removes it after reading the switches.
  // The loop below then tests FWW.INI alone.
  Testing::WriteFile(hostFile.parent_path() / "components/OCD_SetLastError.INI", "[SetLastError]\r\nEnabled=2\r\n");
  EXPECT_FALSE(survives());

  for (const char* value : {"0", "1"}) {
    ASSERT_TRUE(_UtilWritePrivateProfileString("SetLastError", "Enabled", value, hostFile.string().c_str(), "", 0));
    EXPECT_EQ(survives(), *value == '1');
  }
}

}  // namespace
}  // namespace Util
