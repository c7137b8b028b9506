/*
 * Writes one Table as aligned text, CSV or JSON, with PrintTable choosing the printer. CSV and
 * JSON cells go through CsvField or JsonString for escaping, while the aligned form measures cells
 * with DisplayWidth and paints the status column with StatusColour. PrintTable does not call
 * ColourWanted itself: the caller passes the decision in, and only the aligned form uses it.
 */
#include "host/output_format.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/errors.h"
#include "host/searches.h"

namespace korrin::host {

namespace {

constexpr std::string_view kResetColour = "\033[0m";
constexpr const char* kColumnGap = "  ";

void PrintAligned(std::ostream& out, const Table& table, bool colour) {
  std::vector<std::size_t> widths(table.columns.size(), 0);
  // Cells beyond the last heading get no width and are not printed by the aligned form. Rows
  // shorter than the headings are fine.
  auto widen = [&widths](const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    }
  };
  widen(table.columns);
  for (const auto& row : table.rows) widen(row);

  auto printRow = [&](const std::vector<std::string>& row, bool header) {
    std::string line;
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      const bool last = i + 1 == row.size();
      // The heading is never painted. The index is compared as an int so that a statusColumn of -1
      // matches no column.
      const std::string_view paint =
          colour && !header && static_cast<int>(i) == table.statusColumn ? StatusColour(row[i]) : "";
      if (i > 0) line += kColumnGap;
      line += paint;
      line += row[i];
      // The colour ends before the padding is added, and the padding is computed from the bare
      // cell, so escape sequences do not shift the columns.
      if (!paint.empty()) line += kResetColour;
      // No trailing blanks after the last column.
      if (!last) line.append(widths[i] - DisplayWidth(row[i]), ' ');
    }
    out << line << '\n';
  };
  printRow(table.columns, true);
  for (const auto& row : table.rows) printRow(row, false);
}

void PrintCsv(std::ostream& out, const Table& table) {
  auto printRow = [&out](const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "," : "") << CsvField(row[i]);
    out << "\r\n";
  };
  printRow(table.columns);
  for (const auto& row : table.rows) printRow(row);
}

void PrintJson(std::ostream& out, const Table& table) {
  out << '[';
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    out << (r ? ",\n " : "\n ") << '{';
    for (std::size_t i = 0; i < table.columns.size() && i < table.rows[r].size(); ++i) {
      // Each value is written as a JSON string, numbers included, and paired with the heading at
      // the same index.
      out << (i ? ", " : "") << JsonString(table.columns[i]) << ": " << JsonString(table.rows[r][i]);
    }
    out << '}';
  }
  // With no rows this closes the opening bracket at once, giving "[]"; otherwise the bracket goes
  // on a line of its own.
  out << (table.rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

OutputFormat ParseOutputFormat(std::string_view name) {
  if (name == "table") return OutputFormat::kTable;
  if (name == "csv") return OutputFormat::kCsv;
  if (name == "json") return OutputFormat::kJson;
  throw UsageError("unknown format \"" + std::string(name) + "\" (use table, csv or json)");
}

void PrintTable(std::ostream& out, const Table& table, OutputFormat format, bool colour) {
  switch (format) {
    case OutputFormat::kTable:
      PrintAligned(out, table, colour);
      break;
    case OutputFormat::kCsv:
      PrintCsv(out, table);
      break;
    case OutputFormat::kJson:
      PrintJson(out, table);
      break;
  }
}

bool ColourWanted(int descriptor) {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return false;
  return ::isatty(descriptor) == 1;
}

std::string_view StatusColour(std::string_view status) {
  if (status == kStatusNew) return "\033[32m";            // green
  if (status == kStatusUpdated) return "\033[33m";        // yellow
  if (status == kStatusClosed) return "\033[31m";         // red
  if (status == kStatusNotInteresting) return "\033[2m";  // dim
  return "";
}

std::string CsvField(std::string_view text) {
  // Only a comma, a quote or a line break forces quoting. Inside a quoted field each quote is
  // doubled: 5" disk becomes "5"" disk".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the control
    // character test below, so that test uses the unsigned value.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          json += escape;
        } else {
          json += c;  // UTF-8 passes through
        }
    }
  }
  return json + '"';
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. For "é", stored as C3 A9,
    // C3 is counted and A9 is not, so the width is 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace korrin::host
