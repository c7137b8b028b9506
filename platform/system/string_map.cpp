// CMapStringToString: the framework's string map, kept for its enumeration
// order, which the search addresses and the lot fields depend on.
#include "platform/system/string_map.h"

std::string& CMapStringToString::operator[](std::string_view key) {
  auto& bucket = buckets_[BucketOf(key)];
  for (auto& entry : bucket)
    if (entry.first == key) return entry.second;  // an assignment keeps the key's place
  bucket.emplace_back(std::string(key), std::string());
  ++count_;
  return bucket.back().second;
}

const std::string* CMapStringToString::Lookup(std::string_view key) const {
  const auto& bucket = buckets_[BucketOf(key)];
  for (const auto& entry : bucket)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> CMapStringToString::Entries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(count_);
  ForEach([&entries](const std::string& key, const std::string& value) { entries.emplace_back(key, value); });
  return entries;
}

std::size_t CMapStringToString::BucketOf(std::string_view key) {
  std::uint32_t h = 0;  // unsigned 32-bit, wrapping, as the framework hashes
  for (unsigned char c : key) h = h * 33 + c;
  return h % kBuckets;
}
