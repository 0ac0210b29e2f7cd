#include <algorithm>
#include <climits>
#include <cstring>

#include "productdata/names.h"
#include "productdata/registry/registry_accessor.h"
#include "productdata/registry/registry_nodes.h"

namespace {

constexpr size_t kMaxValueNameLength = 255;
// Room for the registry's longest name at two bytes to a character. It must not be more: RegEnumValueA takes the size
// as a SHORT, and answers ERROR_MORE_DATA when that overflows.
constexpr DWORD kNameBufferSize = SHRT_MAX;

bool IsOverlongValueName(const char* name) { return name && std::strlen(name) > kMaxValueNameLength; }

// One pass into a list that grows, so a key that changes meanwhile does no harm.
template <class Enumerate>
DataStatus ListNames(HKEY key, Enumerate enumerate, std::vector<std::string>& names) {
  std::string buffer(kNameBufferSize, '\0');
  std::vector<std::string> found;
  for (DWORD index = 0;; ++index) {
    DWORD length = kNameBufferSize;
    const LSTATUS error = enumerate(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) break;
    if (error != ERROR_SUCCESS) return StatusOfRegistryCall(error);
    found.emplace_back(buffer.data(), length);
  }
  // The unnamed value alone does not make a list.
  if (found.size() > 1 || (found.size() == 1 && !found.front().empty())) names = std::move(found);
  return DataStatus::Ok;
}

}  // namespace

CFWAppParameterNode::CFWAppParameterNode(RegistryPlace place, Platform::RegistryKey key, AccessMode mode)
    : place_(std::move(place)), key_(std::move(key)), mode_(mode) {
  if (place_.store == StoreType::None || !key_ || place_.path.empty()) {
    Refuse(DataStatus::NotOpen);
  } else if (place_.path.size() > kMaxPathLength) {
    Refuse(DataStatus::PathTooLong);
  }
}

void CFWAppParameterNode::Refuse(DataStatus status) {
  key_.Reset();
  place_ = {};
  if (Status() == DataStatus::Ok) SetStatus(status);
}

CFWAppParameterNode& CFWAppParameterNode::operator=(const CFWAppParameterNode& other) {
  if (this != &other) {
    place_ = other.place_;
    mode_ = other.mode_;
    key_.Reset();
  }
  return *this;
}

bool CFWAppParameterNode::operator==(const CFWAppParameterNode& other) const {
  return key_.Get() == other.key_.Get() && mode_ == other.mode_ && place_.store == other.place_.store &&
         place_.version == other.place_.version && IsSameName(place_.path, other.place_.path) &&
         IsSameName(place_.flavor, other.place_.flavor);
}

DataStatus CFWAppParameterNode::GetDWORDValue(const char* name, uint32_t& value) {
  value = 0;
  return WithKey([&] {
    if (IsMissing(name)) return DataStatus::BadValueName;
    RegistryValue stored;
    if (const DataStatus status = QueryRegistryValue(key_.Get(), name, stored); status != DataStatus::Ok) return status;
    std::memcpy(&value, stored.bytes.data(), std::min(sizeof value, stored.bytes.size()));
    return stored.type == REG_DWORD ? DataStatus::Ok : DataStatus::WrongType;
  });
}

DataStatus CFWAppParameterNode::GetStringValue(const char* name, std::string& text) {
  text.clear();
  return WithKey([&] {
    RegistryValue stored;
    if (const DataStatus status = QueryRegistryValue(key_.Get(), name, stored); status != DataStatus::Ok) return status;
    if (stored.type != REG_SZ) return DataStatus::WrongType;
    text = stored.Text();
    return DataStatus::Ok;
  });
}

DataStatus CFWAppParameterNode::GetValue(const char* name, Value& value) {
  const DataStatus status = GetStringValue(name, value.emplace<std::string>());
  return status == DataStatus::WrongType ? GetDWORDValue(name, value.emplace<uint32_t>()) : status;
}

DataStatus CFWAppParameterNode::SetValue(const char* name, DWORD type, const void* data, size_t size) {
  return StatusOfRegistryCall(
      RegSetValueExA(key_.Get(), name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)));
}

DataStatus CFWAppParameterNode::SetDWORDValue(const char* name, uint32_t value) {
  if (key_ && IsOverlongValueName(name)) return DataStatus::BadValueName;
  return WithKey(
      [&] { return IsMissing(name) ? DataStatus::BadValueName : SetValue(name, REG_DWORD, &value, sizeof value); });
}

DataStatus CFWAppParameterNode::SetStringValue(const char* name, const char* text) {
  if (key_ && text && IsOverlongValueName(name)) return DataStatus::BadValueName;
  return WithKey([&] {
    if (!text) return DataStatus::NoText;
    return name ? SetValue(name, REG_SZ, text, std::strlen(text) + 1) : DataStatus::BadValueName;
  });
}

bool CFWAppParameterNode::HasValue(const char* name) {
  RegistryValue stored;
  return WithKey([&] { return IsMissing(name) ? DataStatus::Ok : QueryRegistryValue(key_.Get(), name, stored); }) ==
         DataStatus::Ok;
}

DataStatus CFWAppParameterNode::DeleteValue(const char* name) {
  return WithKey([&] {
    if (IsMissing(name)) return DataStatus::BadValueName;
    const LSTATUS error = RegDeleteValueA(key_.Get(), name);
    return error == ERROR_FILE_NOT_FOUND ? DataStatus::ValueNotFound : StatusOfRegistryCall(error);
  });
}

DataStatus CFWAppParameterNode::CopyValuesFrom(CFWAppParameterNode& source) {
  return Keep([&] {
    std::vector<std::string> names;
    DataStatus status = source.GetValueNames(names);
    for (const std::string& name : names) {
      Value value;
      status = source.GetValue(name.c_str(), value);
      if (status != DataStatus::Ok) break;
      const auto* text = std::get_if<std::string>(&value);
      status =
          text ? SetStringValue(name.c_str(), text->c_str()) : SetDWORDValue(name.c_str(), std::get<uint32_t>(value));
      if (status != DataStatus::Ok) break;
    }
    return status;
  });
}

DataStatus CFWAppParameterNode::GetValueNames(std::vector<std::string>& names) {
  names.clear();
  return WithKey([&] { return ListNames(key_.Get(), RegEnumValueA, names); });
}

DataStatus CFWAppParameterNode::GetChildNames(std::vector<std::string>& names) {
  names.clear();
  return WithKey([&] { return ListNames(key_.Get(), RegEnumKeyExA, names); });
}

DataStatus CFWAppParameterNode::DeleteNode() {
  return WithKey([&] {
    std::vector<std::string> children;
    if (const DataStatus status = GetChildNames(children); status != DataStatus::Ok) return status;
    if (!children.empty()) return DataStatus::HasChildren;

    // In the other view the same path names another installation's key.
    const REGSAM view = mode_ == AccessMode::Read32BitView ? KEY_WOW64_32KEY : 0;
    const LSTATUS error = RegDeleteKeyExA(CFWRegDataAccessor::GetStoreHive(place_.store), place_.path.c_str(), view, 0);
    if (error == ERROR_SUCCESS) *this = CFWAppParameterNode(mode_);
    return StatusOfRegistryCall(error);
  });
}

IFWDataNode::Child CFWAppParameterNode::OpenChildNode(const char* name, AccessMode mode) {
  return ReachChild(name, mode, false, nullptr);
}

IFWDataNode::Child CFWAppParameterNode::CreateChildNode(const char* name, AccessMode mode, const char* keyClass) {
  return ReachChild(name, mode, true, keyClass);
}

IFWDataNode::Child CFWAppParameterNode::ReachChild(const char* name, AccessMode mode, bool create,
                                                   const char* keyClass) {
  return Keep([&]() -> Child {
    if (IsMissing(name)) return DataStatus::BadArgument;
    if (!key_) return DataStatus::NotOpen;
    auto child = std::make_unique<CFWAppParameterNode>(*this);
    const std::string& path = child->place_.path.append("\\").append(name);
    if (create && path.size() > kMaxPathLength) return DataStatus::PathTooLong;

    const HKEY hive = CFWRegDataAccessor::GetStoreHive(place_.store);
    KeyResult reached = create ? CreateStoreKey(hive, path, mode, keyClass) : OpenStoreKey(hive, path, mode);
    if (reached.status != DataStatus::Ok) return reached.status;
    child->key_ = std::move(reached.key);
    child->mode_ = mode;
    return {std::move(child), reached.created};
  });
}

DataStatus CFWAppParameterNode::OpenRoot(StoreType store, AccessMode mode) {
  return ReachRoot(store, mode, nullptr, nullptr);
}

DataStatus CFWAppParameterNode::CreateRoot(StoreType store, AccessMode mode, bool& created, const char* keyClass) {
  created = false;
  return ReachRoot(store, mode, &created, keyClass);
}

DataStatus CFWAppParameterNode::ReachRoot(StoreType store, AccessMode mode, bool* created, const char* keyClass) {
  return Keep([&] {
    std::string path = GetStoreRootPath(store);
    if (path.empty()) return DataStatus::BadArgument;
    const HKEY hive = CFWRegDataAccessor::GetStoreHive(store);
    KeyResult reached = created ? CreateStoreKey(hive, path, mode, keyClass) : OpenStoreKey(hive, path, mode);
    if (reached.status != DataStatus::Ok) return reached.status;

    place_ = {store, std::move(path)};
    key_ = std::move(reached.key);
    mode_ = mode;
    if (created) *created = reached.created;
    return DataStatus::Ok;
  });
}
