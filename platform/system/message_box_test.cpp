/*
 * Checks where AfxMessageBox sends its message and which title it gets. The sink is shared by the
 * whole process, so tests that install one also put the old one back; the title follows the
 * calling thread's module context.
 */
#include "platform/system/message_box.h"

#include <gtest/gtest.h>

#include "platform/system/module_context.h"

namespace korrin::platform {
namespace {

TEST(MessageBoxTest, TheRecordingSinkGetsTheTitleOfTheCurrentContext) {
  RecordingMessageSink sink;
  EXPECT_EQ(AfxMessageBox("Keyword field can't be empty!"), IDOK);
  {
    const ModuleContext plugin("korrin_us");
    // The guard keeps only the context's address, so `plugin` is declared first and destroyed
    // last.
    ModuleContextGuard guard(plugin);
    EXPECT_EQ(AfxMessageBox("Search Page parsing error!", MB_ICONERROR), IDOK);
  }
  ASSERT_EQ(sink.Messages().size(), 2u);
  // Without a guard the title is the program's short name, so this depends on what the test binary
  // is called.
  EXPECT_EQ(sink.Messages()[0].title, "platform_system_test");
  EXPECT_EQ(sink.Messages()[0].text, "Keyword field can't be empty!");
  EXPECT_EQ(sink.Messages()[0].type, MB_OK);
  EXPECT_EQ(sink.Messages()[1].title, "korrin_us");
  EXPECT_EQ(sink.Messages()[1].type, MB_ICONERROR);
  EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Keyword field can't be empty!", "Search Page parsing error!"}));
  sink.Clear();
  EXPECT_TRUE(sink.Messages().empty());
}

TEST(MessageBoxTest, RecordingSinksNestAndRestoreThePreviousSink) {
  RecordingMessageSink outer;
  {
    RecordingMessageSink inner;
    AfxMessageBox("inner");
    EXPECT_EQ(inner.Texts(), std::vector<std::string>{"inner"});
  }
  // The inner sink's destructor has put the outer one back, which missed "inner" because a message
  // goes to one sink only.
  AfxMessageBox("outer");
  EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
}

TEST(MessageBoxTest, SetMessageSinkReturnsTheSinkItReplaces) {
  int calls = 0;
  MessageSink previous = SetMessageSink([&calls](const MessageBoxRequest& request) {
    ++calls;
    // Two values other than IDOK show that the sink's own result reaches the caller.
    return request.text == "two" ? 2 : 7;
  });
  EXPECT_FALSE(previous);  // the default
  EXPECT_EQ(AfxMessageBox("one"), 7);
  EXPECT_EQ(AfxMessageBox("two"), 2);
  MessageSink mine = SetMessageSink(std::move(previous));
  EXPECT_TRUE(mine);
  EXPECT_EQ(calls, 2);
}

// Needs no sink installed; a leftover one would take the message and leave the captured text
// empty.
TEST(MessageBoxTest, TheDefaultSinkWritesOneLineToStandardError) {
  testing::internal::CaptureStderr();
  const int result = AfxMessageBox("hWnd == NULL!", MB_ICONERROR);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(written, "platform_system_test: hWnd == NULL!\n");
  const ModuleContext plugin("korrin_yh");
  ModuleContextGuard guard(plugin);
  testing::internal::CaptureStderr();
  AfxMessageBox("Auction not initialized!");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "korrin_yh: Auction not initialized!\n");
}

}  // namespace
}  // namespace korrin::platform
