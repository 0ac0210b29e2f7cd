#include "diagnostics/test_engine.h"

#include <utility>

namespace Testing {
namespace {

constexpr char kGroup[] = "Test";

TestEngine* current = nullptr;

}  // namespace

class TestEngine::Recorder : public Util::OpsMessageHandler {
 public:
  explicit Recorder(const Util::AttributeSet& attributes = {})
      : tag_(attributes.GetString("tag").CStr()), priority_(attributes.GetBool("priority")) {}

  bool IsSame(const char*, const Util::AttributeSet&) const override { return false; }
  bool IsPriority() const override { return priority_; }

  bool Handle(const Util::OpsEvent& event) override {
    if (current->onRecord) current->onRecord(event);
    const std::lock_guard lock(current->lock_);
    current->recorded_.push_back(tag_ + event.message);
    return priority_;
  }

 private:
  const std::string tag_;
  const bool priority_;
};

TestEngine::TestEngine() { current = this; }

TestEngine::~TestEngine() {
  Util::Ops::Instance()->Shutdown();
  auto& subscriptions = Util::OpsSubscriptionManager::Instance();
  for (const char* group : {kGroup, "Default"}) subscriptions.RemoveGroup(group);
  for (const auto& file : std::filesystem::directory_iterator(folder))
    subscriptions.RemoveGroup(file.path().string().c_str());
}

void TestEngine::Start() {
  // A search that finds nothing is a CHECKPOINT event, which the defaults would log.
  if (withDefaults) WriteFile(folder / "empty.ops", "<OPS/>");
  Util::Ops::Instance()->Initialize(this);
}

void TestEngine::Subscribe(const std::string& elements) {
  auto& subscriptions = Util::OpsSubscriptionManager::Instance();
  subscriptions.RemoveGroup(kGroup);
  subscriptions.LoadXml(kGroup, ("<OPS>" + elements + "</OPS>").c_str());
}

Texts TestEngine::Take() {
  const std::lock_guard lock(lock_);
  return std::exchange(recorded_, {});
}

void TestEngine::RegisterHandlerFactories(Util::OpsMessageHandlerManager* handlers) {
  handlers->RegisterClass<Recorder>("RECORD");
}

void TestEngine::AddDefaultSubscriptions(Util::OpsSubscriptionManager* subscriptions) {
  if (withDefaults) OpsContext::AddDefaultSubscriptions(subscriptions);
}

bool Publish(const std::string& message, Util::OpsEventLevel level, Util::OpsEventType type) {
  return Util::Ops::Instance()->PublishEvent(type, level, {"src\\print\\spooler.cpp", 57, "Spool", "bool Spool(int)"},
                                             message.c_str());
}

void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto draft = MakeScratchFolder() / "draft";
  WriteFile(draft, bytes);
  ASSERT_TRUE(Eventually([&] { return MoveFileExW(draft.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING); }));
}

bool Eventually(const std::function<bool()>& condition) {
  for (const ULONGLONG end = GetTickCount64() + 20000; GetTickCount64() < end; Sleep(5)) {
    if (condition()) return true;
  }
  return false;
}

}  // namespace Testing
