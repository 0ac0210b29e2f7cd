// The directory kinds. In the examples C is the all-users application-data folder, and the product is Fenwold 2019.
#pragma once

#include <memory>
#include <string>

#include "settings/data_location.h"

namespace Varnik::Utilities {

// No folder: names are used as the caller gave them.
struct UserDefinedDirectory : PersistentDataLocation {
  using PersistentDataLocation::PersistentDataLocation;
};

// "C\Varnik\Fenwold\"
struct ApplicationVersionIndependentCommonDataDirectory : PersistentDataLocation {
  using PersistentDataLocation::PersistentDataLocation;
  std::wstring GetPath() const override;
};

// "C\Varnik\Fenwold 2019\"; "C\Varnik\" while the product is unknown.
struct ApplicationFlavorIndependentCommonDataDirectory : ApplicationVersionIndependentCommonDataDirectory {
  using ApplicationVersionIndependentCommonDataDirectory::ApplicationVersionIndependentCommonDataDirectory;
  std::wstring GetPath() const override;
};

// The same folder as the flavor-independent one.
struct ApplicationCommonDataDirectory : ApplicationFlavorIndependentCommonDataDirectory {
  using ApplicationFlavorIndependentCommonDataDirectory::ApplicationFlavorIndependentCommonDataDirectory;
};

struct LoggingDataDirectory : ApplicationCommonDataDirectory {
  using ApplicationCommonDataDirectory::ApplicationCommonDataDirectory;
  std::wstring GetPath() const override { return ApplicationCommonDataDirectory::GetPath() + L"Log\\"; }
};

struct PayrollCommonDataDirectory : ApplicationFlavorIndependentCommonDataDirectory {
  using ApplicationFlavorIndependentCommonDataDirectory::ApplicationFlavorIndependentCommonDataDirectory;
  std::wstring GetPath() const override {
    return ApplicationFlavorIndependentCommonDataDirectory::GetPath() + L"components\\payroll\\";
  }
};

struct PayrollFormsCommonDataDirectory : PayrollCommonDataDirectory {
  using PayrollCommonDataDirectory::PayrollCommonDataDirectory;
  std::wstring GetPath() const override { return PayrollCommonDataDirectory::GetPath() + L"TaxForms\\"; }
};

struct PayrollSetupCommonDataDirectory : PayrollCommonDataDirectory {
  using PayrollCommonDataDirectory::PayrollCommonDataDirectory;
  std::wstring GetPath() const override { return PayrollCommonDataDirectory::GetPath() + L"Setup\\"; }
};

// The data twin of the executable's folder, or that folder itself when it has none; in upper case.
struct DeveloperDataDirectory : PersistentDataLocation {
  using PersistentDataLocation::PersistentDataLocation;
  std::wstring GetPath() const override;
};

// Tags that say who uses a location, and for what. They grant and check nothing.
struct AppUserType {};
struct StdUser : AppUserType {};
struct Administrator : AppUserType {};
struct DeleteAccess {};
struct ReadWriteAccess : DeleteAccess {};
struct WriteAccess : ReadWriteAccess {};
struct ReadAccess {};
struct SharedReadAccess {};

template <class Directory, class UserType, class Access>
struct LocationPrivilegePolicy : UserType, Directory {
  using Directory::Directory;
};

using OwnedLocation = std::unique_ptr<const PersistentDataLocation>;

// The location of a map.
template <class Directory>
OwnedLocation MakeLocation(ProductStratumInfo& identity) {
  return std::make_unique<LocationPrivilegePolicy<Directory, StdUser, ReadWriteAccess>>(identity);
}

// A kind as a value, such as MakeLocation<PayrollCommonDataDirectory>.
using DirectoryKind = OwnedLocation (*)(ProductStratumInfo&);

}  // namespace Varnik::Utilities
