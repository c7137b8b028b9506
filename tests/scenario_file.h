// Reading a scenario file (the format is in scenarios/README.md): attributes,
// texts, the canonical form results are compared in, the failures a step
// arms and the pages the fixture server answers.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "tests/fixture_server.h"

namespace korrin::scenario {

std::string Attribute(pugi::xml_node node, const char* name, const char* fallback = "");
std::uint32_t UnsignedAttribute(pugi::xml_node node, const char* name, std::uint32_t fallback = 0);
// The attribute reads "missing": the step passes a null pointer there.
bool IsMissing(pugi::xml_node node, const char* name);
// The element's own text (its text and CDATA children, joined).
std::string OwnText(pugi::xml_node node);
std::vector<std::string> ChildTexts(pugi::xml_node parent, const char* name);
// Element names and texts in document order, one line per element, indented
// by depth; an element with child elements shows no text of its own.
std::string Canonical(pugi::xml_node node);

// Platform failures a step arms for its call (<fail operation= code= skip= times=/>).
class ArmedFailures {
 public:
  explicit ArmedFailures(pugi::xml_node step);
  ~ArmedFailures();
  ArmedFailures(const ArmedFailures&) = delete;
  ArmedFailures& operator=(const ArmedFailures&) = delete;

 private:
  bool armed_ = false;
};

// Scripts the step's pages: several pages for one address are answered in order.
void ScriptPages(pugi::xml_node step, korrin::fixture::FixtureServer* server);

}  // namespace korrin::scenario
