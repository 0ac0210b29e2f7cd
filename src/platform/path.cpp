#include "platform/path.h"

namespace Platform {

size_t FolderLength(std::string_view path, std::string_view separators, UINT codePage) {
  size_t length = 0;
  for (size_t next = 0; next < path.size(); next += IsDBCSLeadByteEx(codePage, path[next]) ? 2 : 1) {
    if (separators.find(path[next]) != separators.npos) length = next + 1;
  }
  return length;
}

}  // namespace Platform
