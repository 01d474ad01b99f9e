// Fuzzes the shared readers of io/: a tab-separated table read by column
// name with every field reader on every column (first byte even), or a
// protein label file (first byte odd). The numbers a reader accepts are
// finite, the lists hold what the field holds.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/labels.h"
#include "io/line_source.h"
#include "io/tsv.h"

namespace {

void read_table(std::string_view text) {
  const pg::io::TsvTable table("f.tsv", std::string(text));
  std::vector<std::string> columns;
  for (std::string_view name : table.header()) columns.emplace_back(name);
  pg::io::ColumnPlaces place;
  if (table.locate(columns, place)) return;
  for (const pg::io::TsvTable::Row& row : table.rows()) {
    if (table.check_width(row)) continue;
    const pg::io::TsvRow fields(table, row, place);
    for (const std::string& column : columns) {
      int whole = 0;
      if (!fields.integer(column, 1, whole) && whole < 1) std::abort();
      double number = 0.0;
      if (!fields.number(column, number) && !std::isfinite(number)) std::abort();
      bool present = false;
      if (!fields.optional_number(column, number, present) && present && !std::isfinite(number)) std::abort();
      std::vector<int> numbers;
      if (!fields.numbers(column, numbers)) {
        if (numbers.empty()) std::abort();
        for (int value : numbers) {
          if (value < 1) std::abort();
        }
      }
      std::string word;
      if (!fields.word(column, word) && word.empty()) std::abort();
      std::size_t length = 0;
      for (const std::string& name : fields.names(column)) length += name.size() + 1;
      if (!fields.text(column).empty() && length != fields.text(column).size() + 1) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    read_table(text);
  } else {
    pg::io::MemoryLines lines("labels.tsv", text);
    pg::io::Labels labels;
    if (!pg::io::read_labels(lines, labels)) {
      for (const auto& [id, label] : labels.by_id) {
        if (id.empty() || label.symbol.empty()) std::abort();
      }
    }
  }
  return 0;
}
