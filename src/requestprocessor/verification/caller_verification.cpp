#include "requestprocessor/verification/caller_verification.h"

CallerCertificate VerifyCaller(std::string_view) { return {}; }
