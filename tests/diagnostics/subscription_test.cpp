#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "diagnostics/test_engine.h"
#include "fileaccess/crt_shims.h"
#include "fileaccess/path_redirector.h"
#include "fileaccess/win32_shims.h"
#include "settings/rerouted_ini_functions.h"
#include "util/exception.h"

namespace {
std::atomic<size_t> allocations = 0;
// Runs once, wherever the next allocation is made.
std::atomic<const std::function<void()>*> onAllocation = nullptr;
}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (const auto* const action = onAllocation.exchange(nullptr)) (*action)();
  if (void* const block = std::malloc(size + 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace Util {
namespace {

using testing::ElementsAre;
using Testing::Publish;

struct Subscriptions : testing::Test {
  Subscriptions() { engine.Start(); }

  Testing::TestEngine engine;
  OpsMessageHandlerManager& handlers = OpsMessageHandlerManager::Instance();
  OpsSubscriptionManager& manager = OpsSubscriptionManager::Instance();
};

std::string Nested(int depth) {
  std::string opening, closing;
  for (int level = 0; level < depth; ++level) {
    opening += "<ALL>";
    closing += "</ALL>";
  }
  return opening + closing;
}

TEST_F(Subscriptions, FilterTreesPassTheirEventsAndAnnounceTheirMasks) {
  const OpsEvent kEvents[] = {
      {MESSAGE, LVL_INFO_DETAIL, {"src\\net\\link.cpp", 1, "Open", "bool Link::Open(int)"}, "detail"},
      {MESSAGE, LVL_WARNING, {"src\\disk.cpp", 2, "Save", "void Save()"}, "warning"},
      {MESSAGE, LVL_SEVERE_ERROR, {"src\\disk.cpp", 3, "Open", "void Open()"}, "severe ERROR 42"},
      {CHECKPOINT, LVL_NA, {nullptr, 4, nullptr, nullptr}, "checkpoint"},
  };
  const struct {
    std::string filters;
    const char* passed;  // by first letter
    OpsMasks masks = {0x3FFF, 0x7F};
  } kCases[] = {
      {"", "dwsc"},
      {"<ALL/><EXCLUDE/> text <!-- comment --> <UNKNOWN><ANY/></UNKNOWN>", "dwsc"},
      {"<ANY/>", "", {}},
      {"<NUM_LOCK_FILTER/>", ""},
      {"<level_filter LEVEL='LVL_WARNING'><ANY/></level_filter>", "ws", {0x20, 0x78}},
      {"<LEVEL_FILTER level='LVL_NA'/>", "dwsc"},
      {"<LEVEL_FILTER level='lvl_warning'/>", "", {0x20, 0}},
      {"<EVENT_TYPE_FILTER type='MESSAGE'/>", "dws", {0x20, 0x7E}},
      {"<EVENT_TYPE_FILTER type='CHECKPOINT'/>", "c", {0x40, 0}},
      {"<EVENT_TYPE_FILTER type='message'/>", "", {}},
      {"<MESSAGE_FILTER regexp='error [0-9]+$'/>", "s"},
      {"<MESSAGE_FILTER regexp='('/>", ""},
      {"<FILE_NAME_FILTER/>", "dws"},
      {R"(<FILE_NAME_FILTER regexp='^src\\net'/>)", "d"},
      {"<FUNC_NAME_FILTER regexp='^open$'/>", "ds"},
      {"<FUNC_SIG_FILTER regexp='^void'/><FUNC_NAME_FILTER regexp='Open'/>", "s"},
      {"<ANY><LEVEL_FILTER level='LVL_ERROR'/><EVENT_TYPE_FILTER type='CHECKPOINT'/></ANY>", "sc", {0x60, 0x70}},
      {"<EXCLUDE><LEVEL_FILTER level='LVL_WARNING'/></EXCLUDE>", "dc", {0x3FDF, 0x07}},
      {"<EXCLUDE><MESSAGE_FILTER regexp='^d'/><MESSAGE_FILTER regexp='^c'/></EXCLUDE>", "ws", {}},
      {"<ANY><ALL><LEVEL_FILTER level='LVL_WARNING'/><FUNC_NAME_FILTER regexp='Save'/></ALL></ANY>", "w", {0x20, 0x78}},
      {Nested(200), "dwsc"},
      {Nested(201), "", {}},
      {Nested(100'000), "", {}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.filters.substr(0, 100));
    engine.Subscribe("<RECORD>" + test.filters + "</RECORD>");
    for (const OpsEvent& event : kEvents) handlers.DispatchEvent(event);
    std::string passed;
    for (const std::string& message : engine.Take()) passed += message.front();
    EXPECT_EQ(passed, test.passed);
    EXPECT_EQ(handlers.GetMasks().types, test.masks.types);
    EXPECT_EQ(handlers.GetMasks().levels, test.masks.levels);
  }
}

TEST_F(Subscriptions, AnIniFilterPassesWhileTheValueDiffers) {
  const std::string file = (engine.folder / "switches.ini").string();
  engine.Subscribe("<RECORD><INI_VALUE_FILTER file_name='" + file +
                   "' group='G' key='K' expected_value='on'/></RECORD>");
  Publish("missing");
  for (const char* value : {"ON", "off"}) {
    ASSERT_TRUE(_UtilWritePrivateProfileString("G", "K", value, file.c_str(), "", 0));
    Publish(value);
  }
  EXPECT_THAT(engine.Take(), ElementsAre("missing", "off"));
}

TEST_F(Subscriptions, ANumLockFilterPassesWhileTheKeyIsDown) {
  engine.Subscribe("<RECORD><NUM_LOCK_FILTER/></RECORD>");
  // Twice, so that both states of the toggle are seen and the keyboard is left as it was.
  for (int press = 0; press < 2; ++press) {
    keybd_event(VK_NUMLOCK, 0, KEYEVENTF_EXTENDEDKEY, 0);
    Publish("down");
    keybd_event(VK_NUMLOCK, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    Publish("up");
  }
  EXPECT_THAT(engine.Take(), ElementsAre("down", "down"));
}

TEST_F(Subscriptions, AFactoryThatThrowsEndsTheLoadQuietly) {
  struct FaultyFilter : AnyFilter {
    FaultyFilter() { throw Exception(Status::Failed()); }
  };
  manager.RegisterClass<FaultyFilter>("FAULTY");
  engine.Subscribe("<RECORD tag='before '/><RECORD tag='faulty '><FAULTY/></RECORD><RECORD tag='after '/>");
  Publish("it");
  EXPECT_THAT(engine.Take(), ElementsAre("before it"));
}

TEST_F(Subscriptions, AnUnknownEventTypeIsReportedButNotToTheSubscriptionInTheMaking) {
  engine.Subscribe("<RECORD/><RECORD tag='unfinished '><EVENT_TYPE_FILTER type='message'/></RECORD>");
  EXPECT_THAT(engine.Take(), ElementsAre("Error in EVENT_TYPE_FILTER: \"message\" is not a valid event type\n"));
}

TEST_F(Subscriptions, OnlyTheFirstOpsElementCountsAndGroupsGoByName) {
  manager.LoadXml("one", "<a><b><OPS><record tag='1'/><NONE><RECORD/></NONE></OPS></b><OPS><RECORD/></OPS></a>");
  manager.LoadXml("one", "<OPS><RECORD/>");
  manager.LoadXml("one", "<RECORD/>");
  manager.LoadXml("two", "<OPS><RECORD tag='2'/></OPS>");
  Publish("a");
  manager.RemoveGroup("ONE");
  Publish("b");
  manager.RemoveGroup("two");
  EXPECT_THAT(engine.Take(), ElementsAre("1a", "2a", "2b"));
  EXPECT_FALSE(manager.IsTypeSubscribed(MESSAGE));

  EXPECT_EQ(manager.AddSubscription("one", "NONE", {}), nullptr);
  EXPECT_TRUE(manager.IsTypeSubscribed(MESSAGE) && manager.IsLevelSubscribed(LVL_NA));
}

TEST_F(Subscriptions, PriorityHandlersComeFirstAndABreakEndsTheDispatch) {
  CONTINUE_IN_FRESH_PROCESS();
  engine.Subscribe(
      "<RECORD tag='1 '/><BREAK><MESSAGE_FILTER regexp='stop|dump'/></BREAK><RECORD tag='2 '/>"
      "<RECORD tag='0 ' priority='true'/>");
  EXPECT_FALSE(Publish("go"));
  EXPECT_TRUE(Publish("stop"));
  EXPECT_THAT(engine.Take(), ElementsAre("0 go", "1 go", "2 go", "0 stop", "1 stop"));
  EXPECT_FALSE(Publish("301 or 305 crash dump"));
  EXPECT_THAT(engine.Take(), testing::SizeIs(2));
}

TEST_F(Subscriptions, EventsFromInsideAHandlerOrFilterAreDroppedAndAnExceptionReachesThePublisher) {
  struct PublishingFilter : OpsSubscriptionFilter {
    bool Matches(const OpsEvent&) const override { return !Publish("from the filter"); }
  };
  manager.RegisterClass<PublishingFilter>("Publishing");
  engine.Subscribe("<RECORD><PUBLISHING/></RECORD>");

  engine.onRecord = [](const OpsEvent&) { throw std::runtime_error("handler"); };
  EXPECT_THROW(Publish("first"), std::runtime_error);
  engine.onRecord = [](const OpsEvent&) {
    Publish("from the handler");
    std::jthread([] { Publish("from another thread"); });
  };
  Publish("second");
  EXPECT_THAT(engine.Take(), ElementsAre("second"));
}

TEST_F(Subscriptions, AnUnsubscribedEventIsNeitherFormattedNorAllocated) {
  engine.Subscribe("<RECORD><EVENT_TYPE_FILTER type='DUMP'/></RECORD>");
  const auto* const unreadable = reinterpret_cast<const char*>(1);
  PathRedirector::Instance();
  const size_t before = allocations;
  Ops::Instance()->Message(FW_HERE, LVL_ERROR, "%s", unreadable);
  OpsMessageContext(LVL_ERROR, MESSAGE, FW_HERE).Publish("%s", unreadable);
  Verify(false, unreadable, FW_HERE);
  { const OpsFunctionTracer tracer({"", 1, unreadable, ""}); }
  _FWCreateFile("missing", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr, unreadable, 1);
  char path[MAX_PATH];
  _FW_tmakepath_s(path, sizeof path, "C", "a folder", "a name", "txt", unreadable, 1);
  EXPECT_EQ(allocations, before);

  // With the type subscribed, only Message still asks for the level.
  engine.Subscribe(
      "<RECORD><LEVEL_FILTER level='LVL_ERROR'/></RECORD><RECORD><EXCLUDE><NUM_LOCK_FILTER/></EXCLUDE></RECORD>");
  Ops::Instance()->Message(FW_HERE, LVL_WARNING, "%s", unreadable);
  OpsMessageContext(LVL_WARNING, MESSAGE, FW_HERE).Publish("let through");
  EXPECT_THAT(engine.Take(), ElementsAre("let through"));
}

TEST_F(Subscriptions, ASubscriptionThatIsRemovedWhileItMatchesLastsUntilThatIsDone) {
  struct RemovingFilter : OpsSubscriptionFilter {
    explicit RemovingFilter(bool& destroyed) : destroyed(destroyed) {}
    ~RemovingFilter() override { destroyed = true; }
    bool Matches(const OpsEvent&) const override {
      const bool& gone = destroyed;
      std::jthread([] { OpsSubscriptionManager::Instance().RemoveGroup("brief"); });
      return !gone;
    }
    bool& destroyed;
  };
  bool destroyed = false;
  manager.AddSubscription("brief", "RECORD", {})->AddFilterObject(std::make_unique<RemovingFilter>(destroyed));
  Publish("first");
  EXPECT_TRUE(destroyed);
  Publish("second");
  EXPECT_THAT(engine.Take(), ElementsAre("first"));
}

// The memory manager reports its failures from wherever it was called, the locked redirector included.
void InsideTheRedirector(const std::function<void()>& action) {
  const TString path = "a name that is too long for a short string";
  onAllocation = &action;
  PathRedirector::Redirect(path);
}

TEST(LockOrder, AnEventMayBePublishedFromInsideTheRedirector) {
  CONTINUE_IN_FRESH_PROCESS();
  Testing::TestEngine engine;
  Testing::WriteFile(engine.folder / "a.ops",
                     "<OPS><RECORD><LEVEL_FILTER level='LVL_WARNING'/>"
                     "<INI_VALUE_FILTER file_name='FWW.INI' group='G' key='K' expected_value='on'/></RECORD></OPS>");
  PathRedirector::Instance().SetEnabled(true);
  // The first event of a process asks the redirector where the last-error switches are.
  InsideTheRedirector([] { Publish("first"); });
  engine.Start();
  InsideTheRedirector([] { Publish("through the settings store"); });

  std::atomic<bool> handlerRuns = false;
  engine.onRecord = [&](const OpsEvent&) {
    handlerRuns = true;
    PathRedirector::Redirect("file");
  };
  std::jthread other;
  InsideTheRedirector([&] {
    other = std::jthread([] { Publish("waits for the redirector"); });
    EXPECT_TRUE(Testing::Eventually([&] { return handlerRuns.load(); }));
    Publish("must not wait for that handler");
  });
  other.join();
  EXPECT_THAT(engine.Take(), ElementsAre("first", "through the settings store", "waits for the redirector"));
}

}  // namespace
}  // namespace Util
