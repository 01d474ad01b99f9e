// Text helpers of the end-to-end tests: input files built from cliques and
// background pairs, and the lines and fields of what a run printed or wrote.
#pragma once

#include <string>
#include <vector>

namespace pgtest {

// prefix followed by k: "c7".
std::string numbered(const char* prefix, int k);

// Pairs (2k, 2k+1) of background proteins, confidence 0.5: they make the
// expected number of interactions large and form no complex.
std::string background(const char* prefix, int pairs);

// "<prefix><k> <prefix><k+1> 0.5" for k = 0 .. count - 1: a chain.
std::string chain(const std::string& prefix, int count);

// Every pair of the proteins prefix<first> .. prefix<first + size - 1>.
std::string clique(const char* prefix, int first, int size, const char* confidence);

std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix);
int occurrences(const std::string& text, const std::string& part);

// The lines of a tab-separated table, each split at its tabs.
std::vector<std::vector<std::string>> tsv_rows(const std::string& text);

// The text compressed in the gzip format (as `gzip` writes it).
std::string gzip_bytes(const std::string& text);

}  // namespace pgtest
