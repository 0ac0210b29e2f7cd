/*
 * Carries out one change to a store's shared document as a transaction. The constructor runs
 * Begin, which takes the lock and reloads the file. Each edit then records how to reverse itself
 * before it touches the document. A successful Save drops those steps, and the destructor runs
 * whatever steps are left.
 */
#include "productdata/xml/xml_change.h"

#include "platform/com_error.h"
#include "platform/com_types.h"
#include "platform/text.h"

using Platform::Bstr;
using Platform::ThrowIfFailed;
using Platform::Variant;
using Platform::XmlNode;

// Begin fills `locker_` and `document_`, so `status_` must stay the last member declared: members
// are initialised in that order.
XmlChange::XmlChange(StoreType store, AccessMode mode) : store_(store), mode_(mode), status_(Begin()) {}

// Runs newest first, because each step expects the document as its own edit left it. This body
// ends before `locker_` is destroyed, so the undo still happens under the lock. Results are
// ignored, since a step may belong to an edit that failed.
XmlChange::~XmlChange() {
  for (; !undoSteps_.empty(); undoSteps_.pop_back()) undoSteps_.back()();
}

DataStatus XmlChange::Begin() {
  if (IsReadOnly(mode_)) return DataStatus::Refused;
  auto& accessor = CFWXMLDataFileAccessor::Instance();
  DataStatus status;
  // A store has nothing to lock before its first document request.
  accessor.GetDocument(document_, store_, mode_, status);
  if (status != DataStatus::Ok) return DataStatus::NotOpen;
  if (locker_.emplace(store_, mode_).Status() != DataStatus::Ok) return DataStatus::Refused;

  // Two saves can carry the same file time, and starting from the older would erase the newer.
  const bool isCurrent =
      accessor.ReloadStore(store_, mode_) == DataStatus::Ok && accessor.GetDocument(document_, store_, mode_, status);
  return isCurrent ? DataStatus::Ok : DataStatus::NotOpen;
}

void XmlChange::Append(const XmlNode& parent, const XmlNode& child) {
  // Recorded first, because growing the vector can throw, and an edit already made would then have
  // no undo.
  undoSteps_.emplace_back([parent, child] { parent->removeChild(child.Get(), XmlNode().Put()); });
  ThrowIfFailed(parent->appendChild(child.Get(), XmlNode().Put()), parent.Get());
}

XmlNode XmlChange::AppendElement(const XmlNode& parent, const XmlStep& step) {
  XmlNode element;
  ThrowIfFailed(
      document_->createNode(Variant(long{NODE_ELEMENT}).Get(), Bstr(step.tag).Get(), Bstr(L"").Get(), element.Put()),
      document_.Get());
  if (!element) throw Platform::ComError(E_FAIL);
  // The key is set before the element is attached, so the shared document does not hold a version
  // or flavor element without its key.
  if (step.key) SetAttributeText(element, KeyAttributeOf(step.tag), *step.key);
  Append(parent, element);
  return element;
}

void XmlChange::Remove(const XmlNode& node) {
  XmlNode parent, next;
  ThrowIfFailed(node->get_parentNode(parent.Put()), node.Get());
  ThrowIfFailed(node->get_nextSibling(next.Put()), node.Get());
  // A node without a parent gives a null pointer with a success code, which ThrowIfFailed lets
  // through.
  if (!parent) throw Platform::ComError(E_FAIL);
  // The next sibling marks the old place, and VT_NULL makes insertBefore append when there was
  // none. If A and then B are removed from A, B, C, the undo puts B before C first, so that A
  // finds B there again.
  undoSteps_.emplace_back([parent, node, next] {
    VARIANT before{};
    V_VT(&before) = next ? VT_UNKNOWN : VT_NULL;
    V_UNKNOWN(&before) = next.Get();
    parent->insertBefore(node.Get(), before, XmlNode().Put());
  });
  ThrowIfFailed(parent->removeChild(node.Get(), XmlNode().Put()), parent.Get());
}

void XmlChange::SetAttributeText(const XmlNode& node, const wchar_t* name, const std::string& text) {
  Platform::XmlElement element;
  ThrowIfFailed(node.QueryTo(element));
  // std::function needs a lambda that can be copied; the shared pointers let its copies use one
  // Bstr and one Variant.
  const auto attribute = std::make_shared<Bstr>(name);
  const auto old = std::make_shared<Variant>();
  ThrowIfFailed(element->getAttribute(attribute->Get(), old->Put()), element.Get());
  undoSteps_.emplace_back([element, attribute, old] {
    // An attribute that did not exist before reads as something other than VT_BSTR, so undoing it
    // means removing it, not setting it to empty text.
    old->Type() == VT_BSTR ? element->setAttribute(attribute->Get(), old->Get())
                           : element->removeAttribute(attribute->Get());
  });
  ThrowIfFailed(element->setAttribute(attribute->Get(), Variant(Platform::ToWide(text)).Get()), element.Get());
}

void XmlChange::SetElementText(const XmlNode& element, const std::string& text) {
  if (const wchar_t* key = KeyAttributeOf(Platform::ToAnsi(Platform::XmlNodeName(*element)))) {
    return SetAttributeText(element, key, text);
  }
  for (const XmlNode& child : Platform::XmlChildren(*element)) Remove(child);
  if (text.empty()) return;
  Platform::ComPtr<IXMLDOMText> content;
  ThrowIfFailed(document_->createTextNode(Bstr(text).Get(), content.Put()), document_.Get());
  Append(element, content);
}

DataStatus XmlChange::Save() {
  const DataStatus status = CFWXMLDataFileAccessor::Instance().SaveStore(store_, mode_);
  // On failure the steps stay, and the destructor takes the edits back. After a success, further
  // edits can be undone only as far back as this save.
  if (status == DataStatus::Ok) undoSteps_.clear();
  return status;
}
