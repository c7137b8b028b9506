// The store's lock, its atomic save and its reading, in process.
#include "host/store.h"

#include <gtest/gtest.h>

#include "host/atomic_file.h"
#include "host/errors.h"
#include "host/file_lock.h"
#include "host/output_format.h"
#include "host/tests/korrin_process.h"

namespace korrin::host {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;
using namespace std::chrono_literals;

// Sorted because directory_iterator gives entries in no fixed order, which would make comparisons
// with a list unreliable.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileLockTest, ASecondHolderWaitsThenGivesUpUntilTheFirstIsGone) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "searches.xml.lock";
  {
    FileLock first(path, 0ms);
    // The second lock is refused even though the same process holds the first, so the lock also
    // works between objects and not just between processes.
    EXPECT_THROW(FileLock(path, 100ms), StoreBusyError);
  }
  // The block above has ended and released the first lock, so a wait of 0 ms is enough.
  EXPECT_NO_THROW(FileLock(path, 0ms));
  EXPECT_TRUE(std::filesystem::exists(path));  // kept, so that every korrin locks the same file
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNothingElse) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "searches.xml";
  // The old content is much longer than the new, so writing over it without cutting it off would
  // leave a tail of x behind.
  WriteFile(path, std::string(10000, 'x'));
  // A mode that a newly created file would not usually have, to show that the replacement takes
  // over the permissions of the old file.
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  WriteFileAtomically(path, "short");
  EXPECT_EQ(ReadFile(path), "short");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"searches.xml"});
}

TEST(AtomicFileTest, AFailedSaveNamesTheFileAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  // The target is a folder, so the rename fails after the temporary file was written.
  const auto path = folder.Path() / "searches.xml";
  // The inner folder lets the test check at the end that the failed save left the target's content
  // alone.
  std::filesystem::create_directories(path / "inside");
  try {
    WriteFileAtomically(path, "content");
    FAIL() << "saved over a folder";
  } catch (const CommandError& error) {
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"searches.xml"});
  EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
}

TEST(StoreTest, AMissingStoreIsEmptyAndASavedOneReadsBack) {
  TemporaryFolder folder;
  // The folder "new" does not exist yet, so the store has to create it as well as the file.
  const auto path = folder.Path() / "new" / "searches.xml";
  {
    Store store(path, 0ms);
    EXPECT_STREQ(store.Root().name(), "korrin");
    EXPECT_FALSE(store.Root().first_child());
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing written until a save
    // The ampersand and the angle bracket must be escaped in XML and the accent must survive the
    // encoding; reading back the same text proves both directions.
    store.Root().append_child("search").append_attribute("name").set_value("caméras & <lenses>");
    store.Save();
  }
  // The first store went out of scope above; were it still alive, its lock would make this
  // constructor throw StoreBusyError.
  Store again(path, 0ms);
  EXPECT_STREQ(again.Root().child("search").attribute("name").value(), "caméras & <lenses>");
}

TEST(StoreTest, HoldsTheLockForItsWholeLife) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "searches.xml";
  {
    Store store(path, 0ms);
    EXPECT_THROW(Store(path, 50ms), StoreBusyError);
  }
  EXPECT_NO_THROW(Store(path, 0ms));
}

TEST(OutputFormatTest, QuotesWhatEachFormatNeeds) {
  struct Case {
    const char* text;
    const char* csv;
    const char* json;
  };
  // In CSV a comma, a quote or a line break puts the field in quotes, and inner quotes are
  // doubled. A backslash or control character is left alone there but escaped in JSON.
  const Case cases[] = {
      {"plain", "plain", "\"plain\""},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
      {"two\nlines", "\"two\nlines\"", "\"two\\nlines\""},
      {"back\\slash\x01", "back\\slash\x01", "\"back\\\\slash\\u0001\""},
      {"yen ¥", "yen ¥", "\"yen ¥\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvField(c.text), c.csv) << c.text;
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  }
  // Counts columns and not bytes: the yen sign takes two bytes in UTF-8, so the text has six bytes
  // but a width of five.
  EXPECT_EQ(DisplayWidth("yen ¥"), 5u);
}

}  // namespace
}  // namespace korrin::host
