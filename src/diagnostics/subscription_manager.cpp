#include "diagnostics/subscription_manager.h"

#include "diagnostics/filters.h"
#include "diagnostics/subscription_document.h"
#include "platform/com_apartment.h"
#include "platform/com_error.h"
#include "platform/com_types.h"

namespace Util {
namespace {

bool ParseFile(IXMLDOMDocument2& document, std::wstring_view path) {
  VARIANT_BOOL parsed = VARIANT_FALSE;
  Platform::ThrowIfFailed(document.load(Platform::Variant(path).Get(), &parsed));
  return parsed == VARIANT_TRUE;
}

template <class Parse>
void LoadQuietly(OpsSubscriptionManager& manager, const char* group, Parse parse, const char* source) {
  try {
    const Platform::ComApartment apartment;
    const Platform::XmlDocument document = Platform::CreateXmlDocument();
    if (parse(*document, Platform::ToWide(Platform::ViewOf(source)))) manager.LoadDocument(group, *document);
  } catch (...) {
    // Diagnostics have nowhere to report their own failures, or those of a context's factories.
  }
}

}  // namespace

OpsSubscriptionManager::OpsSubscriptionManager() {
  RegisterClass<NumLockFilter>("NUM_LOCK_FILTER");
  RegisterClass<EventTypeFilter>("EVENT_TYPE_FILTER");
  RegisterClass<LevelFilter>("LEVEL_FILTER");
  RegisterClass<FuncNameFilter>("FUNC_NAME_FILTER");
  RegisterClass<FuncSigFilter>("FUNC_SIG_FILTER");
  RegisterClass<MessageFilter>("MESSAGE_FILTER");
  RegisterClass<FileNameFilter>("FILE_NAME_FILTER");
  RegisterClass<INIValueFilter>("INI_VALUE_FILTER");
  RegisterClass<AllFilter>("ALL");
  RegisterClass<AnyFilter>("ANY");
  RegisterClass<ExcludeFilter>("EXCLUDE");
}

void OpsSubscriptionManager::LoadDocument(const char* group, IXMLDOMDocument2& document) {
  LoadSubscriptionDocument(handlers_, group, document);
}

void OpsSubscriptionManager::LoadFile(const char* group, const char* path) {
  LoadQuietly(*this, group, ParseFile, path);
}

void OpsSubscriptionManager::LoadXml(const char* group, const char* text) {
  LoadQuietly(*this, group, Platform::LoadXmlText, text);
}

}  // namespace Util
