#pragma once

#include <memory>
#include <string>

#include "diagnostics/message_handler.h"
#include "platform/handle.h"

namespace Util {

// (file_name, strip_source_info) Appends a line to a file, or with strip_source_info the message alone:
//   printing.cpp (57) :  MESSAGE: 1234: Mon Mar 15 09:26:53 LVL_WARNING--No printer
// A name that starts with neither a dot, a backslash nor a drive lies in the log folder of the engine's context, or in
// the current folder when there is no context. An empty name stands for "Noname.log". Every failure is silent.
class OpsLogToFileMessageHandler final : public OpsMessageHandler {
 public:
  static constexpr char kTypeName[] = "LOG_TO_FILE";

  // Writes to "Noname.log" in the current folder.
  OpsLogToFileMessageHandler();
  explicit OpsLogToFileMessageHandler(const AttributeSet& attributes);

  // The name is taken as it is written, so only one that is a full path can share a handler.
  bool IsSame(const char* typeName, const AttributeSet& attributes) const override;
  bool Handle(const OpsEvent& event) override;

 private:
  using Stream = std::shared_ptr<const Platform::KernelHandle>;

  // The first call for a path makes its folders, rotates the file and opens it for the rest of the process.
  static Stream GetSharedStream(const std::string& path);
  static void MakeLogFolder(const std::string& path);
  static std::string FormatTime();
  static std::string FormatProcessId();
  static std::string FormatSourceInfo(const OpsEvent& event);

  const std::string fileName_;
  const bool stripSourceInfo_ = false;
  const Stream stream_ = GetSharedStream(fileName_);
};

// Makes the file F into F.old1, and that into F.old2, up to F.old5. Nothing moves while F is missing or in use.
void RotateLogFile(const std::string& path);

}  // namespace Util
