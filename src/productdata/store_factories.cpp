/*
 * Turns a store, a version and a preference into a reader/writer, and an address into a node. The
 * two node functions first go through OpenStoreReaderWriter, which adds the registry fallback to
 * CreateStoreReaderWriter, where the preference is matched against GetStoreBackend. Nothing is
 * kept between calls, and failures come back as a status.
 */
#include "productdata/store_factories.h"

#include "productdata/registry/registry_reader_writer.h"
#include "productdata/xml/xml_reader_writer.h"

ReaderWriterResult CreateStoreReaderWriter(StoreType store, AccessMode mode, BackendPreference preference,
                                           uint32_t version) {
  if (store == StoreType::None) return DataStatus::BadArgument;
  const StoreBackend backend = GetStoreBackend(store, version);
  const bool registryOnly = preference == BackendPreference::RegistryOnly;
  // Either passes these tests, so Registration at version 0 goes to the registry under
  // RegistryOnly and to XML otherwise. At version 17 it is Xml, and RegistryOnly gives NotOpen.
  if (backend == StoreBackend::Invalid || (backend == StoreBackend::Xml && registryOnly) ||
      (backend == StoreBackend::Registry && preference == BackendPreference::XmlOnly)) {
    return DataStatus::NotOpen;
  }
  return CatchOutOfMemory([&]() -> ReaderWriterResult {
    if (backend == StoreBackend::Registry || registryOnly)
      return {std::make_unique<CFWRegDataReaderWriter>(store, mode)};
    return {std::make_unique<CFWXMLDataReaderWriter>(store, mode)};
  });
}

ReaderWriterResult OpenStoreReaderWriter(StoreType store, AccessMode mode, BackendPreference preference,
                                         uint32_t version) {
  ReaderWriterResult result = CreateStoreReaderWriter(store, mode, preference, version);
  if (!result && (preference == BackendPreference::Any || preference == BackendPreference::Default)) {
    // The retry obeys the same back-end rules: Registration at version 17 is refused again, while
    // at version 0 it can still get the registry.
    result = CreateStoreReaderWriter(store, mode, BackendPreference::RegistryOnly, version);
  }
  if (!result) return DataStatus::NotOpen;
  return result;
}

NodeResult<IFWDataNode> OpenStoreNode(const NodeAddress& address, NodeLevel level, AccessMode mode,
                                      BackendPreference preference) {
  const ReaderWriterResult store = OpenStoreReaderWriter(address.store, mode, preference, address.version);
  return store ? store->OpenNode(address, level, mode) : store.status;
}

NodeResult<IFWDataNode> OpenOrCreateStoreNode(const NodeAddress& address, NodeLevel level, AccessMode mode,
                                              BackendPreference preference) {
  const ReaderWriterResult store = OpenStoreReaderWriter(address.store, mode, preference, address.version);
  if (!store) return store.status;
  // Whatever the reason for a failed open, creation is tried next, and the caller then sees
  // CreateNode's status instead of the open's.
  if (auto opened = store->OpenNode(address, level, mode)) return opened;
  auto made = store->CreateNode(address, level, mode);
  made.created = true;
  return made;
}
