/*
 * Parses the page once, during construction, and keeps the markup services, both pointers and the
 * container as members beside the document. COM must already be initialised on the thread, as
 * nothing here does it.
 */
#include "sites/yahoo/html_test_page.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/com/co_initialize.h"

HtmlTestPage::HtmlTestPage(std::u16string_view html) { Build(html); }

void HtmlTestPage::Build(std::u16string_view html) {
  // Needed only to obtain markup services; the parsed page is a different document.
  ComPtr<IHTMLDocument2> blank;
  ASSERT_EQ(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IHTMLDocument2::kIID,
                             blank.ReleaseAndGetVoidAddressOf()),
            S_OK);
  ComPtr<IPersistStreamInit> persist;
  ASSERT_EQ(blank.As(&persist), S_OK);
  ASSERT_EQ(persist->InitNew(), S_OK);
  ASSERT_EQ(blank.As(&services_), S_OK);
  ASSERT_EQ(services_->CreateMarkupPointer(start_.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(services_->CreateMarkupPointer(end_.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(services_->ParseString(std::u16string(html), 0, container_.ReleaseAndGetAddressOf(), start_.Get(),
                                   end_.Get()),
            S_OK);
  ASSERT_TRUE(container_);
  ComPtr<IHTMLDocument> view;
  ASSERT_EQ(container_.As(&view), S_OK);
  // Assigned last, so an assertion that fails earlier leaves document_ empty.
  ASSERT_EQ(view.As(&document_), S_OK);
}
