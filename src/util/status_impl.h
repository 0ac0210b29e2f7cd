// The body that statuses share, and the pool that bodies are reused from.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "util/attribute_set.h"
#include "util/tstring.h"

namespace Util {

// Any number of threads may read a body. It is changed only while a single status holds it.
class StatusImpl final : public AttributeSet {
 public:
  StatusImpl& operator=(const StatusImpl& other);

  int GetCode() const { return code_; }
  const TString& GetMessage() const { return message_; }
  TString GetFullText() const;

  void SetCode(int code) { code_ = code; }
  void SetMessage(const TString& message);
  void SetAttributes(const AttributeSet& attributes);
  // Code 0, no message, no attributes.
  void Reset();

 private:
  void OnChanged() override { fullText_.reset(); }
  TString ExpandMessage() const;

  int code_ = 0;
  TString message_;
  // Readers fill the cache, so they need the lock.
  mutable std::mutex fullTextLock_;
  mutable std::optional<TString> fullText_;
};

// Holds every body ever made, and so grows to the largest number in use at one time.
class StatusImplPool {
 public:
  static StatusImplPool& Instance();

  // The first body that no status holds, reset; or a new one.
  std::shared_ptr<StatusImpl> Get();

  // How many statuses hold the body. What former holders did with it is over by the time this returns.
  static long CountHolders(const std::shared_ptr<StatusImpl>& body);

 private:
  std::shared_ptr<StatusImpl> Claim();

  std::mutex lock_;
  std::vector<std::shared_ptr<StatusImpl>> bodies_;
};

}  // namespace Util
