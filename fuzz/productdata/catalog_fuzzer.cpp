/*
 * Feeds the input to the catalogue parser and aborts when an accepted result has record ids that
 * don't run consecutively from their section's first id, or an id or declared count above 100.
 */
#include <cstdlib>

#include "productdata/catalog/catalog_parser.h"

// Whatever is accepted keeps the promises that the catalogue's lookups rely on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto content = ParseCatalog({reinterpret_cast<const char*>(data), size});
  if (!content) return 0;
  for (size_t section = 0; section < content->records.size(); ++section) {
    int id = FirstIdOf(static_cast<CatalogSection>(section));
    for (const CatalogRecord& record : content->records[section]) {
      if (record.id != id++ || record.id > 100) std::abort();
    }
  }
  for (const uint32_t count : content->declaredCounts) {
    if (count > 100) std::abort();
  }
  return 0;
}
