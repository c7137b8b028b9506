/*
 * Loads small results documents, runs one of the two functions on the root node and compares the
 * markup afterwards. Failures are injected by operation name just before the call. The markup then
 * shows both what was written before the failure and what stayed untouched.
 */
#include "results/closing_and_total.h"

#include <gtest/gtest.h>

#include "results/results_test_support.h"

namespace {

using korrin::results::MarkProductsClosed;
using korrin::results::WriteTotal;

class ClosingAndTotalTest : public HostDocumentTest {};

TEST_F(ClosingAndTotalTest, ClosesEveryProductButThoseSetAside) {
  Load("<results>" + Product("1", "new") + Product("2", "not interesting") + Product("3", "closed") +
       Product("4", "updated") + "</results>");
  MarkProductsClosed(NodeAt("/results").Get());
  EXPECT_EQ(Markup("/results"), "<results>" + Product("1", "closed") + Product("2", "not interesting") +
                                    Product("3", "closed") + Product("4", "closed") + "</results>");
}

TEST_F(ClosingAndTotalTest, StopsQuietlyAtAFailingWrite) {
  Load("<results>" + Product("1", "new") + Product("2", "new") + "</results>");
  // Lets one write pass and fails the next: product 1 is closed, product 2 keeps "new".
  korrin::platform::FailOperation("IXMLDOMElement::put_text", E_FAIL, 1, 1);
  MarkProductsClosed(NodeAt("/results").Get());
  EXPECT_EQ(Markup("/results"), "<results>" + Product("1", "closed") + Product("2", "new") + "</results>");
}

TEST_F(ClosingAndTotalTest, AddsOneTotalAndRewritesItLater) {
  Load("<results/>");
  WriteTotal(NodeAt("/results").Get(), 37);
  // Must find the element appended by the first call, or two totals would stand side by side.
  WriteTotal(NodeAt("/results").Get(), 5);
  EXPECT_EQ(Markup("/results"), "<results><total>5</total></results>");
}

TEST_F(ClosingAndTotalTest, UsesTheFirstOfTwoTotalsAndWritesSigned) {
  Load("<results><total>1</total><total>2</total></results>");
  WriteTotal(NodeAt("/results").Get(), 4294967295u);
  EXPECT_EQ(Markup("/results"), "<results><total>-1</total><total>2</total></results>");
}

TEST_F(ClosingAndTotalTest, WithoutAFactoryDocumentNoTotalIsCreated) {
  Load("<results/>");
  // With no total present the factory is needed, and its failure ends the call before anything is
  // appended.
  korrin::platform::FailOperation("CoCreateInstance:DOMDocument", E_OUTOFMEMORY);
  WriteTotal(NodeAt("/results").Get(), 5);
  EXPECT_EQ(Markup("/results"), "<results/>");
}

}  // namespace
