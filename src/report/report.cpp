#include "report/report.h"

#include <filesystem>
#include <system_error>

#include "io/output_transaction.h"
#include "io/tsv.h"
#include "report/drawing.h"
#include "report/page.h"
#include "report/run_log.h"
#include "report/tables.h"

namespace report {

std::string page_file(const std::string& prefix) { return prefix + "-report.html"; }

std::string svg_file(const std::string& dir, int number) {
  return (std::filesystem::path(dir) / ("complex-" + std::to_string(number) + ".svg")).string();
}

Status make_report(const ReportConfig& config, ReportResult& result) {
  result = ReportResult{};
  RunTables tables;
  if (Status s = read_tables(config.prefix, tables)) return s;

  RunLog log;
  if (config.log) {
    std::string text;
    if (Status s = io::read_file(*config.log, text)) return s;
    if (Status s = parse_run_log(*config.log, text, log)) return s;
    if (Status s = check_log_against_tables(*config.log, config.prefix, log, tables)) return s;
  }

  PageInput input;
  input.prefix = config.prefix;
  input.tables = &tables;
  input.log = config.log ? &log : nullptr;
  input.log_name = config.log.value_or("");
  std::vector<const Complex*> chosen;
  if (config.complex) {
    const Complex* c = tables.find(*config.complex);
    if (c == nullptr) {
      return Error{complexes_file(config.prefix), 0,
                   "expected complex " + std::to_string(*config.complex) + " (--complex), found only complexes 1 to " +
                       std::to_string(tables.complexes.size())};
    }
    chosen.push_back(c);
    input.drawings_title = "Complex " + std::to_string(c->number);
  } else {
    for (const Complex& c : tables.complexes) {
      if (static_cast<int>(chosen.size()) >= config.top) break;
      chosen.push_back(&c);
    }
    input.drawings_title = chosen.size() == tables.complexes.size()
                               ? "All " + std::to_string(chosen.size()) + " complexes"
                               : "The " + std::to_string(chosen.size()) + " best complexes";
  }

  Drawer drawer;
  for (const Complex* c : chosen) {
    Drawing d;
    d.number = c->number;
    if (Status s = drawer.draw(tables, *c, d.svg)) return s;
    input.drawings.push_back(std::move(d));
  }
  const std::string page = render_page(input);

  // Every file goes through one output transaction: all are put in place
  // together at the end, and an error or a signal before leaves none of them
  // (and the files of an earlier report as they were).
  io::OutputTransaction transaction;
  bool made_svg_dir = false;
  auto fail = [&](const Error& error) -> Status {
    io::discard_outputs();
    if (made_svg_dir) {
      std::error_code ignored;
      std::filesystem::remove(*config.svg_dir, ignored);  // only when still empty
    }
    return error;
  };
  if (config.svg_dir) {
    if (input.drawings.size() + 1 > static_cast<std::size_t>(io::kMaxOutputFiles)) {
      return Error{*config.svg_dir, 0,
                   "expected at most " + std::to_string(io::kMaxOutputFiles - 1) + " drawings to write as files, found " +
                       std::to_string(input.drawings.size()) + " (--top)"};
    }
    std::error_code ec;
    made_svg_dir = std::filesystem::create_directories(*config.svg_dir, ec);
    if (ec) return Error{*config.svg_dir, 0, "cannot make the folder: " + ec.message()};
    for (const Drawing& d : input.drawings) {
      const std::string name = svg_file(*config.svg_dir, d.number);
      if (Status s = io::write_output(name, standalone_svg(tables, *tables.find(d.number), d.svg))) return fail(*s);
      result.svgs.push_back(name);
    }
  }
  result.page = page_file(config.prefix);
  if (Status s = io::write_output(result.page, page)) return fail(*s);
  if (Status s = transaction.commit()) return fail(*s);
  result.drawn = static_cast<int>(input.drawings.size());
  result.complexes = static_cast<int>(tables.complexes.size());
  return std::nullopt;
}

}  // namespace report
