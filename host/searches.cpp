/*
 * Reads and edits the saved searches as an XML tree through pugixml handles. The root holds search
 * elements with name and site attributes; each has a criteria and a results child, and products
 * sit under results with their fields as child elements. Handles do not own the nodes, so the
 * document must outlive them. Lookups that find nothing return a null node, which tests false and
 * reads as empty text.
 */
#include "host/searches.h"

#include "host/errors.h"

namespace korrin::host {

namespace {

pugi::xml_node ChildOrNew(pugi::xml_node parent, const char* name) {
  pugi::xml_node child = parent.child(name);
  // A missing child is added on the spot, so CriteriaOf and ResultsOf can change the document even
  // when the caller only means to read.
  return child ? child : parent.append_child(name);
}

}  // namespace

const std::vector<std::string>& ProductFields() {
  // Built on the first call and kept until the program ends, so the returned reference can be
  // held.
  static const std::vector<std::string> fields{"id", "status", "name", "price", "bids", "time_left", "category"};
  return fields;
}

const std::vector<std::string>& StatusValues() {
  static const std::vector<std::string> values{kStatusNew, kStatusUpdated, kStatusClosed, kStatusNotInteresting};
  return values;
}

std::vector<pugi::xml_node> SearchesOf(pugi::xml_node root) {
  std::vector<pugi::xml_node> searches;
  // The handles are copied into a vector, so a caller can add or remove searches while going
  // through it.
  for (pugi::xml_node search : root.children("search")) searches.push_back(search);
  return searches;
}

pugi::xml_node FindSearch(pugi::xml_node root, std::string_view name) {
  for (pugi::xml_node search : root.children("search")) {
    if (name == search.attribute("name").value()) return search;
  }
  return {};
}

pugi::xml_node RequireSearch(pugi::xml_node root, std::string_view name) {
  pugi::xml_node search = FindSearch(root, name);
  if (!search) throw CommandError("there is no search named \"" + std::string(name) + "\"");
  return search;
}

// Does not look for an existing search of the same name. If there were two, FindSearch would
// return the first in document order.
pugi::xml_node AddSearch(pugi::xml_node root, std::string_view name, std::string_view site) {
  pugi::xml_node search = root.append_child("search");
  // A string_view need not end in a null character, which set_value requires, hence the copy.
  search.append_attribute("name").set_value(std::string(name).c_str());
  search.append_attribute("site").set_value(std::string(site).c_str());
  search.append_child("criteria");
  search.append_child("results");
  return search;
}

std::string NameOf(pugi::xml_node search) { return search.attribute("name").value(); }
std::string SiteOf(pugi::xml_node search) { return search.attribute("site").value(); }

pugi::xml_node CriteriaOf(pugi::xml_node search) { return ChildOrNew(search, "criteria"); }
pugi::xml_node ResultsOf(pugi::xml_node search) { return ChildOrNew(search, "results"); }

void SetCriterion(pugi::xml_node criteria, const std::string& element, const std::string& value) {
  pugi::xml_node child = ChildOrNew(criteria, element.c_str());
  // Set the whole content, as the plug-ins' own save does.
  while (child.first_child()) child.remove_child(child.first_child());
  // An empty value leaves the element in place without text, so it reads back as an empty string.
  if (!value.empty()) child.append_child(pugi::node_pcdata).set_value(value.c_str());
}

std::vector<pugi::xml_node> ProductsOf(pugi::xml_node results) {
  std::vector<pugi::xml_node> products;
  for (pugi::xml_node product : results.children("product")) products.push_back(product);
  return products;
}

pugi::xml_node FindProduct(pugi::xml_node results, std::string_view id) {
  for (pugi::xml_node product : results.children("product")) {
    // A product without an id reads as "", so it can match only an empty id.
    if (id == product.child("id").text().get()) return product;
  }
  return {};
}

std::string FieldOf(pugi::xml_node product, const char* field) { return product.child(field).text().get(); }

// A product whose status is missing or is none of the four values is counted nowhere, so the
// counts may add up to less than the number of products.
StatusCounts CountStatuses(pugi::xml_node results) {
  StatusCounts counts;
  for (pugi::xml_node product : results.children("product")) {
    const std::string status = FieldOf(product, "status");
    if (status == kStatusNew) ++counts.fresh;
    if (status == kStatusUpdated) ++counts.updated;
    if (status == kStatusClosed) ++counts.closed;
    if (status == kStatusNotInteresting) ++counts.notInteresting;
  }
  return counts;
}

// Returned as the stored text, not as a number, and empty when results has no total element.
std::string TotalOf(pugi::xml_node results) { return results.child("total").text().get(); }

}  // namespace korrin::host
