#include <algorithm>
#include <cstdlib>

#include "platform/text.h"
#include "platform/xml_text.h"
#include "productdata/names.h"
#include "productdata/xml/xml_change.h"
#include "productdata/xml/xml_nodes.h"

using Platform::ToAnsi;
using Platform::ToWide;
using Platform::XmlNode;

namespace {

std::string TagOf(const XmlNode& node) { return ToAnsi(Platform::XmlNodeName(*node)); }

std::optional<std::string> GetAttributeText(const XmlNode& element, const wchar_t* name) {
  const auto text = Platform::XmlAttribute(*element, name);
  return text ? std::optional(ToAnsi(*text)) : std::nullopt;
}

// An element that is empty, or has several child nodes, holds no value.
std::optional<std::string> GetElementText(const XmlNode& element) {
  if (const wchar_t* key = KeyAttributeOf(TagOf(element))) return GetAttributeText(element, key);
  return Platform::XmlChildren(*element).size() == 1 ? TypedTextOf(*element) : std::nullopt;
}

size_t CountChildElements(const XmlNode& parent) {
  return std::ranges::count_if(Platform::XmlChildren(*parent),
                               [](const XmlNode& child) { return bool(child.As<IXMLDOMElement>()); });
}

XmlNode FirstChildNamed(const XmlNode& parent, const char* tag) {
  const auto children = Platform::XmlChildren(*parent);
  const auto child = std::ranges::find(children, tag, TagOf);
  return child != children.end() ? *child : nullptr;
}

}  // namespace

CFWAppXMLParameterNode::CFWAppXMLParameterNode(StoreType store, XmlNode element, AccessMode mode, std::string path)
    : store_(store), mode_(mode), path_(std::move(path)), element_(std::move(element)) {
  if (Keep([&] { return Bind(); }) == DataStatus::Ok) return;
  element_.Reset();
  if (SUCCEEDED(Result())) SetResult(E_FAIL);
}

DataStatus CFWAppXMLParameterNode::Bind() {
  DataStatus status;
  if (!CFWXMLDataFileAccessor::Instance().GetDocument(document_, store_, mode_, status)) {
    return status != DataStatus::Ok ? status : DataStatus::NotOpen;
  }
  if (path_.empty()) return DataStatus::BadArgument;
  if (path_.size() > kMaxXPathLength) return DataStatus::PathTooLong;
  HRESULT result = S_OK;
  if (!element_) element_ = SelectXMLNode(document_, path_.c_str(), result);
  SetResult(result);
  return element_ ? DataStatus::Ok : DataStatus::NotOpen;
}

// The element held so far may belong to an earlier reading of the file.
DataStatus CFWAppXMLParameterNode::Refresh(const XmlChange& change) {
  if (change.Status() != DataStatus::Ok) return change.Status();
  XmlNode current = Platform::SelectXmlNode(*document_, ToWide(path_));
  if (!current) return DataStatus::NotOpen;
  element_ = std::move(current);
  return DataStatus::Ok;
}

CFWAppXMLParameterNode::Kind CFWAppXMLParameterNode::GetNodeKind() const {
  const std::string tag = element_ ? TagOf(element_) : "";
  if (tag == kProductTag || tag == kRegistrationTag || tag == kCommonTag) return Kind::Branch;
  if (tag == kVersionTag) return Kind::Version;
  return tag == kFlavorTag ? Kind::Flavor : Kind::Other;
}

XmlStep CFWAppXMLParameterNode::StepTo(const std::string& name) const {
  const std::string tag = TagOf(element_);
  if ((tag == kProductTag || tag == kRegistrationTag) && IsVersionNumberText(name))
    return {std::string(kVersionTag), name};
  return tag == kVersionTag ? XmlStep{std::string(kFlavorTag), name} : XmlStep{name};
}

std::string CFWAppXMLParameterNode::BuildChildPath(const std::string& name) const {
  return path_ + StepTo(name).XPath();
}

XmlNode CFWAppXMLParameterNode::FindChildElement(const std::string& name) const {
  return Platform::SelectXmlNode(*document_, ToWide(BuildChildPath(name)));
}

DataStatus CFWAppXMLParameterNode::CheckChildName(const char* name) {
  if (IsMissing(name)) return DataStatus::BadArgument;
  if (!StepTo(name).IsValid()) {
    SetErrorText(Platform::Format("XML cannot hold the name '%s'.", name));
    return DataStatus::NotOpen;
  }
  return BuildChildPath(name).size() > kMaxXPathLength ? DataStatus::PathTooLong : DataStatus::Ok;
}

DataStatus CFWAppXMLParameterNode::GetStringValue(const char* name, std::string& text) {
  text.clear();
  return WithElement([&] {
    const XmlNode holder = IsMissing(name) ? element_ : FirstChildNamed(element_, name);
    const auto value = holder ? GetElementText(holder) : std::nullopt;
    if (value) text = *value;
    return value ? DataStatus::Ok : DataStatus::NotOpen;
  });
}

DataStatus CFWAppXMLParameterNode::GetDWORDValue(const char* name, uint32_t& value) {
  std::string text;
  const DataStatus status = GetStringValue(name, text);
  value = std::atoi(text.c_str());
  return status;
}

DataStatus CFWAppXMLParameterNode::SetStringValue(const char* name, const char* text) {
  return WithElement([&] {
    if (IsReadOnly(mode_)) return DataStatus::Refused;
    if (!text) return DataStatus::NoText;
    if (!Platform::IsXmlText(ToWide(text))) return DataStatus::Refused;
    if (!IsMissing(name)) {
      if (const DataStatus status = CheckChildName(name); status != DataStatus::Ok) return status;
    }

    XmlChange change(store_, mode_);
    if (const DataStatus status = Refresh(change); status != DataStatus::Ok) return status;
    XmlNode holder = IsMissing(name) ? element_ : FindChildElement(name);
    if (!holder) {
      if (GetNodeKind() == Kind::Branch || GetNodeKind() == Kind::Version) return DataStatus::BadValueName;
      holder = change.AppendElement(element_, {name});
    }
    // A text takes the whole content of its element, so writing one over child elements would throw them away.
    if (!KeyAttributeOf(TagOf(holder)) && CountChildElements(holder) > 0) return DataStatus::Refused;
    change.SetElementText(holder, text);
    return change.Save();
  });
}

DataStatus CFWAppXMLParameterNode::SetDWORDValue(const char* name, uint32_t value) {
  return SetStringValue(name, std::to_string(static_cast<int32_t>(value)).c_str());
}

bool CFWAppXMLParameterNode::HasValue(const char* name) {
  bool found = false;
  WithElement([&] {
    if (IsMissing(name)) return DataStatus::Ok;
    const DataStatus status = CheckChildName(name);
    found = status == DataStatus::Ok && FindChildElement(name);
    return status;
  });
  return found;
}

DataStatus CFWAppXMLParameterNode::DeleteValue(const char* name) {
  return Keep([&] { return IsMissing(name) ? DataStatus::BadValueName : SetStringValue(name, ""); });
}

DataStatus CFWAppXMLParameterNode::GetValueNames(std::vector<std::string>& names) { return ListChildren(false, names); }

DataStatus CFWAppXMLParameterNode::GetChildNames(std::vector<std::string>& names) { return ListChildren(true, names); }

DataStatus CFWAppXMLParameterNode::ListChildren(bool byTag, std::vector<std::string>& names) {
  names.clear();
  return WithElement([&] {
    std::vector<std::string> found;
    for (const XmlNode& child : Platform::XmlChildren(*element_)) {
      if (!child.As<IXMLDOMElement>()) continue;
      std::optional<std::string> name = TagOf(child);
      if (const wchar_t* key = KeyAttributeOf(*name)) {
        name = GetAttributeText(child, key);
      } else if (!byTag) {
        name = TypedTextOf(*child);
      }
      if (name) found.push_back(std::move(*name));
    }
    names = std::move(found);
    return DataStatus::Ok;
  });
}

DataStatus CFWAppXMLParameterNode::DeleteNode() {
  return WithElement([&] {
    XmlChange change(store_, mode_);
    if (const DataStatus status = Refresh(change); status != DataStatus::Ok) return status;
    try {
      change.Remove(element_);
    } catch (const Platform::ComError& error) {
      SetComError(error);
      return DataStatus::NoElement;
    }
    return change.Save();
  });
}

IFWDataNode::Child CFWAppXMLParameterNode::MakeChild(XmlNode element, const std::string& name, AccessMode mode) const {
  if (!element) return DataStatus::NotOpen;
  auto child = std::make_unique<CFWAppXMLParameterNode>(store_, std::move(element), mode, BuildChildPath(name));
  if (child->Status() != DataStatus::Ok) return child->Status();
  return {std::move(child)};
}

IFWDataNode::Child CFWAppXMLParameterNode::OpenChildNode(const char* name, AccessMode mode) {
  return WithElement([&]() -> Child {
    if (const DataStatus status = CheckChildName(name); status != DataStatus::Ok) return status;
    return MakeChild(FindChildElement(name), name, mode);
  });
}

IFWDataNode::Child CFWAppXMLParameterNode::CreateChildNode(const char* name, AccessMode mode, const char*) {
  return WithElement([&]() -> Child {
    if (!IsMissing(name) && IsReadOnly(mode_)) return DataStatus::Refused;
    if (const DataStatus status = CheckChildName(name); status != DataStatus::Ok) return status;

    XmlChange change(store_, mode_);
    const DataStatus refreshed = Refresh(change);
    // Opening what exists needs no lock.
    if (XmlNode existing = FindChildElement(name); existing && refreshed != DataStatus::NotOpen) {
      return MakeChild(std::move(existing), name, mode);
    }
    if (refreshed != DataStatus::Ok) return refreshed;

    XmlNode element = change.AppendElement(element_, StepTo(name));
    if (const DataStatus status = change.Save(); status != DataStatus::Ok) return status;
    Child child = MakeChild(std::move(element), name, mode);
    child.created = true;
    return child;
  });
}
