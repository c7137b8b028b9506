/*
 * Merges lots into small results documents and compares the markup and the messages shown. Most
 * cases go through a helper that builds a new CLot, and so a new id index, for each merge. The
 * cases about a whole page keep one CLot and call Reset between rows, because the index and the
 * note that a missing factory was reported live in the record.
 */
#include <gtest/gtest.h>

#include "platform/system/message_box.h"
#include "results/lot.h"
#include "results/results_test_support.h"

namespace {

class LotMergeTest : public HostDocumentTest {
 protected:
  // The address 1 marks an argument left out, so null stays free to mean "no factory"; it is
  // compared, never dereferenced.
  void MergeLot(const std::string& id, const std::string& name = "", const std::string& price = "",
                IXMLDOMDocument* factory = reinterpret_cast<IXMLDOMDocument*>(1)) {
    auto results = NodeAt("/results");
    CLot lot(factory == reinterpret_cast<IXMLDOMDocument*>(1) ? Factory() : factory, results.Get());
    lot.SetField("id", id);
    lot.SetField("name", name);
    lot.SetField("price", price);
    lot.Merge();
  }
  korrin::platform::RecordingMessageSink messages_;
};

TEST_F(LotMergeTest, AddsANewProductWithItsChildrenInOrder) {
  Load("<results/>");
  MergeLot("111", "Camera", "$5");
  EXPECT_EQ(Markup("/results"), "<results>" + Product("111", "new", "Camera", "$5") + "</results>");
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(LotMergeTest, RewritesAKnownProductAsUpdated) {
  Load("<results>" + Product("111", "closed", "Old", "$1", "9") + "</results>");
  MergeLot("111", "New", "$2");
  // The lot's empty bids field is written too, so the old "9" disappears.
  EXPECT_EQ(Markup("/results"), "<results>" + Product("111", "updated", "New", "$2") + "</results>");
}

TEST_F(LotMergeTest, LeavesAProductSetAsideUntouched) {
  const std::string before = "<results>" + Product("111", "not interesting", "Old", "$1", "9") + "</results>";
  Load(before);
  // Merge returns at the status check, before it writes any child.
  MergeLot("111", "New", "$2");
  EXPECT_EQ(Markup("/results"), before);
}

TEST_F(LotMergeTest, MatchesIdsExactly) {
  Load("<results>" + Product("abc", "closed") + "</results>");
  MergeLot("ABC");
  MergeLot(" abc");
  EXPECT_EQ(Markup("/results"),
            "<results>" + Product("abc", "closed") + Product("ABC", "new") + Product(" abc", "new") + "</results>");
}

TEST_F(LotMergeTest, UpdatesOnlyTheFirstOfTwoProductsWithOneId) {
  Load("<results>" + Product("7", "closed", "a") + Product("7", "closed", "b") + "</results>");
  // The index keeps the first id node it meets for "7", so the second product is never reached.
  MergeLot("7", "c");
  EXPECT_EQ(Markup("/results"),
            "<results>" + Product("7", "updated", "c") + Product("7", "closed", "b") + "</results>");
}

TEST_F(LotMergeTest, FindsAProductThatTheSamePageAddedEarlier) {
  Load("<results/>");
  auto results = NodeAt("/results");
  CLot lot(Factory(), results.Get());
  for (const char* name : {"first", "second"}) {
    // Puts "new" back into the status that a merge may have changed to "updated"; the index
    // survives, so the second round finds id 5.
    lot.Reset();
    lot.SetField("id", "5");
    lot.SetField("name", name);
    lot.Merge();
  }
  EXPECT_EQ(Markup("/results"), "<results>" + Product("5", "updated", "second") + "</results>");
}

TEST_F(LotMergeTest, AppendsNewProductsAfterTheTotal) {
  Load("<results><total>3</total></results>");
  MergeLot("1");
  EXPECT_EQ(Markup("/results"), "<results><total>3</total>" + Product("1", "new") + "</results>");
}

TEST_F(LotMergeTest, GivesAMatchedProductTheChildrenItLacks) {
  Load("<results><product><id>1</id><name>x</name></product></results>");
  MergeLot("1", "y", "$3");
  // The id and name present are rewritten in place; the five missing children are appended in the
  // order the fields are visited.
  EXPECT_EQ(Markup("/results"),
            "<results><product><id>1</id><name>y</name><status>updated</status><price>$3</price><bids/>"
            "<category/><time_left/></product></results>");
}

TEST_F(LotMergeTest, ShowsAFailingCreationAndKeepsWhatWasWritten) {
  Load("<results/>");
  // The product and its "status" child are created; the "price" child is not.
  korrin::platform::FailOperation("IXMLDOMDocument::createNode", E_OUTOFMEMORY, 2, 1);
  MergeLot("1", "n");
  EXPECT_EQ(messages_.Texts(),
            std::vector<std::string>{"Not enough memory resources are available to complete this operation."});
  EXPECT_EQ(messages_.Messages()[0].type, MB_ICONERROR);
  // Nothing is rolled back, and the failure came before the id child, so the partial product has
  // no id.
  EXPECT_EQ(Markup("/results"), "<results><product><status>new</status></product></results>");
}

TEST_F(LotMergeTest, ShowsAFailingSelection) {
  Load("<results/>");
  // Fails the query that builds the index, so the merge ends before it writes anything.
  korrin::platform::FailOperation("IXMLDOMNode::selectNodes", E_FAIL, 0, 1);
  MergeLot("1");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Unspecified error"});
  EXPECT_EQ(Markup("/results"), "<results/>");
}

TEST_F(LotMergeTest, WithoutAFactoryUpdatesStillWorkAndAddingIsReportedOncePerPage) {
  Load("<results>" + Product("1", "closed") + "</results>");
  auto results = NodeAt("/results");
  // Lot 1 matches a product with all its children and needs no factory. Lot 2 must be added and
  // raises the one message; lot 3 is skipped silently.
  CLot lot(nullptr, results.Get());
  for (const char* id : {"1", "2", "3"}) {
    lot.Reset();
    lot.SetField("id", id);
    lot.SetField("name", "n");
    lot.Merge();
  }
  EXPECT_EQ(Markup("/results"), "<results>" + Product("1", "updated", "n") + "</results>");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Invalid pointer"});
}

}  // namespace
