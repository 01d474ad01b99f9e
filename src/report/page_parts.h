// Helpers shared by the parts of the page (not part of the library's
// interface).
#pragma once

#include <string>
#include <vector>

#include "report/page.h"

namespace report {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A count with thousands separated by thin spaces: 1 033 457.
std::string count(long value);

// The species' name in its colour.
std::string species_html(const ProteinNames& names, int l);

// A p- or q-value as the page shows it: 3 significant digits.
std::string probability_text(double value);

// The parts of the page.
std::string plot_section(const PageInput& input, const Thresholds& thresholds);
std::string page_style();
std::string page_script();

}  // namespace report
