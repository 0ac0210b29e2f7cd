// The stand-in host inside a test's own process, where it can be scripted and watched:
//
//   StandIn::InProcessHost host;
//   host->generation = 3;
//   host->script.Fail("SDKOpenFile3", 0x80042580, L"Not authorised.");
//   ... drive the module, with StandIn::kDemoCompanyFile as the company file ...
//   EXPECT_EQ(host->script.Last("SDKOpenFile3").arguments[3], "My application");
//   EXPECT_EQ(host->liveObjects, 0);
#pragma once

#include "platform/windows.h"

#include <memory>
#include <vector>

#include "platform/com_apartment.h"
#include "standin/host/classes.h"
#include "standin/host/host.h"

namespace StandIn {

// While it lives, this thread's apartment gets the host's classes from it, whatever is installed. Every thread needs
// its own. RemoteRequestProcessor, OnlineRequestProcessor and CallerIdentity start out withheld: see Script::Offer.
class InProcessHost {
 public:
  // Also writes the demo company file when that is missing.
  InProcessHost();

  Host* operator->() const { return host_.get(); }

 private:
  Platform::ComApartment apartment_;
  std::shared_ptr<Host> host_ = std::make_shared<Host>();
  std::vector<ClassRegistration> registrations_;
};

}  // namespace StandIn
