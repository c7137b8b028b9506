/*
 * Checks a lot's field list through its enumeration: what a new lot holds, and how setting and
 * resetting change it. Both pointers are null because no test here merges.
 */
#include "results/lot.h"

#include <gtest/gtest.h>

namespace {

std::string Enumerated(const CLot& lot) {
  std::string out;
  lot.Fields().ForEach([&](const std::string& name, const std::string& value) { out += name + "=" + value + ";"; });
  return out;
}

TEST(LotTest, AFreshRecordHoldsSevenFieldsInTheMergeOrder) {
  CLot lot(nullptr, nullptr);
  EXPECT_EQ(Enumerated(lot), "status=new;price=;bids=;category=;time_left=;id=;name=;");
}

TEST(LotTest, SetFieldReplacesAndResetClearsAgain) {
  CLot lot(nullptr, nullptr);
  lot.SetField("price", "$1");
  lot.SetField("price", "$2");
  lot.SetField("status", "updated");
  EXPECT_EQ(Enumerated(lot), "status=updated;price=$2;bids=;category=;time_left=;id=;name=;");
  lot.Reset();
  EXPECT_EQ(Enumerated(lot), "status=new;price=;bids=;category=;time_left=;id=;name=;");
}

TEST(LotTest, FieldNamesAreCaseSensitiveAndNewNamesAreAdded) {
  CLot lot(nullptr, nullptr);
  lot.SetField("ID", "x");
  // Seven fields of the new lot plus the added "ID"; "id" keeps its own empty value.
  EXPECT_EQ(lot.Fields().GetCount(), 8u);
  EXPECT_EQ(*lot.Fields().Lookup("id"), "");
}

}  // namespace
