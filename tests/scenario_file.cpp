/*
 * Turns the XML of a scenario into what a test run uses: attribute and text values with fallbacks,
 * a comparable text form of a tree, answers scripted on a fixture server, and armed platform
 * failures. ScriptPages builds its answers through AnswerOf and groups them by address. An
 * ArmedFailures object has to live around the call meant to fail, since its destructor clears the
 * failures.
 */
#include "tests/scenario_file.h"

#include <map>

#include "platform/com/faults.h"

namespace korrin::scenario {

using korrin::fixture::FixtureAnswer;
using korrin::fixture::FixtureServer;

namespace {

// Writes the children and never the node itself, so the compared roots may differ in name. An item
// holding an id of 5 gives the line item, then id "5" indented by two spaces.
void AppendCanonical(pugi::xml_node node, int depth, std::string* out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
    out->append(child.name());
    if (!child.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
      out->append(" \"" + OwnText(child) + "\"");
    out->append("\n");
    AppendCanonical(child, depth + 1, out);
  }
}

HRESULT StatusCode(const std::string& text) {
  static const std::map<std::string, HRESULT> kNames{
      {"E_FAIL", E_FAIL},
      {"E_OUTOFMEMORY", E_OUTOFMEMORY},
      {"E_NOINTERFACE", E_NOINTERFACE},
      {"E_ACCESSDENIED", E_ACCESSDENIED},
      {"E_INVALIDARG", E_INVALIDARG},
      {"E_UNEXPECTED", E_UNEXPECTED},
  };
  const auto named = kNames.find(text);
  if (named != kNames.end()) return named->second;
  // Base 0 takes decimal and 0x forms, so 0x80004005 gives E_FAIL. Text that is neither a listed
  // name nor a number throws.
  return static_cast<HRESULT>(std::stoul(text, nullptr, 0));
}

FixtureAnswer AnswerOf(pugi::xml_node page) {
  FixtureAnswer answer;
  answer.status = static_cast<int>(UnsignedAttribute(page, "status", 200));
  for (pugi::xml_node header : page.children("header"))
    answer.headers.emplace_back(Attribute(header, "name"), Attribute(header, "value"));
  answer.body = OwnText(page.child("body"));
  return answer;
}

}  // namespace

std::string Attribute(pugi::xml_node node, const char* name, const char* fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  // An attribute that is present but empty gives the empty string, not the fallback.
  return attribute ? attribute.value() : fallback;
}

std::uint32_t UnsignedAttribute(pugi::xml_node node, const char* name, std::uint32_t fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  // Decimal only: "0x10" would read as 0, and a present attribute that does not start with a
  // number throws.
  return attribute ? static_cast<std::uint32_t>(std::stoul(attribute.value())) : fallback;
}

bool IsMissing(pugi::xml_node node, const char* name) { return Attribute(node, name) == "missing"; }

std::string OwnText(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

std::vector<std::string> ChildTexts(pugi::xml_node parent, const char* name) {
  std::vector<std::string> texts;
  for (pugi::xml_node child : parent.children(name)) texts.push_back(OwnText(child));
  return texts;
}

std::string Canonical(pugi::xml_node node) {
  std::string out;
  AppendCanonical(node, 0, &out);
  return out;
}

void ScriptPages(pugi::xml_node step, FixtureServer* server) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<FixtureAnswer>> answers;
  for (pugi::xml_node page : step.child("pages").children("page")) {
    const std::string address = Attribute(page, "address");
    // Must come before the next line, whose operator[] creates the entry. The list keeps the order
    // of first appearance, which the map would lose by sorting.
    if (!answers.count(address)) order.push_back(address);
    answers[address].push_back(AnswerOf(page));
  }
  for (const std::string& address : order) {
    if (answers[address].size() == 1)
      server->Script(address, answers[address].front());
    else
      server->ScriptSequence(address, answers[address]);
  }
}

ArmedFailures::ArmedFailures(pugi::xml_node step) {
  for (pugi::xml_node fail : step.children("fail")) {
    korrin::platform::FailOperation(Attribute(fail, "operation"), StatusCode(Attribute(fail, "code", "E_FAIL")),
                                    UnsignedAttribute(fail, "skip"), UnsignedAttribute(fail, "times"));
    // A step without fail elements leaves this false, and the destructor then clears nothing.
    armed_ = true;
  }
}

ArmedFailures::~ArmedFailures() {
  if (armed_) korrin::platform::ClearFailures();
}

}  // namespace korrin::scenario
