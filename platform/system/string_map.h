// CMapStringToString: a map of 8-bit text to 8-bit text that enumerates its
// entries in the order of a 17-bucket hash table (h = h * 33 + c over the key's
// bytes, bucket h mod 17; buckets ascending, newest key first within a
// bucket). Search addresses and lot fields depend on this order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMapStringToString {
 public:
  static constexpr std::size_t kBuckets = 17;

  // The value of `key`, inserting the key with an empty value when absent.
  std::string& operator[](std::string_view key);
  // The value, or nullptr when the key is absent (never inserts).
  const std::string* Lookup(std::string_view key) const;
  void SetAt(std::string_view key, std::string value) { (*this)[key] = std::move(value); }
  std::size_t GetCount() const { return count_; }

  // Calls f(key, value) for every entry in enumeration order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& bucket : buckets_)
      for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) f(it->first, it->second);
  }
  std::vector<std::pair<std::string, std::string>> Entries() const;

  static std::size_t BucketOf(std::string_view key);

 private:
  // Each bucket keeps insertion order; enumeration walks it backwards. A list,
  // so that a reference from operator[] stays valid while other keys go in
  // (m["a"] = m["b"] inserts after taking the reference to "b").
  std::array<std::list<std::pair<std::string, std::string>>, kBuckets> buckets_;
  std::size_t count_ = 0;
};
