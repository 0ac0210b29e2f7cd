#pragma once

#include "platform/windows.h"

#include <optional>
#include <string>

#include "productdata/data_node.h"

// Reaches keys below the hive of the store that it was made for.
class CFWRegDataReaderWriter : public IFWDataReaderWriter {
 public:
  CFWRegDataReaderWriter(StoreType store, AccessMode mode);

  // The common stores have no version nodes: asking for one gives no node, and no failure either.
  NodeResult<IFWDataNode> OpenNode(const NodeAddress& address, NodeLevel level, AccessMode mode) override;
  NodeResult<IFWDataNode> CreateNode(const NodeAddress& address, NodeLevel level, AccessMode mode) override;
  DataStatus DeleteNode(const NodeAddress& address, AccessMode mode) override;
  bool NodeExists(const NodeAddress& address, DataStatus& status) override;
  bool IsValid() const override { return true; }
  bool IsRegistry() const override { return true; }

 private:
  NodeResult<IFWDataNode> OpenOrCreateNode(const NodeAddress& address, NodeLevel level, AccessMode mode, bool create);

  HKEY hive_;
  AccessMode mode_;
};

// A value of the store's root key, or of its version or flavor key, as text whatever its type. At most 1,024 bytes.
std::optional<std::string> ReadStoreRootValue(StoreType store, const char* name, uint32_t version = 0,
                                              const char* flavor = nullptr);
