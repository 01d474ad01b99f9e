// Unit tests of the quantile rule and the learned thresholds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "fixtures.h"
#include "literal_quantile.h"
#include "significance/thresholds.h"

namespace {

// Captures the note as a string by pointing the stream at a memory buffer, so the tests can
// compare the exact wording. When nothing is written the result is the empty string.
std::string zero_threshold_note(const pg::Thresholds& thresholds, const std::array<int, 16>& positives) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  pg::note_zero_thresholds(thresholds, positives, out);
  // Closing must come before the read: it flushes the stream and settles text and size. The buffer
  // then belongs to the caller, hence the free after copying.
  std::fclose(out);
  std::string note(text, size);
  std::free(text);
  return note;
}

TEST(Quantile, TableOfSampleCounts) {
  // Builds the values 1..positives plus zeros in a shuffled order, seeded by the count so that a
  // failure repeats.
  auto row = [](int positives, int zeros) {
    std::vector<double> v(static_cast<std::size_t>(zeros), 0.0);
    for (int k = 1; k <= positives; ++k) v.push_back(k);
    std::shuffle(v.begin(), v.end(), std::mt19937(positives));
    return v;
  };
  struct Case {
    int positives;
    // Only values above 0 count towards the five percent. The expected value sits at index
    // positives / 20 in descending order: 39 gives index 1, so 38; 40 gives index 2, also 38; 100
    // gives index 5, so 95. With fewer than 20 positives the result is 0, even though the 50 zeros
    // make the list longer.
    double expected;
  } cases[] = {{0, 0.0}, {19, 0.0}, {20, 19.0}, {39, 38.0}, {40, 38.0}, {100, 95.0}};
  for (const Case& c : cases) {
    auto values = row(c.positives, 50);
    EXPECT_EQ(pg::top_five_percent_point(values.data(), static_cast<int>(values.size())), c.expected) << c.positives;
  }
  std::vector<double> equal(25, 3.5);
  EXPECT_EQ(pg::top_five_percent_point(equal.data(), 25), 3.5);
  EXPECT_EQ(pg::top_five_percent_point(equal.data(), 0), 0.0);
}

TEST(Quantile, SelectionMatchesTheFullSort) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    std::vector<double> values(rng() % 400);
    // About a third are zeros and the rest come from 1000 possible values, so ties occur; the size
    // can also be 0.
    for (double& v : values) v = rng() % 3 == 0 ? 0.0 : (rng() % 1000) / 7.0;
    const double expected = pgref::literal_my_sort(values);
    EXPECT_EQ(pg::top_five_percent_point(values.data(), static_cast<int>(values.size())), expected);
  }
}

TEST(Dcompar, OrdersDescendingAndTreatsNanAsEqual) {
  const double one = 1.0, two = 2.0, nan = std::nan("");
  EXPECT_EQ(pg::descending_order(&one, &two), 1);
  EXPECT_EQ(pg::descending_order(&two, &one), -1);
  EXPECT_EQ(pg::descending_order(&one, &one), 0);
  // Neither value compares as greater when one is NaN, so the result is 0.
  EXPECT_EQ(pg::descending_order(&nan, &one), 0);
}

TEST(Thresholds, LearnedWithFallbackChainAndPrinted) {
  pg::SampleTable samples;
  pg::Thresholds thresholds;
  pg::clear_samples(samples, 200000);
  auto fill = [&](int size, int count, double value_base, double step) {
    // 7919 shares no factor with 400000, so each k lands in a different cell and the positive
    // counts stay exact.
    for (int k = 0; k < count; ++k) samples.cell(size, (3 + 7919 * k) % 400000) = value_base + step * k;
  };
  fill(5, 19, 50.0, 1.0);           // too few: falls back to size 4, itself 0
  fill(6, 20, 1.0, 1.0);            // 1..20: second highest, 19
  fill(8, 100, 1.0, 1.0);           // 1..100: sixth highest, 95
  fill(9, 25, 3.5, 0.0);            // all equal
  fill(10, 20, 12.3456789, 0.0);    // printed with six significant digits
  const auto positives = pg::compute_thresholds(samples, thresholds);
  EXPECT_EQ(pgtest::printed([&](pg::RunOutput& output) { output.thresholds(thresholds); }),
            "Computing Thresholds\n"
            "NET_TH: 0 0 0 0 0 0 19 19 95 3.5 12.3457 12.3457 12.3457 12.3457 12.3457 12.3457 \n");
  // The stored values keep full precision; only the printed line is rounded.
  const double expected[16] = {0, 0, 0, 0, 0, 0, 19, 19, 95, 3.5, 12.3456789, 12.3456789,
                               12.3456789, 12.3456789, 12.3456789, 12.3456789};
  for (int s = 0; s < 16; ++s) EXPECT_EQ(thresholds.random_net_th[s], expected[s]) << s;
  const int expected_positives[16] = {0, 0, 0, 0, 0, 19, 20, 0, 100, 25, 20, 0, 0, 0, 0, 0};
  for (int s = 0; s < 16; ++s) EXPECT_EQ(positives[s], expected_positives[s]) << s;
  // Sizes 4 and 5 are left at 0 (sizes 7 and 11-15 carry a smaller size's
  // threshold and are not): one note names them with their counts.
  EXPECT_EQ(zero_threshold_note(thresholds, positives),
            "NOTE: the learned thresholds of sizes 4,5 are 0: the randomised searches scored above 0 only 0,19 "
            "times at those sizes (20 are needed), so every complex of those sizes counts as significant; larger "
            "networks give more samples\n");
  // Sizes 0 to 3 are still 0 here, yet the note is empty: it does not report them.
  thresholds.random_net_th[4] = thresholds.random_net_th[5] = 1.5;
  EXPECT_EQ(zero_threshold_note(thresholds, positives), "");
}

TEST(Thresholds, BuiltInValuesBeforeLearning) {
  const pg::Thresholds thresholds;
  EXPECT_EQ(thresholds.random_net_th[3], 100.0);
  EXPECT_EQ(thresholds.random_net_th[4], 27.9757);
  EXPECT_EQ(thresholds.random_net_th[15], 109.895);
}

}  // namespace
