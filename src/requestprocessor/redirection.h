// The two request processors that can take the local host's place. Both have the methods of IRequestProcessor3.
#pragma once

#include "platform/windows.h"

#include <string>

#include "idl/fwxmlrp2.h"
#include "platform/com_ptr.h"

struct RedirectTarget {
  FWXMLRPConnectionType type;
  // Its name in last-error texts and most log lines, and in the lines about the search for it.
  const char* name;
  const char* searchName;
  Platform::ComPtr<IRequestProcessor3> (*create)();

  // The site numbers of failed calls. A call whose number is 0 leaves no last-error text.
  struct Sites {
    int openConnection;
    int closeConnection;
    int beginSession;
    int processRequest;
    int endSession;
  } sites;

  std::string NotInstalledText() const { return std::string("Could not find installation of ") + name + " client"; }
};

// For desktop company files on another machine, and for the online edition.
extern const RedirectTarget kRemoteProcessor;
extern const RedirectTarget kOnlineProcessor;

// The processor to which a connection passes its calls, if there is one.
class RedirectedProcessor {
 public:
  // Creates the target's processor in place of any other. False when it is not installed.
  [[nodiscard]] bool Find(const RedirectTarget& target);
  void Reset() { processor_.Reset(); }

  explicit operator bool() const { return static_cast<bool>(processor_); }
  bool LeadsTo(const RedirectTarget& target) const { return processor_ && target_ == &target; }

  // Only while there is one. A call holds its own reference, since the connection may be closed before it returns.
  Platform::ComPtr<IRequestProcessor3> Processor() const { return processor_; }
  Platform::ComPtr<IRequestProcessor3> operator->() const { return processor_; }
  const RedirectTarget& Target() const { return *target_; }

 private:
  const RedirectTarget* target_ = nullptr;
  Platform::ComPtr<IRequestProcessor3> processor_;
};
