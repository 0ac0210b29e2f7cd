// The nine stores of installed-product data, and the vocabulary that all their nodes share.
#pragma once

#include <cstdint>
#include <string>

enum class StoreType : uint32_t {
  Product = 0,       // HKLM\Software\Varnik\Fenwold
  Registration = 1,  // HKLM\Software\Varnik\FenwoldRegistration; from version 17 fwregistration.dat
  Common = 2,        // HKLM\Software\Varnik\FenwoldCommon
  UserProduct = 3,   // as Product and Common, under HKCU
  UserCommon = 4,
  ConfigProduct = 5,  // the two branches of fwapp_config.dat
  ConfigCommon = 6,
  UserConfigProduct = 7,  // the two branches of fwapp_cuconfig.dat
  UserConfigCommon = 8,
  None = 9,
};

enum class AccessMode : uint32_t { Read = 0, Full = 1, ReadWrite = 2, Read32BitView = 3 };

constexpr bool IsReadOnly(AccessMode mode) { return mode == AccessMode::Read || mode == AccessMode::Read32BitView; }

// Other positive values are the registry's own error codes.
enum class DataStatus : int32_t {
  Ok = 0,
  BadValueName = 1,
  NoElement = 2,
  ValueNotFound = 3,
  Refused = 5,
  BadArgument = -1,
  NotOpen = -2,  // also the wrong back-end, and on the XML side anything that is not found
  OutOfMemory = -3,
  BadVersion = -4,
  BadFlavor = -5,
  WrongType = -6,
  NoText = -7,
  PathTooLong = -11,
  HasChildren = -12,
};

enum class StoreBackend { Registry = 0, Xml = 1, Either = 2, Invalid = 3 };

// The last two mean the store's own back-end, and XML where it has both.
enum class BackendPreference : uint32_t { RegistryOnly = 0, XmlOnly = 1, Any = 2, Default = 3 };

// A store's tree is its branch, a node per major version, a node per flavor, and plain parameter nodes below.
enum class NodeLevel : uint32_t { Branch = 0, Version = 1, Flavor = 2, Parameter = 3 };

constexpr uint32_t kFirstFlavoredVersion = 12;
constexpr uint32_t kFirstXmlVersion = 17;

// Nodes accept more versions than the paths that a reader/writer forms.
constexpr bool IsNodeVersion(uint32_t version) { return version >= 6 && version <= 40; }
constexpr bool IsPathVersion(uint32_t version) { return version >= 7 && version <= 32; }

// How a version is spelled in key names and files: "9.0", "29.0".
inline std::string VersionText(uint32_t version) { return std::to_string(version) + ".0"; }

// Version 0 stands for no particular version.
StoreBackend GetStoreBackend(StoreType store, uint32_t version);
bool IsRegistryStore(StoreType store, uint32_t version);

// Whether questions about installations take a second look into the 32-bit registry view.
constexpr bool IsRegistry32ViewEnabled() { return true; }
