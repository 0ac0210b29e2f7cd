#pragma once

#include "idl/host.h"
#include "requestprocessor/support/client.h"
#include "standin/in_process_host.h"

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

// A client and a scriptable host, with an empty log and no switches. Every host object must be released in the end.
// The module's waits take no time, and are noted in Waits().
class ProcessorTest : public testing::Test {
 protected:
  ProcessorTest();
  ~ProcessorTest() override;

  // A fresh client and log, and a host that no longer runs or misbehaves.
  void Restart();
  // The content of fwsdk.ini for the next connection.
  static void Configure(const std::string& ini);
  static std::vector<DWORD>& Waits();

  StandIn::Script& Script() const { return host_->script; }
  const Texts& ArgumentsOf(const char* call) const { return Script().Last(call).arguments; }
  // The calls since the last time this was asked.
  Texts TakeCalls() const;
  // The user has started the host and opened a file.
  void UserOpens(const std::filesystem::path& file, long mode = StandIn::kSingleUser) const;

  StandIn::InProcessHost host_;
  Client client_;
};

// While it lives, no host is installed.
class HiddenInstallation {
 public:
  HiddenInstallation();
  ~HiddenInstallation();
};
