// The printable encoding of RFC 1113: base64 with padding and without line breaks. Decoding skips blanks, tabs and
// line ends. After a failure the run must be begun again.
#pragma once

// The algorithm type, for the encode and decode families. It takes no parameter value.
int CkParamBase64(const void** descriptor);
