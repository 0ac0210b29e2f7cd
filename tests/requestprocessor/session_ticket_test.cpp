#include "requestprocessor/session_ticket.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionTicket, IsTheUninvertedCrcOfFileNameAndTime) {
  // CRC-32's check value for "123456789" is 0xCBF43926, and for "abc2" zlib gives 0x6F8A39D0.
  EXPECT_EQ(SessionTicket("1234").IssueTicket(56789).str(), "873187033");
  EXPECT_EQ(SessionTicket("abc").IssueTicket(2).str(), "-1871329745");
}

}  // namespace
