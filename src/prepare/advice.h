// Advice where pairgrove-prepare is given what it does not read: a FASTA file
// in the place of a network, a homology file or an id map, and an input set
// that no homology pair of which passes the run's E-value threshold.
#pragma once

#include <string>
#include <vector>

#include "prepare/prepare.h"

namespace prep {

// The notes ("NOTE: <file>: ...", without a line end) on the input files that
// are FASTA files, in the order of the options. Each file's lines are looked
// at from the first and rewound for its reader.
std::vector<std::string> fasta_notes(InputFiles& inputs);

// The homology pairs of the run whose E-value passes the threshold as
// pairgrove reads it (E-values below 1e-100 count as 1e-100).
long passing_pairs(const Pairing& pairing, double threshold);

// Why the prepared set is of no use when no pair passes the threshold, with
// what to check (an id map that is missing, the E-values), without a line
// end; empty when a pair passes or the run has one species.
std::string no_pair_message(const PrepareConfig& config, const Prepared& prepared);

}  // namespace prep
