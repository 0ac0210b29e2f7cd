// Names and addresses of machines. A failed lookup gives the empty text.
//
// WinSock is the client's to start: until it has, only the adapter's address can be found.
#pragma once

#include "util/tstring.h"

struct _IP_ADAPTER_ADDRESSES_LH;

namespace Util {

// Kept for the life of the process once it is known.
TString GetHostName();

// IPv4 addresses in dotted form. This machine's is kept for five seconds, and beyond that while lookups fail.
TString GetLocalIPAddress();
TString GetHostIPAddress(const char* hostName);

// The name of the machine with that dotted address. The outcome is reported as a status.
TString GetMachineName(const char* address);

// A hardware address in upper-case hex digits: the greatest among the Ethernet adapters, else among the wireless ones.
TString GetAdapterAddress();
TString ChooseAdapterAddress(const _IP_ADAPTER_ADDRESSES_LH* adapters);

// The adapter's address, else the host name.
TString GetMachineId();

}  // namespace Util
