// The p-values against what they claim: on randomised copies of the networks
// that the null distribution was not made from, they are close to uniform;
// on a generated pair with planted conserved complexes, the selected cores
// that are planted complexes reach q <= 0.05 and rank first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator.h"
#include "null_passes.h"
#include "significance/p_values.h"
#include "support.h"
#include "text.h"

namespace {

// The yeast network alone (the example's one-species run). The null made
// here through the library is the run's: its sizes' top 5% points are the
// thresholds the run prints. Three further copies, each randomised as a run
// randomises its own (two passes, with a stream of its own), give about
// 22,000 samples each: a root's best score of a size. Their p-values against
// the run's samples are nearly uniform: the share at or below 0.05 is about
// 0.05.
TEST(Calibration, FurtherRandomisedCopiesGetNearlyUniformPValues) {
  const std::string dip = std::string(PAIRGROVE_SOURCE_DIR) + "/examples/yeast-human/dip";
  const pgtest::NullPasses passes = pgtest::null_passes(dip, 3, 0x5eed2u);
  pgtest::TempDir dir;
  const pgtest::RunResult run = pgtest::run_tool({"-i", dip, "-o", "out"}, dir.path());
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> printed = pgtest::lines_starting(run.out, "NET_TH: ");
  ASSERT_EQ(printed.size(), 1u);
  std::string thresholds = "NET_TH: 0 0 0 0 ";
  const auto location = pg::size_locations(passes.null);
  for (int size = pg::kMinComplex; size <= pg::kMaxComplex; ++size) {
    char text[32];
    std::snprintf(text, sizeof text, "%g ", location[size]);
    thresholds += text;
  }
  EXPECT_EQ(printed[0], thresholds);

  const double levels[] = {0.001, 0.01, 0.05, 0.1};
  double below[4] = {};
  double empirical_below[4] = {};
  int samples = 0;
  for (const pg::NullScores& further : passes.further) {
    for (int size = pg::kMinComplex; size <= pg::kMaxComplex; ++size) {
      for (double score : further.by_size[size]) {
        const double p = pg::tail_p(passes.null, size, score);
        const double empirical = pg::empirical_p(passes.null, size, score);
        for (int k = 0; k < 4; ++k) {
          below[k] += p <= levels[k] ? 1 : 0;
          empirical_below[k] += empirical <= levels[k] ? 1 : 0;
        }
        ++samples;
      }
    }
  }
  ASSERT_GT(samples, 60000);
  std::ostringstream shares;
  for (int k = 0; k < 4; ++k) {
    shares << " <=" << levels[k] << ": " << below[k] / samples << " (empirical " << empirical_below[k] / samples << ")";
  }
  std::printf("%d samples;%s\n", samples, shares.str().c_str());
  RecordProperty("shares", shares.str());
  EXPECT_GT(below[2] / samples, 0.03);
  EXPECT_LT(below[2] / samples, 0.07);
}

// The place of the column named name in a table's header.
std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  const auto at = std::find(header.begin(), header.end(), name);
  EXPECT_NE(at, header.end()) << name;
  return static_cast<std::size_t>(at - header.begin());
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// A small generated pair (1500 proteins per species, two interactions per
// protein, 20 planted conserved complexes): the randomised searches reach
// few sizes above 6, so that most planted complexes are of sizes with few or
// no samples, where the empirical p-value is 1 or coarse (by it, none of the
// planted complexes reaches q <= 0.05). Every selected core that is a planted
// complex (Jaccard index of its proteins, both species together, at least
// 0.5) reaches q <= 0.05, and the q-values rank them first: most other cores
// have a larger q than every one of them, and at most half of them reach
// 0.05 (the q-values count every test of the search, not only the complexes
// that passed a threshold; the generator conserves a quarter of the
// background interactions, so that some other cores are conserved modules
// too).
TEST(PlantedPair, PlantedComplexesReachSignificanceAndRankFirst) {
  pgbench::GenOptions options;
  options.proteins = 1500;
  options.interactions = 3000;
  options.homologs = 3000;
  options.complexes = 20;
  const pgbench::GenOutput generated = pgbench::generate(options);
  pgtest::TempDir dir;
  dir.write("g_params", generated.params);
  dir.write("g_blast", generated.blast);
  dir.write("g0_int", generated.int0);
  dir.write("g1_int", generated.int1);
  const pgtest::RunResult run = pgtest::run_tool({"-i", "g", "-o", "out"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;

  // The planted complexes, complex k of species 0 with complex k of species 1.
  std::vector<std::set<std::string>> planted;
  for (int l = 0; l < 2; ++l) {
    const std::vector<std::string> lines = split(generated.planted[l], '\n');
    planted.resize(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::vector<std::string> fields = split(lines[k], '\t');
      planted[k].insert(fields.begin() + 2, fields.end());  // after c<k> and the size
    }
  }
  ASSERT_EQ(planted.size(), 20u);

  // The q-values the empirical p-values would give, by complex number.
  const auto complexes = pgtest::tsv_rows(dir.read("out-complexes.tsv"));
  std::vector<double> empirical;
  for (std::size_t k = 1; k < complexes.size(); ++k) {
    empirical.push_back(std::stod(complexes[k].at(column(complexes[0], "p_empirical"))));
  }
  const std::vector<double> empirical_q = pg::bh_q_values(empirical);

  const auto rows = pgtest::tsv_rows(dir.read("out-selected.tsv"));
  ASSERT_GT(rows.size(), 1u);
  const std::size_t complex_column = column(rows[0], "complex");
  int empirically_significant = 0;
  const std::size_t q_column = column(rows[0], "q_value");
  const std::size_t proteins[2] = {column(rows[0], "species0_proteins"), column(rows[0], "species1_proteins")};
  std::vector<double> matching;
  std::vector<double> others;
  std::set<std::size_t> found;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    std::set<std::string> core;
    for (std::size_t c : proteins) {
      for (const std::string& protein : split(rows[k].at(c), ',')) core.insert(protein);
    }
    double best = 0.0;
    std::size_t best_complex = 0;
    for (std::size_t c = 0; c < planted.size(); ++c) {
      std::size_t shared = 0;
      for (const std::string& protein : core) shared += planted[c].count(protein);
      const double jaccard = static_cast<double>(shared) / static_cast<double>(core.size() + planted[c].size() - shared);
      if (jaccard > best) best = jaccard, best_complex = c;
    }
    const double q = std::stod(rows[k].at(q_column));
    if (best >= 0.5) {
      matching.push_back(q);
      empirically_significant += empirical_q.at(std::stoul(rows[k].at(complex_column)) - 1) <= 0.05 ? 1 : 0;
      found.insert(best_complex);
      EXPECT_LE(q, 0.05) << "selected core " << rows[k][0] << " (planted complex " << best_complex + 1 << ")";
    } else {
      others.push_back(q);
    }
  }
  EXPECT_GE(found.size(), 15u);  // most planted complexes are found
  ASSERT_FALSE(matching.empty());
  ASSERT_FALSE(others.empty());
  const double least_significant = *std::max_element(matching.begin(), matching.end());
  const auto after = std::count_if(others.begin(), others.end(), [&](double q) { return q > least_significant; });
  EXPECT_GT(2 * after, static_cast<long>(others.size()));
  const auto others_significant = std::count_if(others.begin(), others.end(), [](double q) { return q <= 0.05; });
  EXPECT_LE(2 * others_significant, static_cast<long>(others.size()));
  std::printf("%zu cores match %zu planted complexes, all at q <= %g (%d at q <= 0.05 by the empirical p-values); "
              "%zu other cores, %ld of them after all of those, %ld at q <= 0.05\n",
              matching.size(), found.size(), least_significant, empirically_significant, others.size(),
              static_cast<long>(after),
              static_cast<long>(std::count_if(others.begin(), others.end(), [](double q) { return q <= 0.05; })));
}

}  // namespace
