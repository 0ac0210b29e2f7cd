// Where the XML stores' files lie, what a new one holds, and what the user is told when one cannot be used.
#pragma once

#include <string>

#include "productdata/stores.h"

// Each is null or empty for a store that has no file.
const char* GetStoreFileName(StoreType store);
const char* GetStoreFileTemplate(StoreType store);
std::string GetStoreFilePath(StoreType store);

// A process shows at most one of these two boxes, once.
void ReportMissingMsxml(const std::string& path);
void ReportUnopenableFile(const std::string& path);

// Once in a process. Answering Yes opens the help site.
void ReportDamagedFile();
