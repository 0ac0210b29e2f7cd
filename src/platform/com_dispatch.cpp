#include "platform/com_dispatch.h"

#include "platform/com_server.h"

namespace Platform {

ComPtr<ITypeInfo> LoadOwnTypeInfo(REFIID interfaceId) {
  ComPtr<ITypeInfo> typeInfo;
  ThrowIfFailed(LoadOwnTypeLibrary()->GetTypeInfoOfGuid(interfaceId, typeInfo.Put()));
  return typeInfo;
}

}  // namespace Platform
