// The protein pairs of a network file, for the programs that read a network
// only for its proteins (pairgrove-evaluate, pairgrove-enrich).
#pragma once

#include <functional>
#include <string_view>

#include "io/file_error.h"
#include "io/line_source.h"

namespace pg::io {

enum class NetworkLines {
  // An interaction file of pairgrove (<input prefix><l>_int), taken as
  // pairgrove takes it: words separated by spaces or tabs, two names and a
  // confidence that begins with a finite number (leading_float). Lines
  // starting with '#', lines without such a confidence and lines whose two
  // names are equal name no pair; none is an error.
  kPairgrove,
  // Any edge list: the first two words of each line are a pair (a confidence
  // or more may follow). Blank lines and lines starting with '#' are skipped,
  // and so is a first line whose third word is not a number (column names).
  // A line of fewer than two words is an error.
  kEdgeList,
};

// Calls on_pair(first, second) for the names of each pair, in the order of
// the file. Errors name the file and the line; a read error ends the lines.
FileStatus read_network_pairs(LineSource& lines, NetworkLines form,
                              const std::function<void(std::string_view, std::string_view)>& on_pair);

}  // namespace pg::io
