// Unit tests of the empirical p-values and the Benjamini-Hochberg q-values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "significance/p_values.h"

namespace {

// Two randomised passes over three roots: six samples per size.
pg::SampleTable table_of_three_roots() {
  pg::SampleTable samples;
  samples.roots = 3;
  samples.sample_scores.assign(static_cast<std::size_t>(pg::kSampleRows * samples.columns()), 0.0);
  const double size4[] = {0.0, 5.0, 3.0, 0.0, 5.0, 1.0};  // zeros: roots that never reached size 4
  for (int column = 0; column < 6; ++column) samples.cell(4, column) = size4[column];
  samples.cell(15, 2) = 7.25;
  samples.cell(3, 0) = 9.0;  // below the smallest complex: never a sample
  return samples;
}

TEST(EmpiricalP, CountsTheSamplesOfTheSizeAtOrAboveTheScore) {
  const pg::NullScores null = pg::null_scores(table_of_three_roots());
  EXPECT_EQ(null.by_size[4], (std::vector<double>{1.0, 3.0, 5.0, 5.0}));
  EXPECT_TRUE(null.by_size[3].empty());
  struct Case {
    int size;
    double score;
    double p;
  } cases[] = {
      {4, 5.5, 1.0 / 5.0},   // above every sample
      {4, 5.0, 3.0 / 5.0},   // ties with two samples: both count
      {4, 4.0, 3.0 / 5.0},
      {4, 3.0, 4.0 / 5.0},
      {4, 0.5, 5.0 / 5.0},   // below every sample
      {5, 100.0, 1.0},       // no sample of the size: (1 + 0) / (1 + 0)
      {15, 7.25, 2.0 / 2.0},
      {15, 7.3, 1.0 / 2.0},
  };
  for (const Case& c : cases) EXPECT_EQ(pg::empirical_p(null, c.size, c.score), c.p) << c.size << " " << c.score;
  // The thresholds' row order does not matter: a shuffled table gives the same.
  pg::SampleTable shuffled = table_of_three_roots();
  std::reverse(shuffled.row(4), shuffled.row(4) + shuffled.columns());
  EXPECT_EQ(pg::null_scores(shuffled).by_size, null.by_size);
  // Without randomised passes (a table never cleared) there is no sample.
  EXPECT_EQ(pg::empirical_p(pg::null_scores(pg::SampleTable{}), 4, 1.0), 1.0);
}

TEST(BenjaminiHochberg, StepUpMinimumKeepsTheOrder) {
  // m = 5. By rank: 0.01 -> 5 * 0.01 / 1 = 0.05; 0.03 -> 0.075; 0.04 -> 0.0667
  // and 0.05 (the tie); 0.5 -> 0.5. The least from each rank on: 0.05 for all
  // but the last, so the 0.075 of rank 2 comes down to 0.05.
  const std::vector<double> q = pg::bh_q_values({0.01, 0.04, 0.03, 0.04, 0.5});
  const std::vector<double> expected = {0.05, 0.05, 0.05, 0.05, 0.5};
  ASSERT_EQ(q.size(), expected.size());
  for (std::size_t k = 0; k < q.size(); ++k) EXPECT_DOUBLE_EQ(q[k], expected[k]) << k;

  // m = 3: 0.3 -> 0.9; 1 -> 1.5 -> 1; 1 -> 1.
  const std::vector<double> capped = pg::bh_q_values({1.0, 0.3, 1.0});
  EXPECT_DOUBLE_EQ(capped[0], 1.0);
  EXPECT_DOUBLE_EQ(capped[1], 0.9);
  EXPECT_DOUBLE_EQ(capped[2], 1.0);
  EXPECT_TRUE(pg::bh_q_values({}).empty());

  // The three smallest p-values of 100 tests, ranked 0.0004, 0.0005, 0.001:
  // 100 * p / rank gives 0.04, 0.025, 0.0333; the step-up minimum from the
  // last rank keeps 0.0333, then 0.025 twice. Fewer tests than values count
  // as the values.
  const std::vector<double> of_many = pg::bh_q_values({0.001, 0.0004, 0.0005}, 100.0);
  EXPECT_DOUBLE_EQ(of_many[0], 100 * 0.001 / 3);
  EXPECT_DOUBLE_EQ(of_many[1], 0.025);
  EXPECT_DOUBLE_EQ(of_many[2], 0.025);
  EXPECT_EQ(pg::bh_q_values({0.01, 0.04, 0.03, 0.04, 0.5}, 2.0), q);
}

// The tests of a pass: the samples of both randomised passes, over two.
TEST(NullScores, TestsPerPassAreTheSamplesOfAPass) {
  pg::SampleTable table;
  table.roots = 3;
  table.sample_scores.assign(static_cast<std::size_t>(pg::kSampleRows * table.columns()), 0.0);
  table.cell(4, 0) = 1.0;  // pass 1: two roots reach size 4, one size 9
  table.cell(4, 2) = 2.0;
  table.cell(9, 1) = 3.0;
  table.cell(4, 4) = 4.0;  // pass 2: one root reaches size 4; a 0 is no sample
  table.cell(5, 5) = 0.0;
  EXPECT_DOUBLE_EQ(pg::null_scores(table).tests_per_pass, 2.0);
  EXPECT_DOUBLE_EQ(pg::null_scores(pg::SampleTable{}).tests_per_pass, 0.0);
}

TEST(BenjaminiHochberg, SameAsTheDefinitionOnRandomValues) {
  std::mt19937 rng(19);
  for (int round = 0; round < 200; ++round) {
    std::vector<double> p(1 + rng() % 40);
    for (double& v : p) v = static_cast<double>(1 + rng() % 20) / 20.0;  // many ties
    const std::vector<double> q = pg::bh_q_values(p);
    std::vector<double> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    const double m = static_cast<double>(p.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
      // The least m * p(j) / j over the ranks j whose value is at least p[k].
      const auto rank = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), p[k]) - sorted.begin());
      double least = 1.0;
      for (std::size_t j = rank; j < sorted.size(); ++j) least = std::min(least, m * sorted[j] / static_cast<double>(j + 1));
      ASSERT_DOUBLE_EQ(q[k], least) << round << " " << k;
      ASSERT_GE(q[k], p[k]);
    }
  }
}

}  // namespace
