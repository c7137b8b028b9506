/*
 * Pins down the enumeration order of the string map, which follows from the hash, the bucket
 * number and the insertion order. The helpers build a map from a key list and read the keys back
 * through ForEach, so a whole order is compared as one vector. Fixed key sets for eBay, Yahoo and
 * the lot fields are checked against literal lists. The other cases cover assignment to a present
 * key, lookup without insertion, exact key comparison and references that survive later
 * insertions.
 */
#include "platform/system/string_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

CMapStringToString Inserted(const Keys& keys) {
  CMapStringToString map;
  // The order of `keys` matters: among keys that share a bucket, the one inserted last is
  // enumerated first. A repeated key would be stored once, at its first place.
  for (const auto& key : keys) map[key] = "";
  return map;
}

Keys KeysOf(const CMapStringToString& map) {
  Keys keys;
  map.ForEach([&keys](const std::string& key, const std::string&) { keys.push_back(key); });
  return keys;
}

// Works on its own copy of the list, so the caller's stays whole; the other keys keep their
// relative order.
Keys Without(Keys keys, const std::string& key) {
  keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
  return keys;
}

// The eBay key set, in the order SetDefaultParams inserts it.
const Keys kEbayUsKeys = {"sacategory",
                          "exclude",
                          "sapricehi",
                          "sapricelo",
                          "ebaytag1_tmp",
                          "ht",
                          "sosortproperty",
                          "satitle",
                          "from",
                          "sorecordsperpage",
                          "ebaytag1code",
                          "saregion",
                          "saavailabletocountry",
                          "salocatedincountry",
                          "search_option"};

Keys EbayUkKeys() {
  Keys keys = kEbayUsKeys;
  // end() - 1 is the place before the last key, so this relies on "search_option" staying last in
  // kEbayUsKeys.
  keys.insert(keys.end() - 1, "salistedinsite");  // after "salocatedincountry", before "search_option"
  return keys;
}

TEST(StringMapTest, HashesWithTimes33ModuloSeventeen) {
  EXPECT_EQ(CMapStringToString::BucketOf(""), 0u);
  // 97 % 17 is 12. For "ab" the hash is 97 * 33 + 98 = 3299, and 3299 % 17 is 1.
  EXPECT_EQ(CMapStringToString::BucketOf("a"), 97u % 17);
  EXPECT_EQ(CMapStringToString::BucketOf("ab"), (97u * 33 + 98) % 17);
  // This key and the next share bucket 1, which makes them the pair that the collision tests below
  // use.
  EXPECT_EQ(CMapStringToString::BucketOf("satitle"), 1u);
  EXPECT_EQ(CMapStringToString::BucketOf("salocatedincountry"), 1u);
  // Long keys wrap in unsigned 32-bit arithmetic.
  std::uint32_t h = 0;
  const std::string longKey = "saavailabletocountry";
  for (unsigned char c : longKey) h = h * 33 + c;
  EXPECT_EQ(CMapStringToString::BucketOf(longKey), h % 17);
  // The line above repeats the map's own formula; the literal also catches a change made to both.
  EXPECT_EQ(CMapStringToString::BucketOf(longKey), 13u);
}

TEST(StringMapTest, EnumeratesTheEbayUsKeysInTheOrderOfTheSearchAddress) {
  const CMapStringToString map = Inserted(kEbayUsKeys);
  EXPECT_EQ(map.GetCount(), 15u);
  const Keys expected = {"salocatedincountry",
                         "satitle",
                         "ebaytag1_tmp",
                         "search_option",
                         "saregion",
                         "sacategory",
                         "sosortproperty",
                         "exclude",
                         "sapricehi",
                         "ebaytag1code",
                         "from",
                         "sapricelo",
                         "ht",
                         "saavailabletocountry",
                         "sorecordsperpage"};
  // Follows from ascending buckets, not from insertion: "from" hashes to bucket 10 and "ht" to 12,
  // so "from" comes first although "ht" went in earlier.
  EXPECT_EQ(KeysOf(map), expected);
  // The order the search address shows; "search_option" is never sent.
  const Keys printed = {"salocatedincountry",
                        "satitle",
                        "ebaytag1_tmp",
                        "saregion",
                        "sacategory",
                        "sosortproperty",
                        "exclude",
                        "sapricehi",
                        "ebaytag1code",
                        "from",
                        "sapricelo",
                        "ht",
                        "saavailabletocountry",
                        "sorecordsperpage"};
  EXPECT_EQ(Without(KeysOf(map), "search_option"), printed);
}

TEST(StringMapTest, EnumeratesTheEbayUkAndAuKeysWithSalistedinsiteAfterEbaytag1Tmp) {
  const CMapStringToString map = Inserted(EbayUkKeys());
  // One key more than the US set. Its neighbours must keep their order, because a new key never
  // moves the others.
  EXPECT_EQ(map.GetCount(), 16u);
  const Keys printed = {"salocatedincountry",
                        "satitle",
                        "ebaytag1_tmp",
                        "salistedinsite",
                        "saregion",
                        "sacategory",
                        "sosortproperty",
                        "exclude",
                        "sapricehi",
                        "ebaytag1code",
                        "from",
                        "sapricelo",
                        "ht",
                        "saavailabletocountry",
                        "sorecordsperpage"};
  // "search_option" is taken out before comparing, so its place next to "salistedinsite" is not
  // checked here.
  EXPECT_EQ(Without(KeysOf(map), "search_option"), printed);
}

TEST(StringMapTest, EnumeratesTheYahooKeysInTheOrderOfTheSearchAddress) {
  const CMapStringToString map = Inserted(
      {"alocale", "acc", "adv", "desc", "aucminprice", "aucmaxprice", "abp", "abpmax", "auccat", "dist", "csz", "apg"});
  const Keys expected = {"desc", "apg",     "csz",         "abpmax",      "auccat", "dist",
                         "abp",  "alocale", "aucminprice", "aucmaxprice", "acc",    "adv"};
  // "abpmax" and "csz" both fall into bucket 4. "csz" was inserted later, so it is listed first.
  EXPECT_EQ(KeysOf(map), expected);
}

TEST(StringMapTest, EnumeratesTheLotFieldsInTheOrderOfAProductsChildren) {
  CMapStringToString map;
  // As CLot::Reset writes them.
  for (const char* key : {"id", "category", "name", "price", "bids", "time_left"}) map[key] = "";
  // Inserted last yet enumerated first: "status" hashes to bucket 0, while "price" is in 3 and
  // "id" in 12.
  map["status"] = "new";
  const Keys expected = {"status", "price", "bids", "category", "time_left", "id", "name"};
  EXPECT_EQ(KeysOf(map), expected);
  // Each in a bucket of its own.
  std::vector<std::size_t> buckets;
  for (const auto& key : expected) buckets.push_back(CMapStringToString::BucketOf(key));
  // Sorted still allows equal neighbours, and adjacent_find rules those out. Together they prove
  // strictly rising buckets, so the order of these seven keys doesn't depend on the order in which
  // they are written.
  EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
  EXPECT_EQ(std::adjacent_find(buckets.begin(), buckets.end()), buckets.end());
}

TEST(StringMapTest, AssigningAPresentKeyKeepsItsPlace) {
  CMapStringToString map = Inserted(kEbayUsKeys);
  const Keys before = KeysOf(map);
  // operator[] finds the existing entry and returns its value, so the assignment neither adds a
  // node nor moves one. SetAt goes through the same operator.
  map["sacategory"] = "267";
  map.SetAt("satitle", "harry potter");
  map["salocatedincountry"] = "1";
  EXPECT_EQ(KeysOf(map), before);
  EXPECT_EQ(map.GetCount(), 15u);
  EXPECT_EQ(*map.Lookup("sacategory"), "267");
  EXPECT_EQ(*map.Lookup("satitle"), "harry potter");
}

TEST(StringMapTest, PutsTheNewestKeyFirstWithinABucket) {
  // Asserted first, because the two expectations below say something about order within a bucket
  // only while these keys collide.
  ASSERT_EQ(CMapStringToString::BucketOf("satitle"), CMapStringToString::BucketOf("salocatedincountry"));
  EXPECT_EQ(KeysOf(Inserted({"satitle", "salocatedincountry"})), (Keys{"salocatedincountry", "satitle"}));
  EXPECT_EQ(KeysOf(Inserted({"salocatedincountry", "satitle"})), (Keys{"satitle", "salocatedincountry"}));
}

TEST(StringMapTest, OperatorBracketsInsertsAnEmptyValueAndLookupNever) {
  CMapStringToString map;
  EXPECT_EQ(map.Lookup("ht"), nullptr);
  EXPECT_EQ(map.GetCount(), 0u);
  // Merely reading through operator[] inserts the key, as the count on the next line shows. Code
  // that must not change the map has to use Lookup.
  EXPECT_EQ(map["ht"], "");
  EXPECT_EQ(map.GetCount(), 1u);
  // ASSERT stops the test here on a null pointer, which the next line would otherwise dereference.
  ASSERT_NE(map.Lookup("ht"), nullptr);
  EXPECT_EQ(*map.Lookup("ht"), "");
  map["ht"] = "1";
  EXPECT_EQ(*map.Lookup("ht"), "1");
  EXPECT_EQ(map.GetCount(), 1u);
}

TEST(StringMapTest, ComparesKeysExactly) {
  CMapStringToString map;
  map["minPrice"] = "1";
  map["minprice"] = "2";
  map["minPrice "] = "3";
  // Neither case nor the trailing space is folded, so these are three separate keys.
  EXPECT_EQ(map.GetCount(), 3u);
  EXPECT_EQ(*map.Lookup("minPrice"), "1");
  EXPECT_EQ(*map.Lookup("minprice"), "2");
  EXPECT_EQ(map.Lookup("MINPRICE"), nullptr);
}

TEST(StringMapTest, KeepsAValueReferenceWhileOtherKeysGoIn) {
  CMapStringToString map;
  map["satitle"] = "words";
  // Same bucket as "satitle": the insertion must not move the first value.
  map["salocatedincountry"] = map["satitle"];
  EXPECT_EQ(*map.Lookup("salocatedincountry"), "words");
  std::string& title = map["satitle"];
  // Some of these land in the bucket of "satitle" itself: "key70" hashes to 120 modulo 17, which
  // is bucket 1. The reference stays valid because list nodes don't move when others are added; a
  // vector bucket could reallocate and leave it dangling.
  for (int i = 0; i < 100; ++i) map["key" + std::to_string(i)] = "x";
  EXPECT_EQ(title, "words");
}

TEST(StringMapTest, EntriesMatchForEach) {
  CMapStringToString map = Inserted({"alocale", "acc", "adv", "desc"});
  map["desc"] = "two words";
  const auto entries = map.Entries();
  ASSERT_EQ(entries.size(), 4u);
  // "desc" went in last but lies in bucket 2, the lowest of the four, so it leads the list.
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"desc", "two words"}));
  Keys keys;
  for (const auto& entry : entries) keys.push_back(entry.first);
  EXPECT_EQ(keys, KeysOf(map));
}

}  // namespace
