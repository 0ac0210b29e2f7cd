#include <gmock/gmock.h>

#ifdef _WIN32
#include "support/process.h"
#endif

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
#ifdef _WIN32
  if (const auto exitCode = Testing::RunRequestedChildRole(argc, argv)) return *exitCode;
#endif
  return RUN_ALL_TESTS();
}
