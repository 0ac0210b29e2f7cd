/*
 * Decides from a store's number, and for Registration also from the version, which back-end holds
 * its data.
 */
#include "productdata/stores.h"

StoreBackend GetStoreBackend(StoreType store, uint32_t version) {
  if (store == StoreType::Registration) {
    if (version == 0) return StoreBackend::Either;
    return version >= kFirstXmlVersion ? StoreBackend::Xml : StoreBackend::Registry;
  }
  // Relies on the order of StoreType: up to 4 is registry, 5 to 8 XML, None and above Invalid.
  if (store <= StoreType::UserCommon) return StoreBackend::Registry;
  return store <= StoreType::UserConfigCommon ? StoreBackend::Xml : StoreBackend::Invalid;
}

bool IsRegistryStore(StoreType store, uint32_t version) {
  return GetStoreBackend(store, version) == StoreBackend::Registry;
}
