/*
 * Drives a preference store against real files, checking its values, the bytes on disk and what it
 * logs. The fixture gives each test a folder of its own and a path whose parent folder does not
 * exist yet. Tests usually set values, save, then open a second store on the same path, because
 * only that shows what reached the disk. Loading happens in the constructor, so a test interested
 * in load messages starts its log capture before building the store. Damaged input is written
 * directly as bytes, and two parameterised suites separate files that are set aside whole from
 * files that lose a single entry.
 */
#include "platform/engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folder is made first because a stream does not create one. The unnamed stream closes
// at the end of its statement, so the bytes are in the file before a store opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests that run in parallel processes out of
    // each other's folders.
    std::string name = std::string("korvin_") + test->test_suite_name() + "_" + test->name() +
                       "_" + std::to_string(::getpid());
    // Parameterised test names contain '/'.
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = fs::temp_directory_path() / name;
    // Process ids are reused, so a folder left by an interrupted run could carry the same name.
    fs::remove_all(folder_);
    // The "settings" folder is deliberately not created, which leaves that to the store's Save or
    // to WriteBytes.
    prefsPath_ = folder_ / "settings" / "prefs.json";
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  fs::path prefsPath_;
};

TEST_F(PreferenceStoreTest, MissingKeysGiveTheCallersDefault) {
  PreferenceStore store(prefsPath_);
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetFloat("missing"), 0.f);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  // Asking with a default has not created the key.
  EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, KeyHoldsOneTypeAndOnlyNumbersReadAcrossKinds) {
  PreferenceStore store(prefsPath_);
  store.SetInt("volume", 3);
  EXPECT_EQ(store.GetInt("volume", -1), 3);
  EXPECT_EQ(store.GetFloat("volume", 7.f), 3.f);  // a number reads as either kind of number
  EXPECT_EQ(store.GetString("volume", "d"), "d");

  // Setting a key again replaces its value and its type together, so no int 3 is left behind the
  // float.
  store.SetFloat("volume", 0.5f);
  EXPECT_EQ(store.GetInt("volume", -1), 0);  // its whole part
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_EQ(store.GetString("volume", "d"), "d");

  store.SetString("volume", "loud");
  // A string is not converted to a number, so the caller's default comes back.
  EXPECT_EQ(store.GetFloat("volume", 7.f), 7.f);
  EXPECT_EQ(store.GetString("volume"), "loud");
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"volume"});
}

TEST_F(PreferenceStoreTest, KeysAreCaseSensitiveAndListedSorted) {
  PreferenceStore store(prefsPath_);
  store.SetInt("Volume", 1);
  store.SetInt("volume", 2);
  store.SetInt("VOLUME", 3);
  EXPECT_EQ(store.GetInt("Volume"), 1);
  EXPECT_EQ(store.GetInt("volume"), 2);
  EXPECT_EQ(store.GetInt("VOLUME"), 3);
  EXPECT_FALSE(store.HasKey("vOlume"));
  // The order is by character code, where capitals come before small letters: "VOLUME", "Volume",
  // "volume".
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"VOLUME", "Volume", "volume"}));
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
  PreferenceStore store(prefsPath_);
  store.SetInt("a", 1);
  store.SetFloat("b", 2.f);
  store.SetString("c", "3");
  store.DeleteKey("b");
  // Deleting an absent key is allowed and leaves the others as they are.
  store.DeleteKey("not there");
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(store.GetFloat("b", 9.f), 9.f);

  // Puts "a" and "c" on disk first, so that the empty reload at the end proves the deletion was
  // written too.
  ASSERT_TRUE(store.Save());
  store.DeleteAll();
  EXPECT_TRUE(store.Keys().empty());
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(PreferenceStore(prefsPath_).Keys().empty());
}

TEST_F(PreferenceStoreTest, SaveAndReloadKeepsEveryValueExactly) {
  const std::vector<std::int32_t> ints{0, 3, -1, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()};
  // These are values a decimal text format easily loses: the sign of zero, denormals, the
  // extremes, and infinities, for which JSON has no number. 16777217 is 2^24 + 1, which the
  // literal itself already rounds to 16777216.
  const std::vector<float> floats{0.1f,
                                  3.f,
                                  -0.f,
                                  1e-7f,
                                  16777217.f,
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
  // Covers characters that JSON must escape, text outside ASCII and an embedded NUL. The last
  // string needs its length of 10, since building it from the bare literal would stop at the NUL.
  const std::vector<std::string> strings{"",
                                         "plain",
                                         "say \"stop\" \\ now",
                                         "line one\nline two\ttab",
                                         "Straße — 警察 🚓",
                                         std::string("nul\0inside", 10)};
  // The empty name is a valid key, and a dot in a name does not mean nesting.
  const std::vector<std::string> keys{"", "with space", "dotted.key", "ключ"};

  PreferenceStore store(prefsPath_);
  for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    store.SetFloat("float" + std::to_string(i), floats[i]);
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    store.SetString("string" + std::to_string(i), strings[i]);
  }
  for (const auto& key : keys) store.SetString(key, "key " + key);
  // Kept out of the list above because the reload only has to give some NaN, not the same bits.
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(store.Save());

  PreferenceStore reloaded(prefsPath_);
  EXPECT_EQ(reloaded.Keys(), store.Keys());
  for (std::size_t i = 0; i < ints.size(); ++i) {
    // The default differs from every stored int, so a lost key cannot pass as a stored value.
    EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 12345), ints[i]) << i;
  }
  for (std::size_t i = 0; i < floats.size(); ++i) {
    float loaded = reloaded.GetFloat("float" + std::to_string(i), 12345.f);
    // Compared as bits because -0.f == 0.f would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded), std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << i << " came back as " << loaded;
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    // With "default" as the fallback, a stored empty string can be told from a missing one.
    EXPECT_EQ(reloaded.GetString("string" + std::to_string(i), "default"), strings[i]) << i;
  }
  for (const auto& key : keys) EXPECT_EQ(reloaded.GetString(key), "key " + key);
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
  // An int 3 and a float 3.0 stay what they were.
  EXPECT_TRUE(reloaded.ToJson()["int1"].is_number_integer());
  EXPECT_TRUE(reloaded.ToJson()["float1"].is_number_float());
  // Loading fills the store without counting as a change.
  EXPECT_FALSE(reloaded.HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, SaveCreatesFoldersAndLeavesNoTemporaryFile) {
  PreferenceStore store(prefsPath_);
  store.SetInt("level", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(prefsPath_));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(prefsPath_.parent_path())) {
    files.push_back(entry.path());
  }
  // The folder must hold exactly the preferences file; a leftover temporary file would be a second
  // entry.
  EXPECT_EQ(files, std::vector<fs::path>{prefsPath_});
}

TEST_F(PreferenceStoreTest, SaveWritesOnlyWhenSomethingChanged) {
  PreferenceStore store(prefsPath_);
  EXPECT_FALSE(store.HasUnsavedChanges());
  store.SetInt("level", 4);
  EXPECT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());

  // Removing the file shows whether a later Save wrote again.
  fs::remove(prefsPath_);
  // Storing the value already there and deleting an absent key both leave the store unchanged.
  store.SetInt("level", 4);
  store.DeleteKey("absent");
  // With nothing to write, Save still reports success.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(prefsPath_));

  store.SetInt("level", 5);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(prefsPath_).GetInt("level"), 5);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsOldFileAndValuesAndLogsError) {
  {
    PreferenceStore first(prefsPath_);
    first.SetInt("level", 1);
    ASSERT_TRUE(first.Save());
  }
  const std::string goodBytes = ReadBytes(prefsPath_);

  // Loads level 1 from the good file, so memory and disk differ once 2 is set.
  PreferenceStore store(prefsPath_);
  store.SetInt("level", 2);
  // A directory where the temporary file must go makes the write fail before the rename.
  const fs::path temporary = store.temporaryFilePath();
  fs::create_directory(temporary);
  {
    LogCapture capture;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, prefsPath_.string()));
  }
  // The failed save has left the old file byte for byte as it was.
  EXPECT_EQ(ReadBytes(prefsPath_), goodBytes);
  EXPECT_EQ(store.GetInt("level"), 2);
  // The change stays pending, which is what lets the second Save below write it without another
  // Set.
  EXPECT_TRUE(store.HasUnsavedChanges());

  // Clearing the obstacle is all that the retry needs.
  fs::remove(temporary);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(prefsPath_).GetInt("level"), 2);
}

TEST_F(PreferenceStoreTest, SaveIntoUncreatableFolderFailsWithError) {
  // A regular file stands where a parent folder is needed, so the folder cannot be created.
  WriteBytes(folder_ / "blocker", "a file, not a folder");
  PreferenceStore store(folder_ / "blocker" / "prefs.json");
  store.SetString("name", "Korvin");
  // Started after the store is built, so the count covers the messages of Save alone.
  LogCapture capture;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_EQ(store.GetString("name"), "Korvin");
}

TEST_F(PreferenceStoreTest, MissingFileStartsEmptyWithoutWarning) {
  // Must come before the store, whose constructor does the loading and would log there.
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(capture.lines().empty());
  // An empty path means that no damaged file was set aside.
  EXPECT_TRUE(store.keptCorruptFile().empty());
}

TEST_F(PreferenceStoreTest, ReadsHandWrittenFile) {
  // Shows the file format: a version and a "values" object in which each entry names its type. The
  // order of members and the line breaks do not matter, and a float may be written without a
  // fraction.
  WriteBytes(prefsPath_, R"({"values": {"count": {"int": 3}, "ratio": {"float": 3},
      "scale": {"float": 0.25}, "name": {"string": "Korvin"}, "big": {"int": 2147483647}},
      "version": 1})");
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(store.GetInt("count"), 3);
  EXPECT_EQ(store.GetFloat("ratio"), 3.f);
  EXPECT_EQ(store.GetInt("ratio", -1), 3);
  EXPECT_EQ(store.GetFloat("scale"), 0.25f);
  EXPECT_EQ(store.GetString("name"), "Korvin");
  // 2147483647 is the largest int accepted; one more is among the bad entries below.
  EXPECT_EQ(store.GetInt("big"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PreferenceStoreTest, ToJsonIsSortedPlainValues) {
  PreferenceStore store(prefsPath_);
  store.SetString("zone", "harbour");
  store.SetFloat("brightness", 0.5f);
  store.SetInt("arrests", 12);
  EXPECT_EQ(store.ToJson(), nlohmann::json::parse(
                                R"({"arrests": 12, "brightness": 0.5, "zone": "harbour"})"));
  // The text is compared as well, because comparing JSON objects says nothing about the order in
  // which they are printed.
  EXPECT_EQ(store.ToJson().dump(), R"({"arrests":12,"brightness":0.5,"zone":"harbour"})");
  // JSON numbers compare equal across int and float, so the kind is checked on its own.
  EXPECT_TRUE(store.ToJson()["arrests"].is_number_integer());
}

// One file that cannot be used as a whole. The label becomes part of the test name, so it must be
// unique and made of letters and digits.
struct BadFileCase {
  const char* label;
  std::string bytes;
};

// Takes its folder handling from the base fixture. The case label is part of the test name, so
// each case also gets its own folder.
class PreferenceStoreBadFileTest : public PreferenceStoreTest,
                                   public testing::WithParamInterface<BadFileCase> {};

TEST_P(PreferenceStoreBadFileTest, StartsEmptyAndKeepsEachBadFileBeside) {
  const std::string& bytes = GetParam().bytes;
  // The first copy set aside gets the plain suffix, and later ones get a number.
  const fs::path firstKept = prefsPath_.string() + ".corrupt";
  const fs::path secondKept = prefsPath_.string() + ".corrupt.1";

  WriteBytes(prefsPath_, bytes);
  {
    LogCapture capture;
    PreferenceStore store(prefsPath_);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.keptCorruptFile(), firstKept);
    // One warning has to name both the damaged file and the place where it went.
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, prefsPath_.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, firstKept.string()));
  }
  // The file was moved away and not copied, so its old path is free.
  EXPECT_FALSE(fs::exists(prefsPath_));
  EXPECT_EQ(ReadBytes(firstKept), bytes);

  // A second bad load must not replace what the first one kept.
  const std::string otherBytes = bytes + "#second";
  WriteBytes(prefsPath_, otherBytes);
  {
    LogCapture capture;
    PreferenceStore store(prefsPath_);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.keptCorruptFile(), secondKept);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, secondKept.string()));

    // The recovered store works normally from here on.
    store.SetInt("level", 1);
    // Saving writes a fresh preferences file and must leave both kept copies alone, as the checks
    // below confirm.
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(ReadBytes(firstKept), bytes);
  EXPECT_EQ(ReadBytes(secondKept), otherBytes);
  EXPECT_EQ(PreferenceStore(prefsPath_).GetInt("level"), 1);
}

// The file is 47 bytes long, so the "Truncated" case keeps the first 23 and ends right after the
// name "values". The temporary file test uses it whole.
const std::string kGoodFile = R"({"version": 1, "values": {"level": {"int": 3}}})";

// The first three cases are not valid JSON; the rest parse but have the wrong shape. A newer
// version is set aside as well, not read in part. The function at the end turns the label into the
// test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    BadContents, PreferenceStoreBadFileTest,
    testing::Values(
        BadFileCase{"Empty", ""},
        BadFileCase{"Garbage", "\x01\x02 not json at all \xff"},
        BadFileCase{"Truncated", kGoodFile.substr(0, kGoodFile.size() / 2)},
        BadFileCase{"TopLevelArray", "[1, 2, 3]"},
        BadFileCase{"MissingVersion", R"({"values": {}})"},
        BadFileCase{"NewerVersion", R"({"version": 2, "values": {}})"},
        BadFileCase{"ValuesNotObject", R"({"version": 1, "values": [1]})"},
        BadFileCase{"ExtraTopLevelMember", R"({"version": 1, "values": {}, "x": 0})"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.label); });

// One entry that cannot be read costs that entry alone: the coins and every other entry stay,
// the file as it was is kept beside, and the next save writes it clean.
struct BadEntryCase {
  const char* label;
  std::string entry;  // the "bad" entry's value as written in the file
};

// The same arrangement as for whole bad files, with one folder per case.
class PreferenceStoreBadEntryTest : public PreferenceStoreTest,
                                    public testing::WithParamInterface<BadEntryCase> {};

TEST_P(PreferenceStoreBadEntryTest, KeepsEveryOtherEntry) {
  // The bad entry sits between good ones, so reading has to go on past it.
  const std::string bytes = R"({"version": 1, "values": {"coins": {"int": 1500}, "bad": )" +
                            GetParam().entry +
                            R"(, "Volume": {"float": 0.25}, "Map": {"string": "harbour"}}})";
  const fs::path kept = prefsPath_.string() + ".corrupt";
  WriteBytes(prefsPath_, bytes);
  {
    LogCapture capture;
    PreferenceStore store(prefsPath_);
    // "bad" is missing from the list, and capitals sort before "coins".
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Map", "Volume", "coins"}));
    EXPECT_EQ(store.GetInt("coins"), 1500);
    EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store.GetString("Map"), "harbour");
    EXPECT_EQ(store.GetInt("bad", 7), 7);
    EXPECT_EQ(store.keptCorruptFile(), kept);
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"bad\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, kept.string()));
    // Leaving an entry out counts as a change, so the Save below writes the file without any Set.
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
  }
  // The copy still has the bad entry exactly as it was written.
  EXPECT_EQ(ReadBytes(kept), bytes);
  LogCapture capture;
  PreferenceStore reloaded(prefsPath_);
  // The rewritten file loads without a message and sets no second copy aside.
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(reloaded.GetInt("coins"), 1500);
  EXPECT_TRUE(reloaded.keptCorruptFile().empty());
  EXPECT_FALSE(fs::exists(prefsPath_.string() + ".corrupt.1"));
}

// Both type and range are checked: 2147483648 is one above the largest int, and 1e300 is beyond
// the largest float, about 3.4e38. An int with a fraction such as 1.5 is refused and not cut,
// though a whole 1500.0 is accepted in a test further down.
INSTANTIATE_TEST_SUITE_P(
    BadEntries, PreferenceStoreBadEntryTest,
    testing::Values(BadEntryCase{"BareValue", "3"},
                    BadEntryCase{"TwoTypes", R"({"int": 1, "float": 1.0})"},
                    BadEntryCase{"UnknownType", R"({"double": 1.0})"},
                    BadEntryCase{"NoType", "{}"},
                    BadEntryCase{"IntHoldsString", R"({"int": "3"})"},
                    BadEntryCase{"IntHoldsFraction", R"({"int": 1.5})"},
                    BadEntryCase{"IntOutOfRange", R"({"int": 2147483648})"},
                    BadEntryCase{"IntHuge", R"({"int": 123456789012345678901234567890})"},
                    BadEntryCase{"IntHugeNegative", R"({"int": -1e30})"},
                    BadEntryCase{"IntHoldsNull", R"({"int": null})"},
                    BadEntryCase{"IntHoldsNestedObject", R"({"int": {"int": 3}})"},
                    BadEntryCase{"IntHoldsArray", R"({"int": [3]})"},
                    BadEntryCase{"FloatHoldsBool", R"({"float": true})"},
                    BadEntryCase{"FloatOutOfRange", R"({"float": 1e300})"},
                    BadEntryCase{"FloatUnknownWord", R"({"float": "big"})"},
                    BadEntryCase{"FloatHoldsNestedObject", R"({"float": {"value": 0.5}})"},
                    BadEntryCase{"StringHoldsNumber", R"({"string": 5})"},
                    BadEntryCase{"StringHoldsNestedObject", R"({"string": {"a": "b"}})"}),
    [](const testing::TestParamInfo<BadEntryCase>& info) { return std::string(info.param.label); });

// A left-out key is named escaped: whatever the file holds cannot make a line of its own in the log.
TEST_F(PreferenceStoreTest, ALeftOutKeyIsNamedOnOneLine) {
  // In the raw string the \n is two characters, which JSON decodes to a real line break inside the
  // key.
  WriteBytes(prefsPath_, R"({"version": 1, "values": {"bad\n[error] fake": {"int": "x"}, "coins": {"int": 9}}})");
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  EXPECT_EQ(store.GetInt("coins"), 9);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text.find('\n'), std::string::npos);
  // The expected text is raw too, so it asks for a backslash followed by an n, together with the
  // reason for leaving the entry out.
  EXPECT_TRUE(capture.Contains(R"("bad\n[error] fake" (not a 32-bit int))"));
}

// Coins kept as a float, by hand or by an older writer, are still the player's coins.
TEST_F(PreferenceStoreTest, CoinsStoredAsAFloatAreStillRead) {
  // An entry marked int may be written as 1500.0 because the value is whole. "bank" and "tip" are
  // real floats, which are cut to whole numbers only when read as ints.
  WriteBytes(prefsPath_, R"({"version": 1, "values": {"coins": {"int": 1500.0}, "bank": {"float": 250.0},
      "tip": {"float": 2.75}, "level": {"int": 4}}})");
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(store.keptCorruptFile().empty());
  EXPECT_EQ(store.GetInt("coins"), 1500);
  EXPECT_EQ(store.GetInt("bank"), 250);
  EXPECT_EQ(store.GetInt("tip"), 2);
  EXPECT_EQ(store.GetFloat("level"), 4.f);

  // What cannot be read as asked gives the default, logged once however often it is read.
  store.SetFloat("huge", 1e30f);
  EXPECT_EQ(store.GetInt("huge", -1), -1);
  EXPECT_EQ(store.GetInt("huge", -1), -1);
  EXPECT_EQ(store.GetString("coins", "none"), "none");
  // Three failed reads make two warnings: one for "huge", read twice, and one for "coins" asked
  // for as a string.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'huge'"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'coins'"));
}

// A file that is there but cannot be read may hold everything the player has: it is left as it
// is, and no save replaces it.
TEST_F(PreferenceStoreTest, AFolderInThePlaceOfTheFileIsRefusedAndLeftAlone) {
  // The inner folder makes the one at the file's path non-empty, and its survival shows that
  // nothing was removed or replaced.
  fs::create_directories(prefsPath_ / "inside");
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_NE(store.refusal().find("it is a folder"), std::string::npos) << store.refusal();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, prefsPath_.string()));
  store.SetInt("coins", 1);
  // The refusal found while loading still holds here: there is a change to write, but Save fails.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(prefsPath_ / "inside"));
  // A refused path is not moved aside as damaged content is.
  EXPECT_FALSE(fs::exists(prefsPath_.string() + ".corrupt"));
}

// Kept copies are numbered on from the highest one there, so none is ever replaced; past the
// limit the oldest goes, and the log says which.
TEST_F(PreferenceStoreTest, KeptCopiesNeverReplaceEachOther) {
  // The plain suffix counts as the oldest copy, and the gap from 1 to 6 must not be filled: the
  // next number is 8.
  WriteBytes(prefsPath_.string() + ".corrupt", "first");
  WriteBytes(prefsPath_.string() + ".corrupt.7", "seventh");
  WriteBytes(prefsPath_, "{broken");
  {
    LogCapture capture;
    PreferenceStore store(prefsPath_);
    EXPECT_EQ(store.keptCorruptFile(), fs::path(prefsPath_.string() + ".corrupt.8"));
  }
  EXPECT_EQ(ReadBytes(prefsPath_.string() + ".corrupt.8"), "{broken");
  EXPECT_EQ(ReadBytes(prefsPath_.string() + ".corrupt.7"), "seventh");

  // Adds one copy fewer than the limit, numbered from 101. With the three already there, the next
  // damaged file brings the total to three over the limit.
  for (int i = 1; i < PreferenceStore::kMaxKeptCopies; ++i) {
    WriteBytes(prefsPath_.string() + ".corrupt." + std::to_string(100 + i), "old");
  }
  WriteBytes(prefsPath_, "{broken again");
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  // One above the highest number present, which is 100 plus the limit less one.
  const fs::path kept = prefsPath_.string() + ".corrupt." + std::to_string(100 + PreferenceStore::kMaxKeptCopies);
  EXPECT_EQ(store.keptCorruptFile(), kept);
  EXPECT_EQ(ReadBytes(kept), "{broken again");
  // The three oldest went to make room: the first, the seventh and the eighth.
  EXPECT_FALSE(fs::exists(prefsPath_.string() + ".corrupt"));
  EXPECT_FALSE(fs::exists(prefsPath_.string() + ".corrupt.8"));
  EXPECT_TRUE(fs::exists(prefsPath_.string() + ".corrupt.101"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "dropped the oldest, '" + prefsPath_.string() + ".corrupt'"));
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(prefsPath_.parent_path())) {
    copies += entry.path().filename().string().starts_with("prefs.json.corrupt") ? 1 : 0;
  }
  // The limit includes the copy just made.
  EXPECT_EQ(copies, PreferenceStore::kMaxKeptCopies);
}

TEST_F(PreferenceStoreTest, AFileOverTheSizeLimitIsKeptBesideAndNotRead) {
  // The filler alone is as long as the limit, so the JSON around it takes the file over. The text
  // is otherwise valid, which leaves size as the only reason to set it aside.
  const std::string big = R"({"version": 1, "values": {"coins": {"int": 5}, "junk": {"string": ")" +
                          std::string(PreferenceStore::kMaxFileBytes, 'x') + "\"}}}";
  WriteBytes(prefsPath_, big);
  LogCapture capture;
  PreferenceStore store(prefsPath_);
  EXPECT_TRUE(store.Keys().empty());
  // Too large is handled like damaged content and not like an unreadable path, so there is no
  // refusal.
  EXPECT_TRUE(store.refusal().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "larger than 1024 KB"));
  EXPECT_EQ(ReadBytes(store.keptCorruptFile()), big);
}

TEST_F(PreferenceStoreTest, TemporaryFilesOfKilledSavesAreRemoved) {
  WriteBytes(prefsPath_, kGoodFile);
  // Two leftover forms are to go, the bare suffix and the one with a number; ".tmpfile" merely
  // begins the same way and must stay.
  WriteBytes(prefsPath_.string() + ".tmp", "half");
  WriteBytes(prefsPath_.string() + ".tmp.12345", "");
  WriteBytes(prefsPath_.string() + ".tmpfile", "not ours");
  PreferenceStore store(prefsPath_);
  // Started after loading, so the count below is one message for each removed file.
  LogCapture capture;
  store.RemoveStaleTemporaryFiles();
  EXPECT_FALSE(fs::exists(prefsPath_.string() + ".tmp"));
  EXPECT_FALSE(fs::exists(prefsPath_.string() + ".tmp.12345"));
  EXPECT_TRUE(fs::exists(prefsPath_.string() + ".tmpfile"));
  EXPECT_EQ(capture.Count(LogLevel::Info), 2u);
  // The cleanup has not touched the loaded values.
  EXPECT_EQ(store.GetInt("level"), 3);
  // The store's own temporary name is different from the bare ".tmp" form.
  EXPECT_NE(store.temporaryFilePath(), fs::path(prefsPath_.string() + ".tmp"));
}

}  // namespace
}  // namespace engine
