#pragma once

#include "util/status.h"
#include "util/tstring.h"

namespace FileSystem {

// A path, and the network name behind it. It is not redirected.
class FilePath {
 public:
  enum UniversalNameResult : int { kNotConnected = 0, kLookupFailed = 1, kFound = 2 };

  // Normalizes the path; null is the empty text.
  explicit FilePath(const char* path);

  const Util::TString& GetPath() const { return path_; }

  // Puts the drive's current directory before a relative path: "a" becomes "\work\a", and "C:a" becomes "C:\work\a".
  // Nothing is collapsed but a leading ".\". The path stays as it is while its Util::DiskDevice is unresolved.
  void Normalize();

  bool IsUNC() const;
  bool HasDriveLetter() const;
  // The path's own, as written, or else that of the current drive.
  char GetDriveLetter() const;

  // The UNC form of the path, which is kept once found. `unc` is empty without one.
  UniversalNameResult GetUniversalName(Util::TString& unc);

  // The parts of \\server\share\rest; the server keeps its two backslashes. Empty for a path that is not UNC.
  Util::TString GetUNCServer() const { return Parts().server; }
  Util::TString GetUNCShare() const { return Parts().share; }
  Util::TString GetUNCRest() const { return Parts().rest; }
  bool SplitUNC(Util::TString& server, Util::TString& share, Util::TString& rest) const;

  // Of the machine that serves the path; empty when that is unknown.
  Util::TString GetServerName() const;
  Util::TString GetServerAddress() const;

  // The path as the share's own machine knows it. `local` is written only on success.
  [[nodiscard]] Util::Status ConvertUNCToLocalPath(Util::TString& local) const;

 private:
  struct UncParts {
    Util::TString server, share, rest;
  };
  UncParts Parts() const;

  Util::TString path_;
  Util::TString universalName_;
};

char GetCurrentDriveLetter();

[[nodiscard]] Util::Status ConvertUNCToLocalPathNTLater(const char* server, const char* share, const char* rest,
                                                        Util::TString& local);

}  // namespace FileSystem
