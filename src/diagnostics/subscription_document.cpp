#include "diagnostics/subscription_document.h"

#include <stdexcept>

#include "platform/com_error.h"
#include "platform/com_types.h"

namespace Util {
namespace {

using Platform::ThrowIfFailed;

// Loading, matching and destroying a tree all recurse, and matching does so on the stack of whoever publishes.
constexpr int kDeepestFilter = 200;

std::vector<Platform::XmlNode> ElementsIn(IXMLDOMNode& parent) { return Platform::SelectXmlNodes(parent, L"*"); }

std::string TagOf(IXMLDOMNode& element) { return Platform::ToAnsi(Platform::XmlNodeName(element)); }

AttributeSet AttributesOf(IXMLDOMNode& element) {
  AttributeSet attributes;
  OpsMessageHandlerManager::ReadElementAttributes(element, attributes);
  return attributes;
}

// The filters that the element holds.
void AddFiltersFromElement(IXMLDOMNode& element, SubscriptionFilterParent& parent, int depth) {
  for (const Platform::XmlNode& child : ElementsIn(element)) {
    if (depth > kDeepestFilter) throw std::length_error("filters are nested too deeply");
    OpsSubscriptionFilter* const filter = parent.AddChild(TagOf(*child).c_str(), AttributesOf(*child));
    if (auto* const inner = dynamic_cast<SubscriptionFilterParent*>(filter))
      AddFiltersFromElement(*child, *inner, depth + 1);
  }
}

void CreateSubscriptionFromElement(OpsMessageHandlerManager& handlers, const char* group, IXMLDOMNode& element) {
  handlers.AddSubscription(group, TagOf(element).c_str(), AttributesOf(element), [&](OpsSubscription& subscription) {
    AddFiltersFromElement(element, subscription.GetRoot(), 1);
  });
}

}  // namespace

void LoadSubscriptionDocument(OpsMessageHandlerManager& handlers, const char* group, IXMLDOMDocument2& document) {
  Platform::ComPtr<IXMLDOMNodeList> candidates;
  ThrowIfFailed(document.getElementsByTagName(Platform::Bstr(L"OPS").Get(), candidates.Put()));
  Platform::XmlNode subscriptions;
  ThrowIfFailed(candidates->nextNode(subscriptions.Put()));
  if (!subscriptions) return;
  for (const Platform::XmlNode& element : ElementsIn(*subscriptions))
    CreateSubscriptionFromElement(handlers, group, *element);
}

}  // namespace Util
