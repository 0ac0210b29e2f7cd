#include "util/status_impl.h"

#include <atomic>

#include "platform/last_error.h"
#include "platform/lifetime.h"

namespace Util {

StatusImpl& StatusImpl::operator=(const StatusImpl& other) {
  SetAttributes(other);
  SetMessage(other.message_);
  SetCode(other.code_);
  return *this;
}

TString StatusImpl::GetFullText() const {
  if (message_.View().find('%') == std::string_view::npos) return message_;
  const Platform::LastErrorGuard keepLastError;
  const std::lock_guard lock(fullTextLock_);
  if (!fullText_) fullText_ = ExpandMessage();
  return *fullText_;
}

void StatusImpl::SetMessage(const TString& message) {
  message_ = message;
  OnChanged();
}

void StatusImpl::SetAttributes(const AttributeSet& attributes) {
  AttributeSet::operator=(attributes);
  OnChanged();
}

void StatusImpl::Reset() {
  code_ = 0;
  message_.Release();
  Clear();
}

TString StatusImpl::ExpandMessage() const {
  std::vector<TString> pieces;
  Tokenize(message_, "%", pieces);
  TString text;
  for (const TString& piece : pieces) {
    const TString value = GetString(piece.CStr());
    text += value.IsEmpty() ? piece : value;
  }
  return text;
}

StatusImplPool& StatusImplPool::Instance() {
  const Platform::LastErrorGuard keepLastError;
  static Platform::Immortal<StatusImplPool> pool;
  return *pool;
}

std::shared_ptr<StatusImpl> StatusImplPool::Get() {
  const Platform::LastErrorGuard keepLastError;
  auto body = Claim();
  body->Reset();
  return body;
}

long StatusImplPool::CountHolders(const std::shared_ptr<StatusImpl>& body) {
  const long holders = body.use_count() - 1;
  std::atomic_thread_fence(std::memory_order_acquire);
  return holders;
}

std::shared_ptr<StatusImpl> StatusImplPool::Claim() {
  const std::lock_guard lock(lock_);
  for (const auto& body : bodies_) {
    if (CountHolders(body) == 0) return body;
  }
  return bodies_.emplace_back(std::make_shared<StatusImpl>());
}

}  // namespace Util
