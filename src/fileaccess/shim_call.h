// The shapes that the file shims share. The event texts are read by tools, down to their uneven blanks.
#pragma once

#include "platform/windows.h"

#include <concepts>
#include <string>
#include <string_view>

#include "fileaccess/event_source.h"
#include "fileaccess/path_redirector.h"
#include "platform/text.h"
#include "util/ops_event.h"

// The running call of the shim of that name, whose last two parameters are `sourceFile` and `line`.
#define SHIM(name) ::Util::ShimCall(#name, SHIM_HERE(name), sourceFile, line)

namespace Util {

class ShimCall {
 public:
  ShimCall(const char* name, const SourceLocation& location, const char* sourceFile, int line)
      : name_(name), location_(location), sourceFile_(Printable(sourceFile)), line_(line) {}

  // These publish the request and give the redirected path. A role, such as "old", tells two paths apart. Nothing is
  // formatted unless a subscription may want it. The detail is escaped whole, so its format has no quotes of its own.
  TString Request(const char* path) const { return Request(path, kNoDetail); }
  [[gnu::format(gnu_printf, 3, 4)]] TString Request(const char* path, const char* detailFormat, ...) const;
  TString RequestAs(const char* role, const char* path) const;

  // A format for Announce whose only conversions are one "%s" for each of `kTexts` texts, checked as the shim compiles.
  template <size_t kTexts>
  struct TextsFormat {
    consteval TextsFormat(const char* format) : text(format) {
      size_t conversions = 0;
      for (const char* at = format; *at; ++at) {
        if (*at != '%') continue;
        if (at[1] != 's') NotATextsFormat();
        ++at;
        ++conversions;
      }
      if (conversions != kTexts) NotATextsFormat();
    }
    const char* text;
  };

  // Publishes the call of a shim that redirects nothing. The format writes out what follows the shim's name, with the
  // quotes of its own; the caller's texts go into it escaped one by one, so that they cannot close those quotes.
  template <std::same_as<const char*>... Texts>
  void Announce(TextsFormat<sizeof...(Texts)> format, Texts... texts) const {
    if (WantsRequests()) PublishAnnouncement(Platform::Format(format.text, Shown(texts).c_str()...));
  }

  // Both call `function` with the redirected paths, and publish only when it fails.
  template <class Function>
  auto Attempt(const char* path, Function function) const {
    const Route route(path);
    const auto result = function(route.redirected.CStr());
    if (!Succeeded(result)) PublishFailure(route);
    return result;
  }

  template <class Function>
  BOOL Attempt(const char* sourceRole, const char* source, const char* target, Function function) const {
    const Route from(source);
    const Route to(target);
    const BOOL result = function(from.redirected.CStr(), to.redirected.CStr());
    if (!Succeeded(result)) PublishFailure(sourceRole, from, to);
    return result;
  }

 private:
  static constexpr char kNoDetail[] = ", ,";

  struct Route {
    explicit Route(const char* path) : requested(path), redirected(PathRedirector::Redirect(requested)) {}
    TString requested;
    TString redirected;
  };

  // Not constexpr, so that a format that calls it cannot compile.
  static void NotATextsFormat() {}

  static std::string Shown(std::string_view callersText);
  static bool Succeeded(BOOL result) { return result != FALSE; }
  static bool Succeeded(HANDLE result) { return result != INVALID_HANDLE_VALUE; }

  std::string Describe(const Route& route, const std::string& detail) const;
  std::string DescribeAs(const char* role, const Route& route) const;
  bool WantsRequests() const;
  void PublishAnnouncement(const std::string& call) const;
  void PublishRequest(const std::string& text) const;
  void PublishCheckpoint(const std::string& text) const;
  void PublishFailure(const Route& route) const;
  void PublishFailure(const char* sourceRole, const Route& from, const Route& to) const;

  const char* name_;
  SourceLocation location_;
  const char* sourceFile_;
  int line_;
};

// Pieces of event texts.
constexpr char kOneArgument[] = R"(("%s");)";
constexpr char kSpacedMode[] = "mode, %d ,";

}  // namespace Util
