/*
 * Checks which module context is current at a given moment, and how a context gets its name.
 * Guards nest on the stack: each makes its context current and puts back the earlier one when its
 * scope ends. AfxGetAppName serves as the probe, since its text follows the current context. The
 * remaining cases derive names from a code or data address and from a plain path.
 */
#include "platform/system/module_context.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/system/code_page.h"

namespace korrin::platform {
namespace {

TEST(ModuleContextTest, TheHostContextIsNamedAfterTheProgram) {
  EXPECT_EQ(CurrentModuleContext().AppName(), program_invocation_short_name);
  EXPECT_EQ(CurrentModuleContext().AppName(), "platform_system_test");
  EXPECT_STREQ(AfxGetAppName(), "platform_system_test");
}

TEST(ModuleContextTest, AGuardMakesAContextCurrentAndRestoresTheCallers) {
  const ModuleContext outer("korrin_us");
  const ModuleContext inner("korrin_yh");
  {
    ModuleContextGuard first(outer);
    EXPECT_STREQ(AfxGetAppName(), "korrin_us");
    {
      ModuleContextGuard second(inner);
      // Compares addresses, so the guard must expose the very object it was given and not a copy;
      // that object has to outlive the guard.
      EXPECT_EQ(&CurrentModuleContext(), &inner);
      EXPECT_STREQ(AfxGetAppName(), "korrin_yh");
    }
    EXPECT_STREQ(AfxGetAppName(), "korrin_us");
  }
  EXPECT_STREQ(AfxGetAppName(), "platform_system_test");
}

TEST(ModuleContextTest, AGuardRestoresTheCallersContextWhenAnExceptionPasses) {
  const ModuleContext outer("korrin_uk");
  const ModuleContext plugin("korrin_au");
  ModuleContextGuard first(outer);
  try {
    ModuleContextGuard second(plugin);
    EXPECT_STREQ(AfxGetAppName(), "korrin_au");
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
    // Unwinding destroys `second` before the handler body runs, so the outer name is already back
    // here.
    EXPECT_STREQ(AfxGetAppName(), "korrin_uk");
  }
  EXPECT_STREQ(AfxGetAppName(), "korrin_uk");
}

TEST(ModuleContextTest, EachThreadHasItsOwnCurrentContext) {
  const ModuleContext plugin("korrin_us");
  ModuleContextGuard guard(plugin);
  std::string seen;
  // The thread starts without a guard of its own, and join() makes `seen` ready to read.
  std::thread([&seen] { seen = AfxGetAppName(); }).join();
  EXPECT_EQ(seen, "platform_system_test");
  EXPECT_STREQ(AfxGetAppName(), "korrin_us");
}

TEST(ModuleContextTest, ForAddressNamesTheFileThatHoldsTheCode) {
  const void* address = reinterpret_cast<const void*>(&AnsiCodePage);
  // Holds while AnsiCodePage is linked from the shared library rather than built into the test
  // program.
  EXPECT_EQ(ModuleContext::ForAddress(address).AppName(), "libkorrin_platform");
  // Data of the test program itself: the program's file name.
  static const int local = 0;
  EXPECT_EQ(ModuleContext::ForAddress(&local).AppName(), "platform_system_test");
}

TEST(ModuleContextTest, ForAddressOutsideAnyModuleGivesTheHostContext) {
  EXPECT_EQ(ModuleContext::ForAddress(nullptr).AppName(), "platform_system_test");
}

TEST(ModuleContextTest, NameFromPathDropsTheDirectoryAndTheExtension) {
  EXPECT_EQ(ModuleContext::NameFromPath("/x/korrin_us.so"), "korrin_us");
  EXPECT_EQ(ModuleContext::NameFromPath("korrin_yh.so"), "korrin_yh");
  EXPECT_EQ(ModuleContext::NameFromPath("/usr/lib/libz.so.1.2.13"), "libz");
  EXPECT_EQ(ModuleContext::NameFromPath("/opt/korrin/bin/korrin_host"), "korrin_host");
  EXPECT_EQ(ModuleContext::NameFromPath("C:/plugins/korrin_uk.dll"), "korrin_uk");
  // ".sound" also begins with ".so", so a cut at the first ".so" would wrongly give "my".
  EXPECT_EQ(ModuleContext::NameFromPath("/x/my.sound.so"), "my.sound");
  EXPECT_EQ(ModuleContext::NameFromPath("/x/.hidden"), ".hidden");
}

}  // namespace
}  // namespace korrin::platform
