// Loading resources and strings. Any thread may call. Every operation is traced and reports its status.
#pragma once

#include "platform/windows.h"

#include <memory>

#include "resources/resource.h"
#include "util/object.h"
#include "util/status.h"
#include "util/tstring.h"

namespace Util {

class IResourceManager {
 public:
  // On failure the holder is emptied and the code is kResourceNotFound.
  virtual Status LoadResource(HINSTANCE module, const char* type, const char* name, Resource& resource) = 0;
  virtual Status LoadResource(HINSTANCE module, const char* type, short id, Resource& resource) = 0;

  // Entry `id` of the string list numbered `table`. With kStringListType an exception string comes first, and a miss
  // leaves `text` alone; with kRxStringListType a miss empties it. A list that does not load never changes it.
  virtual Status GetString(HINSTANCE module, short table, short id, TString& text, const char* type) = 0;

  // The offset is -1 for a module that has none.
  virtual Status GetHelpOffset(HINSTANCE module, long& offset) = 0;

 protected:
  ~IResourceManager() = default;
};

class ResourceManager final : public IResourceManager, public Object {
 public:
  Status LoadResource(HINSTANCE module, const char* type, const char* name, Resource& resource) override;
  Status LoadResource(HINSTANCE module, const char* type, short id, Resource& resource) override;
  Status GetString(HINSTANCE module, short table, short id, TString& text, const char* type) override;
  Status GetHelpOffset(HINSTANCE module, long& offset) override;
  const char* GetObjectName() const override { return "Resource Manager"; }

  // Null when the resource does not load.
  static std::unique_ptr<ResourceImpl> LoadRealResource(HINSTANCE module, const char* type, const char* name);
};

// The manager in the system object registrar, put there on first use.
IResourceManager* GetResourceManager();

// Registers or replaces a text that takes the place of one entry of a module's kStringListType list.
void AddExceptionStringResource(HINSTANCE dllInstance, short table, short id, const char* text);

// An entry of the module's string table, cut to 511 characters, or of one of its kStringListType lists. On failure the
// text says so, and GetLastReportedStatus tells why.
TString LoadStringA(HINSTANCE module, unsigned id);
TString LoadStringA(HINSTANCE module, short table, short id);

}  // namespace Util
