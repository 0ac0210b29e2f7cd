#pragma once

#include <memory>

#include "util/attribute_set.h"
#include "util/tstring.h"

namespace Util {

class StatusImpl;

// A result: a code, a message and attributes. A code of 0 or more is success.
//
// Copies share one body until one of them is changed, and may be used on different threads. A status can be built
// between a failed call and GetLastError.
class Status {
 public:
  // The codes of the predefined statuses. Callers may use others.
  enum Code : int {
    kSucceeded = 0,
    kSucceededNoValue = 1,
    kSucceededResultPending = 2,
    kSucceededDataNotUsed = 3,
    kFailed = -1,
    kUnknownError = -2,
    kInvalidArgument = -3,
    kNullPointer = -4,
    kNotImplemented = -5,
    kCOMError = -6,
    kMemoryFailure = -7,
    kNotFound = -8,
    kLimitExceeded = -9,
    kNotSet = -10,
    kSystemConfigurationError = -11,
    kAccessDenied = -12,
    kInsufficientMemory = -13,
    kSyntaxError = -14,
    kIncompleteOperation = -15,
    kNotInitialized = -16,
    kUserCancelled = -17,
    kForeignKeyReference = -18,
  };

  // Code 0, "Succeeded".
  Status();
  Status(int code, const char* message);
  // There is no moved-from state: a status always has a body.
  Status(const Status&) = default;
  Status& operator=(const Status&) = default;

  bool IsSuccess() const { return GetCode() >= 0; }
  bool IsFailed() const { return GetCode() < 0; }
  int GetCode() const;
  // The message without its percent signs. A piece between them that names an attribute is replaced by the value.
  TString GetText() const;
  boost::any GetAttribute(const char* name) const;

  void SetCode(int code);
  void SetMessage(const TString& message);
  // For any value that AttributeSet::Set takes.
  template <class Value>
  void SetAttribute(const char* name, const Value& value) {
    OwnAttributes().Set(name, value);
  }
  // Replaces all attributes.
  void SetAttributes(const AttributeSet& attributes);
  void RemoveAttribute(const char* name) { OwnAttributes().Remove(name); }
  void ClearAttributes() { OwnAttributes().Clear(); }

  static const Status& Succeeded();
  static const Status& SucceededNoValue();
  static const Status& SucceededResultPending();
  static const Status& SucceededDataNotUsed();
  static const Status& Failed();
  static const Status& UnknownError();
  static const Status& InvalidArgument();
  static const Status& NullPointer();
  static const Status& NotImplemented();
  static const Status& COMError();
  static const Status& MemoryFailure();
  static const Status& NotFound();
  static const Status& LimitExceeded();
  static const Status& NotSet();
  static const Status& SystemConfigurationError();
  static const Status& AccessDenied();
  static const Status& InsufficientMemory();
  static const Status& SyntaxError();
  static const Status& IncompleteOperation();
  static const Status& NotInitialized();
  static const Status& UserCancelled();
  static const Status& ForeignKeyReference();

 private:
  StatusImpl& MakeUnique();
  AttributeSet& OwnAttributes();

  std::shared_ptr<StatusImpl> body_;
};

}  // namespace Util
