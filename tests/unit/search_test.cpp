// Unit tests of the overlap filter and the coverage report.
#include <gtest/gtest.h>

#include <random>

#include "fixtures.h"
#include "graph/scoring.h"
#include "search/coverage.h"
#include "search/filter.h"
#include "literal_coverage.h"
#include "literal_filter.h"
#include "search/results.h"

namespace {

using pg::SolutionRecord;

SolutionRecord record(std::vector<int> members) {
  SolutionRecord r{};
  r.fill(-3);
  std::copy(members.begin(), members.end(), r.begin());
  r[pg::kCountSlot] = static_cast<int>(members.size());
  return r;
}

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int k = first; k <= last; ++k) v.push_back(k);
  return v;
}

// One species, vertex v holding protein v; thresholds 0 unless set.
std::unique_ptr<pg::RunContext> filter_context(int species = 1, int vertices = 40) {
  auto ctx = pgtest::make_context(species);
  for (int l = 0; l < species; ++l) ctx->input.names.protein_counts[l] = vertices;
  for (int v = 0; v < vertices; ++v) pgtest::add_vertex(*ctx, std::vector<int>(species, v));
  for (double& th : ctx->thresholds.random_net_th) th = 0;
  return ctx;
}

struct Filtered {
  std::vector<int> counts;
  std::string out;
};

// The filter's counts as the run prints them.
Filtered run_filter(pg::RunContext& ctx, std::vector<SolutionRecord> sols, std::vector<double> weights) {
  const pg::FilterCounts counts =
      pg::filter_sols(pg::input_view(ctx), ctx.thresholds, sols.data(), weights.data(), static_cast<int>(sols.size()));
  Filtered f{{}, pgtest::printed([&](pg::RunOutput& output) { output.filter_counts(counts); })};
  for (const auto& r : sols) f.counts.push_back(r[pg::kCountSlot]);
  return f;
}

std::string messages(int n, int significant, int filtered = -1) {
  std::string text = "before filtering " + std::to_string(n) + " sols\nfound " + std::to_string(significant) +
                     " significant networks\n";
  if (filtered >= 0) text += "found " + std::to_string(filtered) + " filtered networks\n";
  return text;
}

TEST(Filter, ChainOfOverlapsDependsOnStoreOrder) {
  auto ctx = filter_context();
  // A-B and B-C share 9 of 11 vertices; A-C only 8 of 12.
  const std::vector<SolutionRecord> abc = {record(range(0, 9)), record(range(1, 10)), record(range(2, 11))};
  Filtered light_first = run_filter(*ctx, abc, {5, 6, 7});
  EXPECT_EQ(light_first.counts, (std::vector<int>{0, 0, 10}));
  EXPECT_EQ(light_first.out, messages(3, 3, 1));
  Filtered heavy_first = run_filter(*ctx, abc, {7, 6, 5});
  EXPECT_EQ(heavy_first.counts, (std::vector<int>{10, 0, 10}));
  EXPECT_EQ(heavy_first.out, messages(3, 3, 2));
}

TEST(Filter, EqualSetsKeepTheHeavierOrTheEarlier) {
  auto ctx = filter_context();
  const std::vector<SolutionRecord> same = {record({1, 2, 3, 4}), record({1, 2, 3, 4})};
  EXPECT_EQ(run_filter(*ctx, same, {8, 8}).counts, (std::vector<int>{4, 0}));
  EXPECT_EQ(run_filter(*ctx, same, {8, 9}).counts, (std::vector<int>{0, 4}));
  EXPECT_EQ(run_filter(*ctx, same, {9, 8}).counts, (std::vector<int>{4, 0}));
}

TEST(Filter, EightSharedOfTenIsNotAnOverlap) {
  auto ctx = filter_context();
  std::vector<int> second = range(0, 7);
  second.push_back(9);
  Filtered f = run_filter(*ctx, {record(range(0, 8)), record(second)}, {5, 6});
  EXPECT_EQ(f.counts, (std::vector<int>{9, 9}));
  EXPECT_EQ(f.out, messages(2, 2, 2));
}

TEST(Filter, TwoSpeciesOverlapThroughProteinsAlone) {
  // Vertices 4..7 hold the proteins of 0..3 in other pairings: no shared
  // vertex, but in each species the same four proteins.
  auto ctx = filter_context(2, 4);
  for (int k = 0; k < 4; ++k) pgtest::add_vertex(*ctx, {k, (k + 1) % 4});
  Filtered f = run_filter(*ctx, {record({0, 1, 2, 3}), record({4, 5, 6, 7})}, {5, 6});
  EXPECT_EQ(f.counts, (std::vector<int>{0, 4}));
  EXPECT_EQ(f.out, messages(2, 2, 1));
  // The same proteins in one species only: no overlap.
  auto one = filter_context(2, 8);
  for (int k = 0; k < 4; ++k) one->input.hom.homologs[4 + k].protein_index[0] = k;
  EXPECT_EQ(run_filter(*one, {record({0, 1, 2, 3}), record({4, 5, 6, 7})}, {5, 6}).counts,
            (std::vector<int>{4, 4}));
}

TEST(Filter, ThresholdStepAndMessageCounts) {
  auto ctx = filter_context();
  ctx->thresholds.random_net_th[4] = 10;
  ctx->thresholds.random_net_th[5] = 10;
  // 12 records: two of three members, five below the threshold, five that
  // pass (one of them exactly at it), two of which overlap others.
  std::vector<SolutionRecord> sols = {
      record({0, 1, 2}),          record({3, 4, 5, 6}),      record({7, 8, 9, 10}),   record({11, 12, 13}),
      record({3, 4, 5, 6}),       record({14, 15, 16, 17}),  record({18, 19, 20, 21}), record({22, 23, 24, 25}),
      record({7, 8, 9, 10}),      record({26, 27, 28, 29}),  record({30, 31, 32, 33}), record({34, 35, 36, 37})};
  std::vector<double> weights = {50, 20, 10, 50, 21, 9.99, 5, 1, 11, 2, 3, 30};
  Filtered f = run_filter(*ctx, sols, weights);
  EXPECT_EQ(f.out, messages(12, 5, 3));
  EXPECT_EQ(f.counts, (std::vector<int>{0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 4}));
}

TEST(Filter, AtMostOneSignificantRecordSkipsTheOverlapStep) {
  auto ctx = filter_context();
  Filtered f = run_filter(*ctx, {record({0, 1, 2, 3}), record({0, 1, 2, 3}), record({0, 1, 2, 3})}, {4, 0, -1});
  // The zero and negative weights pass a threshold of 0 but are not counted.
  EXPECT_EQ(f.out, messages(3, 1));
  EXPECT_EQ(f.counts, (std::vector<int>{4, 4, 0}));
}

// Random stores over few vertices and proteins, so that overlaps, repeated
// proteins within a record and threshold failures are all common.
struct RandomStore {
  std::unique_ptr<pg::RunContext> ctx;
  std::vector<SolutionRecord> sols;
  std::vector<double> weights;
};

RandomStore random_store(std::mt19937& rng) {
  RandomStore s;
  const int species_count = 1 + static_cast<int>(rng() % 2);
  const int vertices = 6 + static_cast<int>(rng() % 20);
  const int proteins = 3 + static_cast<int>(rng() % 12);
  s.ctx = pgtest::make_context(species_count);
  for (int l = 0; l < species_count; ++l) s.ctx->input.names.protein_counts[l] = proteins;
  for (int v = 0; v < vertices; ++v) {
    std::vector<int> p;
    for (int l = 0; l < species_count; ++l) p.push_back(static_cast<int>(rng() % proteins));
    pgtest::add_vertex(*s.ctx, p);
  }
  for (int k = 0; k < 16; ++k) s.ctx->thresholds.random_net_th[k] = (rng() % 3) - 1.0 + (rng() % 5);
  const int n = static_cast<int>(rng() % 40);
  for (int k = 0; k < n; ++k) {
    std::vector<int> members;
    const int size = 3 + static_cast<int>(rng() % 8);
    for (int v = 0; v < vertices && static_cast<int>(members.size()) < size; ++v) {
      if (rng() % 3 == 0) members.push_back(v);
    }
    s.sols.push_back(record(members));
    s.weights.push_back(static_cast<double>(static_cast<int>(rng() % 12) - 2));
  }
  return s;
}

TEST(Filter, SameAsLiteralFilterOnRandomStores) {
  std::mt19937 rng(99);
  int discarded_for_overlap = 0;
  for (int round = 0; round < 2000; ++round) {
    RandomStore s = random_store(rng);
    std::vector<SolutionRecord> expected = s.sols;
    int c = 0;
    pgref::literal_filter(*s.ctx, expected, s.weights, c);
    Filtered f = run_filter(*s.ctx, s.sols, s.weights);
    std::vector<int> counts;
    for (const auto& r : expected) counts.push_back(r[15]);
    ASSERT_EQ(f.counts, counts) << "round " << round;
    ASSERT_NE(f.out.find("networks\n"), std::string::npos);
    if (f.out.find("filtered") != std::string::npos) {
      ASSERT_NE(f.out.find("found " + std::to_string(c) + " filtered networks\n"), std::string::npos) << f.out;
    }
    for (int k = 0; k < static_cast<int>(counts.size()); ++k) {
      discarded_for_overlap += counts[k] == 0 && s.sols[k][15] > 3 && s.weights[k] >= 0;
    }
  }
  EXPECT_GT(discarded_for_overlap, 500);
}

// A later record that repeats species-0 proteins overlaps an earlier one it
// shares nothing with when its repeats exceed 0.8 of both records' distinct
// proteins: with 10 members on 2 proteins (8 repeats), an earlier record of
// 7 distinct proteins (8 / 9 > 0.8), not one of 8 (8 / 10).
TEST(Filter, RepeatsAloneOverlapUpToTheirReach) {
  for (int earlier : {7, 8}) {
    auto ctx = filter_context(1, 40);
    // Vertices 20..29 hold proteins 30 and 31 only.
    for (int v = 20; v < 30; ++v) ctx->input.hom.homologs[v].protein_index[0] = v < 25 ? 30 : 31;
    Filtered f = run_filter(*ctx, {record(range(0, earlier - 1)), record(range(20, 29))}, {5, 9});
    if (earlier == 7) {
      EXPECT_EQ(f.counts, (std::vector<int>{0, 10}));
      EXPECT_EQ(f.out, messages(2, 2, 1));
    } else {
      EXPECT_EQ(f.counts, (std::vector<int>{8, 10}));
      EXPECT_EQ(f.out, messages(2, 2, 2));
    }
  }
}

// Stores built to be hard for the filter's index: paralog-heavy records
// (few species-0 proteins, up to 15 members), repeats in species 0 only,
// equal weights, and chains of records that overlap their neighbours.
RandomStore paralog_store(std::mt19937& rng) {
  RandomStore s;
  const int species_count = 1 + static_cast<int>(rng() % 2);
  const int vertices = 20 + static_cast<int>(rng() % 40);
  const int proteins0 = 1 + static_cast<int>(rng() % 5);
  const int proteins1 = rng() % 2 ? vertices : 2 + static_cast<int>(rng() % 4);
  s.ctx = pgtest::make_context(species_count);
  s.ctx->input.names.protein_counts[0] = proteins0 + vertices;
  if (species_count == 2) s.ctx->input.names.protein_counts[1] = proteins1;
  for (int v = 0; v < vertices; ++v) {
    // Most vertices share a few proteins; some hold one of their own.
    std::vector<int> p{rng() % 4 ? static_cast<int>(rng() % proteins0) : proteins0 + v};
    if (species_count == 2) p.push_back(static_cast<int>(rng() % proteins1));
    pgtest::add_vertex(*s.ctx, p);
  }
  for (double& th : s.ctx->thresholds.random_net_th) th = 0;
  const bool equal = rng() % 3 == 0;
  const int n = 2 + static_cast<int>(rng() % 60);
  for (int k = 0; k < n; ++k) {
    std::vector<int> members;
    const int size = 4 + static_cast<int>(rng() % 12);
    if (rng() % 2) {  // a run of vertices: neighbours in the store overlap
      const int first = static_cast<int>(rng() % static_cast<unsigned>(vertices - size + 1));
      for (int v = first; v < first + size; ++v) members.push_back(v);
    } else {
      for (int v = 0; v < vertices && static_cast<int>(members.size()) < size; ++v) {
        if (rng() % 3 == 0) members.push_back(v);
      }
    }
    s.sols.push_back(record(members));
    s.weights.push_back(equal ? 5.0 : static_cast<double>(1 + rng() % 8));
  }
  return s;
}

TEST(Filter, SameAsLiteralFilterOnParalogHeavyStores) {
  std::mt19937 rng(1234);
  int discarded_for_overlap = 0;
  for (int round = 0; round < 1500; ++round) {
    RandomStore s = paralog_store(rng);
    std::vector<SolutionRecord> expected = s.sols;
    int c = 0;
    pgref::literal_filter(*s.ctx, expected, s.weights, c);
    Filtered f = run_filter(*s.ctx, s.sols, s.weights);
    std::vector<int> counts;
    for (const auto& r : expected) counts.push_back(r[15]);
    ASSERT_EQ(f.counts, counts) << "round " << round;
    if (f.out.find("filtered") != std::string::npos) {
      ASSERT_NE(f.out.find("found " + std::to_string(c) + " filtered networks\n"), std::string::npos) << f.out;
    }
    for (int k = 0; k < static_cast<int>(counts.size()); ++k) discarded_for_overlap += counts[k] == 0 && s.sols[k][15] > 3;
  }
  EXPECT_GT(discarded_for_overlap, 5000);
}

// ---- Coverage report ----

// The coverage as the run prints it.
std::string report(pg::RunContext& ctx) {
  const pg::Coverage coverage = pg::complex_coverage(pg::input_view(ctx), ctx.store);
  return pgtest::printed([&](pg::RunOutput& output) { output.coverage(ctx.params.species_count, coverage); });
}

TEST(Coverage, OneSpeciesByHand) {
  auto ctx = pgtest::make_context(1);
  // Pair 0-1 listed twice.
  pgtest::set_species(*ctx, 0, 6, {{0, 1, 0.5}, {1, 2, 0.5}, {2, 3, 0.5}, {1, 0, 0.5}, {3, 4, 0.5}, {4, 5, 0.5}},
                      0.1, 0.01);
  for (int v = 0; v < 6; ++v) pgtest::add_vertex(*ctx, {v});
  pgtest::run_statistics(*ctx);
  auto& store = ctx->store;
  EXPECT_EQ(report(*ctx),
            "species 0: 0 distinct proteins in complexes\n"
            "species 0: 0 interactions covered by significant complexes\n"
            "0 all-one edges out of 5 covered by sig. complexes\n");
  store.append(record({0, 1, 2}), 5);
  store.append(record({3, 4}), 2);
  store.append(record({2, 3, 4, 5}), 0);  // weight 0: ignored
  SolutionRecord discarded = record({4, 5});
  discarded[pg::kCountSlot] = 0;
  store.append(discarded, 9);  // count 0: ignored
  // 2-3 is split over two records; 4-5 only in ignored ones.
  EXPECT_EQ(report(*ctx),
            "species 0: 5 distinct proteins in complexes\n"
            "species 0: 4 interactions covered by significant complexes\n"
            "3 all-one edges out of 5 covered by sig. complexes\n");
}

TEST(Coverage, TwoSpeciesByHand) {
  auto ctx = pgtest::make_context(2);
  pgtest::set_species(*ctx, 0, 3, {{0, 1, 0.5}, {1, 2, 0.5}}, 0.1, 0.01);
  pgtest::set_species(*ctx, 1, 3, {{0, 1, 0.5}, {1, 2, 0.5}}, 0.1, 0.01);
  for (auto p : std::vector<std::vector<int>>{{0, 0}, {1, 1}, {2, 2}, {1, 0}, {2, 1}}) pgtest::add_vertex(*ctx, p);
  pgtest::run_statistics(*ctx);
  ctx->store.append(record({0, 4}), 3);
  ctx->store.append(record({1, 2}), 1);
  // All-one edges: 0-1, 1-2, 3-4 (0-3 and 1-4 share a protein); only 1-2 is
  // covered.
  EXPECT_EQ(report(*ctx),
            "species 0: 3 distinct proteins in complexes\n"
            "species 1: 3 distinct proteins in complexes\n"
            "species 0: 1 interactions covered by significant complexes\n"
            "species 1: 2 interactions covered by significant complexes\n"
            "1 all-one edges out of 3 covered by sig. complexes\n");
}

TEST(Coverage, SameAsLiteralReportOnRandomStores) {
  std::mt19937 rng(31);
  int covered_somewhere = 0;
  for (int round = 0; round < 500; ++round) {
    auto ctx = pgtest::random_state(rng);
    pgtest::run_statistics(*ctx);
    const int h = ctx->input.hom.vertex_count;
    const int n = h == 0 ? 0 : static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) {
      std::vector<int> members;
      for (int v = 0; v < h && members.size() < 15; ++v) {
        if (rng() % 2) members.push_back(v);
      }
      SolutionRecord r = record(members);
      if (rng() % 6 == 0) r[15] = 0;
      ctx->store.append(r, static_cast<double>(static_cast<int>(rng() % 5) - 1));
    }
    const std::string expected = pgref::literal_report(*ctx);
    ASSERT_EQ(report(*ctx), expected) << "round " << round;
    covered_somewhere += expected.find("\n0 all-one") == std::string::npos;
  }
  EXPECT_GT(covered_somewhere, 50);
}

TEST(Ranking, DescendingWeightWithStoreOrderOnTies) {
  const double weights[] = {3.0, 7.0, 3.0, 9.0, 7.0};
  std::vector<std::size_t> ids = {0, 1, 2, 3, 4};
  std::stable_sort(ids.begin(), ids.end(), pg::SolWeightComp{weights, 5});
  EXPECT_EQ(ids, (std::vector<std::size_t>{3, 1, 4, 0, 2}));
}

}  // namespace
