#include "requestprocessor/session_ticket.h"

#include <string>

namespace {

// CRC-32 without the usual final inversion.
uint32_t Checksum(std::string_view bytes) {
  constexpr uint32_t kPolynomial = 0xEDB88320;
  uint32_t crc = 0xFFFFFFFF;
  for (const unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
  }
  return crc;
}

}  // namespace

const sdk_string& SessionTicket::IssueTicket(int64_t issueTime) {
  text_ = std::to_string(static_cast<int32_t>(Checksum(baseText_.str() + std::to_string(issueTime))));
  return text_;
}
