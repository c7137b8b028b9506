// CLot: the fields of one result row while a site parser reads a page. The
// parser fills it field by field, merges it into the host's results node and
// resets it for the next row; one record serves a whole page.
#pragma once

#include <memory>
#include <string>

#include "platform/system/string_map.h"
#include "platform/xml/xml_dom.h"

class CLot {
 public:
  // Stores both pointers without taking references; the factory document
  // (which may be null when it could not be created) must outlive the record.
  CLot(IXMLDOMDocument* factory, IXMLDOMNode* results);
  virtual ~CLot();
  CLot(const CLot&) = delete;
  CLot& operator=(const CLot&) = delete;

  // Six fields empty, "status" "new".
  void Reset();
  void SetField(std::string name, std::string value);
  // Merges the record into the results node; always true. A DOM failure is
  // shown to the user and what was written stays.
  bool Merge();

  const CMapStringToString& Fields() const { return m_fields; }

 private:
  IXMLDOMDocument* m_factory;
  IXMLDOMNode* m_results;
  CMapStringToString m_fields;
  // The page's products by id, built at the first merge (lot_merge.cpp).
  struct ProductIndex;
  std::unique_ptr<ProductIndex> m_index;
  // Adding products needs the factory document; a missing one is reported once.
  bool m_reportedMissingFactory = false;
};
