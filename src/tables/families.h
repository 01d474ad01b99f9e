// Families of reported complexes: near-twins grouped under their best member.
#pragma once

#include <vector>

namespace pg {

// |a ∩ b| / |a ∪ b| of two sorted sets without repeats; 0 when both are empty.
double jaccard(const std::vector<int>& a, const std::vector<int>& b);

// Groups sets given in rank order: each set joins the family of the first
// (highest-ranked) family founder whose set has a Jaccard ratio of at least
// min_jaccard with its own, or else founds a new family. Returns the family
// of every set, families numbered from 0 in the order of their founders.
std::vector<int> group_families(const std::vector<std::vector<int>>& sets, double min_jaccard);

}  // namespace pg
