#include "util/status.h"

#include "platform/last_error.h"
#include "platform/lifetime.h"
#include "util/status_impl.h"

namespace Util {
namespace {

template <Status::Code code>
const Status& Predefined(const char* message) {
  // Waiting for another thread to make the object changes the last-error code.
  const Platform::LastErrorGuard keepLastError;
  static Platform::Immortal<Status> status(code, message);
  return *status;
}

}  // namespace

Status::Status() : body_(StatusImplPool::Instance().Get()) { body_->SetMessage(Succeeded().body_->GetMessage()); }

Status::Status(int code, const char* message) : body_(StatusImplPool::Instance().Get()) {
  body_->SetCode(code);
  body_->SetMessage(message);
}

int Status::GetCode() const { return body_->GetCode(); }
TString Status::GetText() const { return body_->GetFullText(); }
boost::any Status::GetAttribute(const char* name) const { return body_->Get(name); }

void Status::SetCode(int code) { MakeUnique().SetCode(code); }
void Status::SetMessage(const TString& message) { MakeUnique().SetMessage(message); }
void Status::SetAttributes(const AttributeSet& attributes) { MakeUnique().SetAttributes(attributes); }

AttributeSet& Status::OwnAttributes() { return MakeUnique(); }

StatusImpl& Status::MakeUnique() {
  if (StatusImplPool::CountHolders(body_) > 1) {
    auto own = StatusImplPool::Instance().Get();
    *own = *body_;
    body_ = std::move(own);
  }
  return *body_;
}

const Status& Status::Succeeded() { return Predefined<kSucceeded>("Succeeded"); }
const Status& Status::SucceededNoValue() { return Predefined<kSucceededNoValue>("Succeeded, No Value"); }
const Status& Status::SucceededResultPending() {
  return Predefined<kSucceededResultPending>("Succeeded, Result Pending");
}
const Status& Status::SucceededDataNotUsed() {
  return Predefined<kSucceededDataNotUsed>("Succeeded, Supplied data not used");
}
const Status& Status::Failed() { return Predefined<kFailed>("Failed"); }
const Status& Status::UnknownError() { return Predefined<kUnknownError>("Unknown Error"); }
const Status& Status::InvalidArgument() { return Predefined<kInvalidArgument>("Invalid Argument"); }
const Status& Status::NullPointer() { return Predefined<kNullPointer>("Invalid Argument: Null Pointer"); }
const Status& Status::NotImplemented() { return Predefined<kNotImplemented>("Not Implemented"); }
const Status& Status::COMError() { return Predefined<kCOMError>("COM Error"); }
const Status& Status::MemoryFailure() { return Predefined<kMemoryFailure>("Memory failure"); }
const Status& Status::NotFound() { return Predefined<kNotFound>("Not found"); }
const Status& Status::LimitExceeded() { return Predefined<kLimitExceeded>("Limit exceeded"); }
const Status& Status::NotSet() { return Predefined<kNotSet>("Status has not yet been set"); }
const Status& Status::SystemConfigurationError() {
  return Predefined<kSystemConfigurationError>("System Configuration Error");
}
const Status& Status::AccessDenied() { return Predefined<kAccessDenied>("System Error: Access Denied"); }
const Status& Status::InsufficientMemory() { return Predefined<kInsufficientMemory>("Insufficient Memory"); }
const Status& Status::SyntaxError() { return Predefined<kSyntaxError>("Syntax Error"); }
const Status& Status::IncompleteOperation() { return Predefined<kIncompleteOperation>("Incomplete Operation"); }
const Status& Status::NotInitialized() { return Predefined<kNotInitialized>("Not Initialized"); }
const Status& Status::UserCancelled() { return Predefined<kUserCancelled>("The user cancelled the action."); }
const Status& Status::ForeignKeyReference() {
  return Predefined<kForeignKeyReference>(
      "Primary key for row in parent table is referenced by foreign key in some other table.");
}

}  // namespace Util
