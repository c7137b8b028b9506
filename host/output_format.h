// Rows of text printed as an aligned table, CSV or JSON; in a table the status
// column is coloured when the output is a terminal.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korrin::host {

enum class OutputFormat { kTable, kCsv, kJson };

// "table", "csv", "json"; throws UsageError for anything else.
OutputFormat ParseOutputFormat(std::string_view name);

struct Table {
  std::vector<std::string> columns;  // also the JSON keys
  std::vector<std::vector<std::string>> rows;
  int statusColumn = -1;  // coloured by its value, -1 for none
};

void PrintTable(std::ostream& out, const Table& table, OutputFormat format, bool colour);

// Whether text for this descriptor may carry colours: a terminal, and NO_COLOR
// unset or empty.
bool ColourWanted(int descriptor);

// The terminal escape that colours a product status, empty for none.
std::string_view StatusColour(std::string_view status);

// Helpers for the three formats, exposed for the tests.
std::string CsvField(std::string_view text);
std::string JsonString(std::string_view text);
// Width in terminal columns: one per UTF-8 code point.
std::size_t DisplayWidth(std::string_view text);

}  // namespace korrin::host
