#pragma once

#include <string>

// When the module was built, as in "Sun Feb 13 11:35:30 2022".
std::string BuildStamp();
