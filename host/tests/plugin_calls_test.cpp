// The host's side of the exports' buffer contracts, against stand-in exports.
#include "host/plugin_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/errors.h"

namespace korrin::host {
namespace {

const std::string kLongAddress = "http://item.example/" + std::string(700, 'a');
int g_lotURLCalls = 0;

// GetLotURL's contract: too small writes an empty string and length 0.
bool LongLotURL(IXMLDOMNode* product, char* buffer, std::uint32_t* length) {
  ++g_lotURLCalls;
  if (!product) return false;
  if (kLongAddress.size() >= *length) {
    buffer[0] = '\0';
    *length = 0;
    return false;
  }
  std::memcpy(buffer, kLongAddress.c_str(), kLongAddress.size() + 1);
  *length = static_cast<std::uint32_t>(kLongAddress.size() + 1);
  return true;
}

// A product without an id: length 0, the buffer left alone.
bool FailingLotURL(IXMLDOMNode*, char*, std::uint32_t* length) {
  ++g_lotURLCalls;
  *length = 0;
  return false;
}

// GetAuctionName's contract: the length never counts the zero.
void LongAuctionName(char* buffer, std::uint32_t* length) {
  const std::string name(1000, 'n');
  const std::uint32_t copied = *length - 1;
  std::memcpy(buffer, name.data(), copied);
  buffer[copied] = '\0';
  *length = copied;
}

class PluginCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lotURLCalls = 0;
    std::string error;
    ASSERT_TRUE(document_.Parse("<korrin><product><id>1</id></product></korrin>", &error)) << error;
    product_ = document_.Native().document_element().child("product");
  }
  platform::xml::HostDocument document_;
  pugi::xml_node product_;
};

TEST_F(PluginCallsTest, LotURLGrowsTheBufferUntilTheAddressFits) {
  Plugin plugin;
  plugin.getLotURL = LongLotURL;
  EXPECT_EQ(LotURL(plugin, document_, product_), kLongAddress);
  EXPECT_EQ(g_lotURLCalls, 3);  // 256, 512, 1024
}

TEST_F(PluginCallsTest, LotURLDoesNotRetryAFailureThatIsNotAboutRoom) {
  Plugin plugin;
  plugin.site = "korrin_us";
  plugin.getLotURL = FailingLotURL;
  EXPECT_THROW(LotURL(plugin, document_, product_), CommandError);
  EXPECT_EQ(g_lotURLCalls, 1);
}

TEST_F(PluginCallsTest, AuctionNameTakesWhatFitsWithoutTheZero) {
  Plugin plugin;
  plugin.getAuctionName = LongAuctionName;
  EXPECT_EQ(AuctionName(plugin), std::string(255, 'n'));
}

}  // namespace
}  // namespace korrin::host
