// Writes its arguments to C:\cacls.txt and exits with the code in FAKE_CACLS_EXIT.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  FILE* record = std::fopen("C:\\cacls.txt", "w");
  for (int i = 1; i < argc; ++i) std::fprintf(record, "[%s]", argv[i]);
  std::fclose(record);
  return std::atoi(std::getenv("FAKE_CACLS_EXIT"));
}
