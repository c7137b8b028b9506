/*
 * Checks the message for a result code and the exception that carries it. The table of cases
 * covers known codes, both edges of the IDispatch range and codes that fall back to hexadecimal.
 */
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
  // Unsigned, because values from 0x80000000 up do not fit a signed 32-bit integer; MakeHresult
  // converts them.
  std::uint32_t code;
  const char* message;
};

class ComErrorMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ComErrorMessageTest, GivesTheSystemTextOrTheFallbackForm) {
  EXPECT_EQ(ComErrorMessage(MakeHresult(GetParam().code)), GetParam().message);
}

// The IDispatch number is the distance from 0x80040200 in decimal: 0x80040250 is 0x50 above it,
// hence #80.
INSTANTIATE_TEST_SUITE_P(
    Codes, ComErrorMessageTest,
    ::testing::Values(MessageCase{0x80004005, "Unspecified error"},
                      MessageCase{0x8007000E, "Not enough memory resources are available to complete this operation."},
                      MessageCase{0x80070057, "The parameter is incorrect."},
                      MessageCase{0x80004002, "No such interface supported"},
                      // The IDispatch range starts just above 0x80040200.
                      MessageCase{0x80040200, "Unknown error 0x80040200"},
                      MessageCase{0x80040201, "IDispatch error #1"}, MessageCase{0x80040250, "IDispatch error #80"},
                      MessageCase{0x8004FFFF, "IDispatch error #65023"},
                      MessageCase{0x80050000, "Unknown error 0x80050000"}, MessageCase{0x00000007, "Unknown error 0x7"},
                      MessageCase{0x8000000A, "Unknown error 0x8000000A"}));

TEST(ComErrorTest, CarriesItsCodeAndMessage) {
  try {
    CheckHr(E_OUTOFMEMORY);
    FAIL() << "CheckHr did not raise";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_OUTOFMEMORY);
    EXPECT_EQ(e.ErrorMessage(), "Not enough memory resources are available to complete this operation.");
  }
  // S_FALSE is a success code other than S_OK, so it must come back unchanged and not be raised.
  EXPECT_EQ(CheckHr(S_FALSE), S_FALSE);
}

}  // namespace
