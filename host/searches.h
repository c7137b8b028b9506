// Reading and editing the saved searches of the store's document:
// <search name=… site=…> with a <criteria> and a <results> child.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace korrin::host {

inline constexpr const char* kStatusNew = "new";
inline constexpr const char* kStatusUpdated = "updated";
inline constexpr const char* kStatusClosed = "closed";
inline constexpr const char* kStatusNotInteresting = "not interesting";

// The product children, in the order the host shows them.
const std::vector<std::string>& ProductFields();
const std::vector<std::string>& StatusValues();

std::vector<pugi::xml_node> SearchesOf(pugi::xml_node root);
// Empty when there is none of that name.
pugi::xml_node FindSearch(pugi::xml_node root, std::string_view name);
// Throws CommandError naming the search when there is none.
pugi::xml_node RequireSearch(pugi::xml_node root, std::string_view name);
pugi::xml_node AddSearch(pugi::xml_node root, std::string_view name, std::string_view site);

std::string NameOf(pugi::xml_node search);
std::string SiteOf(pugi::xml_node search);
// The child nodes handed to the plug-ins, made when a hand-edited store lacks them.
pugi::xml_node CriteriaOf(pugi::xml_node search);
pugi::xml_node ResultsOf(pugi::xml_node search);

// Replaces the text of the first child of that name, or appends one.
void SetCriterion(pugi::xml_node criteria, const std::string& element, const std::string& value);

std::vector<pugi::xml_node> ProductsOf(pugi::xml_node results);
// The first product with this id, or empty.
pugi::xml_node FindProduct(pugi::xml_node results, std::string_view id);
std::string FieldOf(pugi::xml_node product, const char* field);

struct StatusCounts {
  int fresh = 0;  // "new"
  int updated = 0;
  int closed = 0;
  int notInteresting = 0;
};
StatusCounts CountStatuses(pugi::xml_node results);

// The text of the results' "total", empty when no search has written one.
std::string TotalOf(pugi::xml_node results);

}  // namespace korrin::host
