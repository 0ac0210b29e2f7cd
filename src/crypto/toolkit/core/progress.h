#pragma once

// A caller's way to stop a long operation: the function answers non-zero for that. Null stands for no record.
struct CkProgress {
  int (*function)(void* handle);
  void* handle;
};

// 1 to stop, 0 to go on.
[[nodiscard]] inline int CkProgressCheck(const CkProgress* progress) {
  return progress && progress->function && progress->function(progress->handle) != 0;
}
