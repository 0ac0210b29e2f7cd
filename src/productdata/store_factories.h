// Reader/writers and nodes of any store, on the back-end that the store and the caller's preference choose.
#pragma once

#include "productdata/data_node.h"

using ReaderWriterResult = NodeResult<IFWDataReaderWriter>;

ReaderWriterResult CreateStoreReaderWriter(StoreType store, AccessMode mode, BackendPreference preference,
                                           uint32_t version);

// The same, falling back to the registry when the preference allows it. Every failure is NotOpen.
ReaderWriterResult OpenStoreReaderWriter(StoreType store, AccessMode mode, BackendPreference preference,
                                         uint32_t version);

NodeResult<IFWDataNode> OpenStoreNode(const NodeAddress& address, NodeLevel level, AccessMode mode,
                                      BackendPreference preference);

// `created` tells that the node could not simply be opened.
NodeResult<IFWDataNode> OpenOrCreateStoreNode(const NodeAddress& address, NodeLevel level, AccessMode mode,
                                              BackendPreference preference);
