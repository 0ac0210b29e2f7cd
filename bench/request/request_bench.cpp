// Usage: request_bench REFERENCE KILOBYTES
// Prints the microseconds of ProcessRequest for a request of that size, and those of the reference:
//   direct            against fww.exe: the same host calls, made without the module
//   direct-and-parse  against fww.exe: those calls and one read_xml of the request
//   parse             against a host in this process that answers at once: one read_xml of the request
//   small-requests    against that host: as much text in requests of 1 KB; both times are for one KB
//   parser-alone      no module and no host: one read_xml of the request, and of as much text in pieces of 1 KB; both
//                     times are for one KB, and show how much of the growth is the parser's own

#include "platform/windows.h"

#include <sstream>
#include <string>

#include <boost/property_tree/xml_parser.hpp>

#include "idl/fwxmlrp2.h"
#include "idl/host.h"
#include "platform/com_types.h"
#include "standin/in_process_host.h"
#include "support/timing.h"

namespace {

using Bench::Require;
using Platform::Bstr;
using Platform::ComPtr;

constexpr size_t kKilobyte = 1024;

// Four customers for each KB, padded with blanks to the exact size.
std::string RequestText(int kilobytes) {
  constexpr char kCustomer[] =
      "<CustomerAddRq requestID=\"17\"><CustomerAdd><Name>Alder Joinery</Name><BillAddress><Addr1>12 Mill Lane</Addr1>"
      "<City>Northam</City></BillAddress><Phone>555-0117</Phone></CustomerAdd></CustomerAddRq>\n";
  std::string text = "<?xml version=\"1.0\" ?>\n<FWXML><FWXMLMsgsRq onError=\"stopOnError\">\n";
  for (int customer = 0; customer < 4 * kilobytes; ++customer) text += kCustomer;
  text += "</FWXMLMsgsRq></FWXML>";
  return text.append(kilobytes * kKilobyte - text.size(), ' ');
}

void Parse(const std::string& text) {
  std::istringstream stream(text);
  boost::property_tree::ptree document;
  boost::property_tree::read_xml(stream, document);
}

class ModuleSession {
 public:
  ModuleSession() {
    Require(Platform::CreateInstance(CLSID_RequestProcessor3, processor_));
    Require(processor_->OpenConnection(nullptr, Bstr(L"Benchmark").Get()));
    Require(processor_->BeginSession(Bstr(StandIn::kDemoCompanyFile).Get(), fwFileOpenDoNotCare, ticket_.Put()));
  }

  void Send(const Bstr& request) const {
    Require(processor_->ProcessRequest(ticket_.Get(), request.Get(), Bstr().Put()));
  }

 private:
  ComPtr<IRequestProcessor6> processor_;
  Bstr ticket_;
};

class DirectSession {
 public:
  DirectSession() {
    ComPtr<ICoLocatorClient> locator;
    ComPtr<IUnknown> host;
    ComPtr<SDKRequestProcessor> processor;
    Require(Platform::CreateInstance(CLSID_CoLocatorClient, locator));
    Require(locator->SmartGetFenwold(host.Put()));
    Require(host.QueryTo(application_));
    Require(application_->get_RequestProcessor(processor.Put()));
    Require(processor.QueryTo(processor_));
    Require(processor_->SDKOpenFile4(fileName_.Get(), StandIn::kEitherMode, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr, 0, processId_, nullptr, appInfo_.Put(), file_.Put()));
  }

  void Send(const Bstr& request) const {
    VARIANT_BOOL answer = VARIANT_FALSE;
    Require(application_->get_CompanyFileIsOpen(&answer));
    Require(application_->get_CurrentOrPreviousCompanyFileName(Bstr().Put()));
    Require(appInfo_.As<ISDK3rdPartyAppInfo2>()->get_IsAccessAllowed2(processId_, &answer));
    Require(processor_->ProcessXMLRequest5(fileName_.Get(), request.Get(), file_.Get(), appInfo_.Get(), processId_,
                                           ticket_.Get(), Bstr().Put()));
  }

 private:
  const Bstr fileName_{StandIn::kDemoCompanyFile};
  const Bstr ticket_{L"1234567890"};
  const long processId_ = static_cast<long>(GetCurrentProcessId());
  ComPtr<IHostApplication> application_;
  ComPtr<SDKRequestProcessor5> processor_;
  ComPtr<ISDK3rdPartyAppInfo> appInfo_;
  ComPtr<ICompanyFile> file_;
};

void MeasureAgainstHostProgram(int kilobytes, bool referenceParses) {
  const Platform::ComApartment apartment;
  const ModuleSession session;
  const DirectSession direct;
  const std::string text = RequestText(kilobytes);
  const Bstr request(text);
  const auto reference = [&] {
    direct.Send(request);
    if (referenceParses) Parse(text);
  };
  Bench::PrintWallTimes([&] { session.Send(request); }, reference);
}

void MeasureInProcess(int kilobytes, bool referenceParses) {
  const StandIn::InProcessHost host;
  host->script.SetRecording(false);
  host->fixedResponse = L"<FWXML/>";
  const ModuleSession session;
  const std::string text = RequestText(kilobytes);
  const Bstr request(text);
  const auto send = [&] { session.Send(request); };
  if (referenceParses) return Bench::PrintWallTimes(send, [&] { Parse(text); });

  const Bstr smallRequest(RequestText(1));
  const auto sendInPieces = [&] {
    for (int piece = 0; piece < kilobytes; ++piece) session.Send(smallRequest);
  };
  Bench::PrintWallTimes(send, sendInPieces, kilobytes);
}

void MeasureParserAlone(int kilobytes) {
  const std::string text = RequestText(kilobytes);
  const std::string piece = RequestText(1);
  const auto parseInPieces = [&] {
    for (int count = 0; count < kilobytes; ++count) Parse(piece);
  };
  Bench::PrintWallTimes([&] { Parse(text); }, parseInPieces, kilobytes);
}

}  // namespace

int main(int argc, char** argv) {
  const int kilobytes = argc == 3 ? std::atoi(argv[2]) : 0;
  const std::string_view reference = kilobytes > 0 ? argv[1] : "";
  if (reference == "direct" || reference == "direct-and-parse") {
    MeasureAgainstHostProgram(kilobytes, reference != "direct");
  } else if (reference == "parse" || reference == "small-requests") {
    MeasureInProcess(kilobytes, reference == "parse");
  } else if (reference == "parser-alone") {
    MeasureParserAlone(kilobytes);
  } else {
    std::fputs("usage: request_bench direct|direct-and-parse|parse|small-requests|parser-alone KILOBYTES\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
