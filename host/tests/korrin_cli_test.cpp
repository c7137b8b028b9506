// The korrin program driven through its command line: a store in a temporary
// folder, a temporary HOME, and the exit status and output of each run.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <pugixml.hpp>
#include <thread>

#include "host/tests/korrin_process.h"

namespace korrin::host::testing {
namespace {

// Fixture for tests that run korrin as a separate process. Each test gets its own folder_, and Env
// points HOME and KORRIN_STORE into it, so the runs keep away from the store of whoever runs the
// tests. Korrin returns the whole result for checking, MustSucceed is for steps that merely have
// to work, and Search reads back what a command left on disk.
class KorrinCliTest : public ::testing::Test {
 protected:
  std::filesystem::path StorePath() const { return folder_.Path() / "data" / "searches.xml"; }
  std::filesystem::path Home() const { return folder_.Path() / "home"; }

  Environment Env(Environment extra = {}) const {
    // emplace keeps a key that is already there, so a HOME or KORRIN_STORE given in extra wins
    // over these two.
    extra.emplace("HOME", Home().string());
    extra.emplace("KORRIN_STORE", StorePath().string());
    return extra;
  }
  ProcessResult Korrin(const std::vector<std::string>& arguments, Environment extra = {}) const {
    return RunKorrin(arguments, Env(std::move(extra)));
  }
  void MustSucceed(const std::vector<std::string>& arguments) const {
    const ProcessResult result = Korrin(arguments);
    // A failed ASSERT_EQ returns from this helper only: the test is marked as failed, but its body
    // goes on.
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }
  // The node returned belongs to document, which must outlive it. Each call loads the file again,
  // so nodes from an earlier call with the same document are no longer valid.
  pugi::xml_node Search(pugi::xml_document& document, const char* name) const {
    EXPECT_TRUE(document.load_file(StorePath().c_str())) << ReadFile(StorePath());
    return document.child("korrin").find_child_by_attribute("search", "name", name);
  }
  std::vector<std::filesystem::path> TemporaryFilesBesideStore() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(StorePath().parent_path())) {
      // Has to match the names Store::Save gives its temporary files. If they drift apart,
      // WaitForPausedSave runs out of attempts, and the checks that nothing was left over pass
      // without looking at anything.
      if (entry.path().filename().string().starts_with("searches.xml.tmp.")) files.push_back(entry.path());
    }
    return files;
  }
  // Waits, bounded, for a paused save of `process` to have written its
  // temporary file; the process then holds the lock.
  bool WaitForPausedSave() const {
    // 1000 attempts with 20 ms between them give up after roughly 20 seconds.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      // The folder is tested first because directory_iterator throws on a folder that the process
      // has not created yet.
      if (std::filesystem::exists(StorePath().parent_path()) && !TemporaryFilesBesideStore().empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  TemporaryFolder folder_;
};

TEST_F(KorrinCliTest, AddSetRemoveAndListKeepTheCriteria) {
  MustSucceed({"add", "cameras", "--site", "korrin_yh", "--set", "query=leica m6", "--set", "minPrice=100"});
  MustSucceed({"add", "lenses", "--site", "korrin_us", "--set", "category0=625", "--set", "query=a=b"});
  // One call covers three cases: maxPrice is new, query already has a text to replace, and
  // minPrice is set to nothing.
  MustSucceed({"set", "cameras", "maxPrice=900", "query=leica m3", "minPrice="});

  {
    pugi::xml_document document;
    const pugi::xml_node cameras = Search(document, "cameras");
    ASSERT_TRUE(cameras);
    EXPECT_STREQ(cameras.attribute("site").value(), "korrin_yh");
    const pugi::xml_node criteria = cameras.child("criteria");
    EXPECT_STREQ(criteria.child("query").text().get(), "leica m3");
    // Setting an empty value keeps the element. The child itself is checked first because the text
    // of a missing child would also read as "".
    EXPECT_TRUE(criteria.child("minPrice"));
    EXPECT_STREQ(criteria.child("minPrice").text().get(), "");
    EXPECT_STREQ(criteria.child("maxPrice").text().get(), "900");
    // A count of 1 shows that the second query replaced the first; an appended one would make it
    // 2.
    EXPECT_EQ(std::distance(criteria.children("query").begin(), criteria.children("query").end()), 1);
    EXPECT_TRUE(cameras.child("results"));
    // Loads document anew, so cameras and criteria must not be used after this line. The value
    // also shows that the first "=" alone separates element from value.
    EXPECT_STREQ(Search(document, "lenses").child("criteria").child("query").text().get(), "a=b");
  }

  ProcessResult listed = Korrin({"list"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("cameras"), std::string::npos);
  EXPECT_NE(listed.out.find("korrin_yh"), std::string::npos);
  EXPECT_NE(listed.out.find("lenses"), std::string::npos);

  // The name alone decides: a different site does not make a second "cameras" acceptable.
  const ProcessResult again = Korrin({"add", "cameras", "--site", "korrin_uk"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;

  MustSucceed({"rm", "lenses"});
  listed = Korrin({"list", "--format", "csv"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // After name and site come the last run, the total and the four status counts. A search that has
  // not run shows "never", "-" and zeros.
  EXPECT_NE(listed.out.find("cameras,korrin_yh,never,-,0,0,0,0"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("lenses"), std::string::npos) << listed.out;
}

struct FailingCommand {
  const char* label;
  std::vector<std::string> arguments;
  Environment environment;
  // 2 for a mistake in the command line or the environment, 1 when the command is well formed but
  // the search or product is not in the store.
  int exitCode;
  const char* errorNames;  // a part of the message that names what was wrong
};

// GoogleTest finds this by its name and parameter type and prints the label in failure messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const FailingCommand& command, std::ostream* out) { *out << command.label; }

// KorrinCliTest already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class KorrinFailingCommandTest : public KorrinCliTest, public ::testing::WithParamInterface<FailingCommand> {};

// Each refused command leaves the store byte for byte as it was.
TEST_P(KorrinFailingCommandTest, NamesTheFaultAndChangesNothing) {
  // With "cameras" present, the cases that name it fail for the fault they are about and not for a
  // missing search.
  MustSucceed({"add", "cameras", "--site", "korrin_yh", "--set", "query=leica"});
  const std::string before = ReadFile(StorePath());
  const FailingCommand& command = GetParam();
  const ProcessResult result = Korrin(command.arguments, command.environment);
  EXPECT_EQ(result.exitCode, command.exitCode) << result.err;
  EXPECT_NE(result.err.find(command.errorNames), std::string::npos) << result.err;
  EXPECT_EQ(ReadFile(StorePath()), before);
}

// The labels become part of the test names, so they must be unique and hold letters and digits
// only. AddEbayElementToYahoo and SetYahooElementOnEbay each use an element that is valid for the
// other kind of site. RunMissingSearch puts an existing search first, so a run that changed it
// before finding "nothing" missing would show up in the comparison of the store.
INSTANTIATE_TEST_SUITE_P(
    Commands, KorrinFailingCommandTest,
    ::testing::Values(
        FailingCommand{"NoCommand", {}, {}, 2, "subcommand"},
        FailingCommand{"UnknownCommand", {"frobnicate"}, {}, 2, "frobnicate"},
        FailingCommand{"AddWithoutSite", {"add", "x"}, {}, 2, "--site"},
        FailingCommand{"AddUnknownSite", {"add", "x", "--site", "korrin_de"}, {}, 2, "korrin_de"},
        FailingCommand{"AddEbayElementToYahoo",
                       {"add", "x", "--site", "korrin_yh", "--set", "category0=1"},
                       {},
                       2,
                       "unknown criteria element \"category0\" for korrin_yh"},
        FailingCommand{"SetYahooElementOnEbay",
                       {"add", "x", "--site", "korrin_au", "--set", "maxBuyPrice=1"},
                       {},
                       2,
                       "\"maxBuyPrice\""},
        FailingCommand{"SetUnknownElement", {"set", "cameras", "colour=red"}, {}, 2, "\"colour\""},
        FailingCommand{"SetWithoutEquals", {"set", "cameras", "query"}, {}, 2, "ELEMENT=VALUE"},
        FailingCommand{"SetNothing", {"set", "cameras"}, {}, 2, "criteria"},
        FailingCommand{"ShowUnknownFormat", {"show", "cameras", "--format", "xml"}, {}, 2, "xml"},
        FailingCommand{"ShowUnknownStatus", {"show", "cameras", "--status", "sold"}, {}, 2, "sold"},
        FailingCommand{"RunWithoutNames", {"run"}, {}, 2, "--all"},
        FailingCommand{"RunNamesAndAll", {"run", "cameras", "--all"}, {}, 2, "--all"},
        FailingCommand{"WatchNoInterval", {"watch", "--every", "0"}, {}, 2, "--every"},
        FailingCommand{
            "BadLockTimeout", {"list"}, {{"KORRIN_LOCK_TIMEOUT_SECONDS", "soon"}}, 2, "KORRIN_LOCK_TIMEOUT_SECONDS"},
        FailingCommand{"SetOnMissingSearch", {"set", "nothing", "query=x"}, {}, 1, "\"nothing\""},
        FailingCommand{"RemoveMissingSearch", {"rm", "nothing"}, {}, 1, "\"nothing\""},
        FailingCommand{"ShowMissingSearch", {"show", "nothing"}, {}, 1, "\"nothing\""},
        FailingCommand{"RunMissingSearch", {"run", "cameras", "nothing"}, {}, 1, "\"nothing\""},
        FailingCommand{"IgnoreMissingProduct", {"ignore", "cameras", "123"}, {}, 1, "\"123\""},
        FailingCommand{"UrlMissingProduct", {"url", "cameras", "123"}, {}, 1, "\"123\""}),
    [](const auto& info) { return std::string(info.param.label); });

class KorrinUnreadableStoreTest : public KorrinCliTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KorrinUnreadableStoreTest, IsReportedAndNeverOverwritten) {
  WriteFile(StorePath(), GetParam());
  // Takes commands that would save as well as one that only lists. None of them may treat the
  // damaged file as an empty store, since the next save would then wipe out what the user could
  // still repair.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"add", "x", "--site", "korrin_yh"}, {"list"}, {"rm", "x"}, {"run", "--all"}}) {
    const ProcessResult result = Korrin(arguments);
    EXPECT_EQ(result.exitCode, 1) << arguments[0];
    EXPECT_NE(result.err.find(StorePath().string()), std::string::npos) << result.err;
    // Tells a refused document from a file that could not be read, whose message also names the
    // path.
    EXPECT_NE(result.err.find("not a korrin store"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(StorePath()), GetParam());
  }
  EXPECT_TRUE(TemporaryFilesBesideStore().empty());
}

// Four ways to fail: plain text, an empty file, a document cut off before its closing tags, and
// well-formed XML whose root is not <korrin>.
INSTANTIATE_TEST_SUITE_P(Contents, KorrinUnreadableStoreTest,
                         ::testing::Values("this is not XML", "", "<korrin><search name=\"a\" site=\"korrin_yh\">",
                                           "<?xml version=\"1.0\"?>\n<searches><search/></searches>\n"));

struct StoreLocation {
  const char* label;
  Environment environment;  // values relative to the test folder
  std::vector<std::string> globalOptions;
  const char* expectedPath;  // relative to the test folder
};

void PrintTo(const StoreLocation& location, std::ostream* out) { *out << location.label; }

// Stands apart from KorrinCliTest because Env there sets KORRIN_STORE, which would settle the
// location before HOME or XDG_DATA_HOME had a say.
class KorrinStoreLocationTest : public ::testing::TestWithParam<StoreLocation> {
 protected:
  TemporaryFolder folder_;
};

TEST_P(KorrinStoreLocationTest, FindsTheStoreInThisOrder) {
  const StoreLocation& location = GetParam();
  // Makes the paths absolute, which XDG_DATA_HOME needs: StorePath passes over a relative one.
  const auto inFolder = [this](const std::string& relative) { return (folder_.Path() / relative).string(); };
  Environment environment{{"HOME", inFolder("home")}};
  // Assignment, unlike emplace, lets a case replace the HOME set just above.
  for (const auto& [name, value] : location.environment) environment[name] = inFolder(value);
  std::vector<std::string> arguments;
  // Option names go through unchanged and their values become paths in the folder, so "--store",
  // "option.xml" stays a pair with only the second part rewritten.
  for (const auto& option : location.globalOptions)
    arguments.push_back(option.starts_with("--") ? option : inFolder(option));
  // The options are already in the list, so they stand before the subcommand on the command line.
  arguments.insert(arguments.end(), {"add", "x", "--site", "korrin_yh"});
  const ProcessResult result = RunKorrin(arguments, environment);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(inFolder(location.expectedPath).c_str())) << location.expectedPath;
  EXPECT_TRUE(document.child("korrin").find_child_by_attribute("search", "name", "x"));
}

// From the second case on, each one also sets the source that won in the case before it, HOME
// being set throughout. The expected path therefore shows which source takes precedence and not
// merely that it works.
INSTANTIATE_TEST_SUITE_P(
    Locations, KorrinStoreLocationTest,
    ::testing::Values(StoreLocation{"Home", {}, {}, "home/.local/share/korrin/searches.xml"},
                      StoreLocation{"XdgDataHome", {{"XDG_DATA_HOME", "xdg"}}, {}, "xdg/korrin/searches.xml"},
                      StoreLocation{
                          "Environment", {{"XDG_DATA_HOME", "xdg"}, {"KORRIN_STORE", "env.xml"}}, {}, "env.xml"},
                      StoreLocation{"Option", {{"KORRIN_STORE", "env.xml"}}, {"--store", "option.xml"}, "option.xml"}),
    [](const auto& info) { return std::string(info.param.label); });

// A store as the plug-ins leave it, so that the commands that only read or
// mark products run without a site.
class KorrinResultsTest : public KorrinCliTest {
 protected:
  // The total of 57 differs from the three products stored, so a test can tell the site's total
  // from a count of the children. One name holds a comma and quotes for the CSV test, and no
  // product starts as "not interesting".
  void SetUp() override {
    WriteFile(StorePath(), R"(<?xml version="1.0"?>
<korrin>
  <search name="cameras" site="korrin_yh" last-run="2024-01-02T03:04:05Z">
    <criteria><query>leica</query></criteria>
    <results>
      <product><status>new</status><price>$10</price><bids>1</bids><category>23</category>
        <time_left>1 hour</time_left><id>a1</id><name>Leica, "M3" body</name></product>
      <product><status>updated</status><price>$20</price><bids>2</bids><category>23</category>
        <time_left>2 hours</time_left><id>a2</id><name>Leica M6</name></product>
      <product><status>closed</status><price>$30</price><bids>3</bids><category>23</category>
        <time_left>ended</time_left><id>a3</id><name>Leica IIIf</name></product>
      <total>57</total>
    </results>
  </search>
</korrin>
)");
  }
};

TEST_F(KorrinResultsTest, ListCountsTheProductsByStatus) {
  const ProcessResult listed = Korrin({"list", "--format", "csv"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // 57 is the text of <total>, while 1,1,1,0 is counted from the products. Rows end in CRLF, the
  // header included.
  EXPECT_EQ(listed.out,
            "name,site,last_run,total,new,updated,closed,not_interesting\r\n"
            "cameras,korrin_yh,2024-01-02T03:04:05Z,57,1,1,1,0\r\n");
}

TEST_F(KorrinResultsTest, ShowFiltersAndQuotesInEveryFormat) {
  const ProcessResult csv = Korrin({"show", "cameras", "--format", "csv", "--status", "new"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  // The comma and the quotes in the name force quoting: the field is wrapped in quotes and each
  // inner quote is doubled. The other fields stay bare.
  EXPECT_EQ(csv.out,
            "id,status,name,price,bids,time_left,category\r\n"
            "a1,new,\"Leica, \"\"M3\"\" body\",$10,1,1 hour,23\r\n");

  const ProcessResult json = Korrin({"show", "cameras", "--format", "json", "--status", "closed"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // Values are JSON strings throughout, so bids is "3" and not 3, just as the store holds it as
  // text.
  EXPECT_EQ(json.out,
            "[\n {\"id\": \"a3\", \"status\": \"closed\", \"name\": \"Leica IIIf\", \"price\": \"$30\", "
            "\"bids\": \"3\", \"time_left\": \"ended\", \"category\": \"23\"}\n]\n");

  const ProcessResult table = Korrin({"show", "cameras"});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_NE(table.out.find("a2  updated  Leica M6"), std::string::npos) << table.out;
  // Korrin collects the output through a pipe, where escape sequences would end up in files and
  // other programs.
  EXPECT_EQ(table.out.find('\033'), std::string::npos) << "coloured output into a pipe";
}

TEST_F(KorrinResultsTest, ColoursStatusesOnATerminalUnlessNoColor) {
  // Starts KorrinProcess directly because RunKorrin offers only a pipe, and colour depends on
  // standard output being a terminal.
  const auto onTerminal = [this](Environment extra) {
    return KorrinProcess({"show", "cameras"}, Env(std::move(extra)), StandardOutput::kTerminal).Wait();
  };
  const ProcessResult coloured = onTerminal({});
  ASSERT_EQ(coloured.exitCode, 0) << coloured.err;
  // The escape before the word sets green for "new" and red for "closed"; the one after it resets
  // the colour, so the rest of the row stays plain.
  EXPECT_NE(coloured.out.find("\033[32mnew\033[0m"), std::string::npos) << coloured.out;
  EXPECT_NE(coloured.out.find("\033[31mclosed\033[0m"), std::string::npos) << coloured.out;

  const ProcessResult plain = onTerminal({{"NO_COLOR", "1"}});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_NE(plain.out.find("new"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find('\033'), std::string::npos) << plain.out;
}

TEST_F(KorrinResultsTest, IgnoreSetsOnlyThatProductAside) {
  MustSucceed({"ignore", "cameras", "a2"});
  pugi::xml_document document;
  const pugi::xml_node results = Search(document, "cameras").child("results");
  std::vector<std::string> statuses;
  for (pugi::xml_node product : results.children("product")) statuses.push_back(product.child_value("status"));
  // Compares the whole list, so a changed neighbour, a lost product or a new order fails as well.
  EXPECT_EQ(statuses, (std::vector<std::string>{"new", "not interesting", "closed"}));
  EXPECT_STREQ(results.child_value("total"), "57");
}

TEST_F(KorrinCliTest, KilledWhileSavingLeavesThePreviousStoreWhole) {
  MustSucceed({"add", "cameras", "--site", "korrin_yh", "--set", "query=leica"});
  const std::string before = ReadFile(StorePath());

  KorrinProcess saving({"add", "lenses", "--site", "korrin_yh"}, Env({{"KORRIN_TEST_PAUSE_BEFORE_RENAME", "60"}}));
  // The kill must land after the temporary file is written and before it is renamed over the
  // store. The pause of 60 holds that gap open, and this wait makes sure the process has reached
  // it.
  ASSERT_TRUE(WaitForPausedSave());
  saving.Signal(SIGKILL);
  // Confirms that the signal ended the process; had it finished by itself, the store would have
  // been replaced and the test would prove nothing.
  EXPECT_EQ(saving.Wait().signal, SIGKILL);

  EXPECT_EQ(ReadFile(StorePath()), before);
  // The lock died with the process; the next korrin works and clears the leftover.
  MustSucceed({"add", "lenses", "--site", "korrin_yh"});
  EXPECT_TRUE(TemporaryFilesBesideStore().empty());
  pugi::xml_document document;
  EXPECT_TRUE(Search(document, "cameras"));
  EXPECT_TRUE(Search(document, "lenses"));
}

TEST_F(KorrinCliTest, TwoAddsAtOnceKeepBothSearches) {
  MustSucceed({"add", "first", "--site", "korrin_yh"});
  // The first holds the lock in its paused save while the second starts.
  KorrinProcess slow({"add", "second", "--site", "korrin_yh"}, Env({{"KORRIN_TEST_PAUSE_BEFORE_RENAME", "1"}}));
  ASSERT_TRUE(WaitForPausedSave());
  // "third" has to wait for the lock and read the store after "second" is saved. Had it read
  // earlier, its own save would drop "second". The timeout of 30 seconds leaves a slow machine
  // more room than the default of 5.
  KorrinProcess waiting({"add", "third", "--site", "korrin_us"}, Env({{"KORRIN_LOCK_TIMEOUT_SECONDS", "30"}}));
  const ProcessResult slowResult = slow.Wait();
  const ProcessResult waitingResult = waiting.Wait();
  ASSERT_EQ(slowResult.exitCode, 0) << slowResult.err;
  ASSERT_EQ(waitingResult.exitCode, 0) << waitingResult.err;

  pugi::xml_document document;
  for (const char* name : {"first", "second", "third"}) EXPECT_TRUE(Search(document, name)) << name;
}

TEST_F(KorrinCliTest, GivesUpOnABusyStoreAndChangesNothing) {
  MustSucceed({"add", "first", "--site", "korrin_yh"});
  // The holder's pause far outlasts the 0.2 seconds the other command waits, so the lock cannot
  // come free in time.
  KorrinProcess holder({"add", "second", "--site", "korrin_yh"}, Env({{"KORRIN_TEST_PAUSE_BEFORE_RENAME", "60"}}));
  ASSERT_TRUE(WaitForPausedSave());
  // Taken while the holder is paused before its rename, so this is still the store with "first"
  // alone.
  const std::string before = ReadFile(StorePath());

  const ProcessResult busy = Korrin({"add", "third", "--site", "korrin_yh"}, {{"KORRIN_LOCK_TIMEOUT_SECONDS", "0.2"}});
  EXPECT_EQ(busy.exitCode, 1);
  EXPECT_NE(busy.err.find("in use by another korrin"), std::string::npos) << busy.err;
  EXPECT_EQ(ReadFile(StorePath()), before);
  // Ends the holder at once, so the test need not sit through the rest of its pause.
  holder.Signal(SIGKILL);
  holder.Wait();
}

TEST_F(KorrinCliTest, WatchStopsWhenInterrupted) {
  // No saved search, so the rounds reach no site.
  KorrinProcess watching({"watch", "--every", "60"}, Env());
  // Waiting for the first line makes sure the program has started watching before it is
  // interrupted.
  const auto started = watching.ReadLine();
  ASSERT_TRUE(started.has_value());
  EXPECT_NE(started->find("watching"), std::string::npos) << *started;
  watching.Signal(SIGINT);
  const ProcessResult result = watching.Wait();
  // Zero means the program ended by itself: it handled SIGINT and exited normally and was not
  // ended by the signal.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
}  // namespace korrin::host::testing
