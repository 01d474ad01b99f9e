// Unit tests of the input tables: names, vertex tuples, species networks.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "common/context.h"
#include "input/homologs.h"
#include "common/networks.h"
#include "input/interactions.h"
#include "input/names.h"
#include "support.h"

namespace {

using pg::VertexTuple;

// The third name defaults to empty, which suits two-species data and adds nothing to the hash sum,
// as an empty string hashes to 0.
VertexTuple tuple(const std::string& a, const std::string& b, const std::string& c = "") {
  VertexTuple h;
  h.names[0] = a;
  h.names[1] = b;
  h.names[2] = c;
  return h;
}

TEST(HomHash, SumsFivefoldStringHashesOfSignedBytes) {
  pg::TupleHash hash;
  EXPECT_EQ(hash(tuple("", "")), 0u);
  EXPECT_EQ(hash(tuple("ab", "c")), 682u);           // (5*97 + 98) + 99
  EXPECT_EQ(hash(tuple("\xe9", "a")), 74u);          // -23 wraps, plus 97
  // Sixteen z's give 122 * (5^16 - 1) / 4 = 4653930664032, which modulo 2^32 is 2481082464, so the
  // hash has to stay in 32-bit unsigned arithmetic.
  EXPECT_EQ(hash(tuple("zzzzzzzzzzzzzzzz", "")), 2481082464u);  // wraps around
  // The sum ignores which slot a name sits in, so moving a name to another species keeps the hash.
  EXPECT_EQ(hash(tuple("", "", "ab")), hash(tuple("ab", "")));
  // Systematic names collide as sums; the tuples stay different vertices.
  EXPECT_EQ(hash(tuple("A000123", "B000456")), hash(tuple("A000456", "B000123")));
  // Equality has to compare the names themselves; relying on the hash would merge these two
  // vertices.
  EXPECT_FALSE(pg::TupleEqual()(tuple("A000123", "B000456"), tuple("A000456", "B000123")));
  EXPECT_TRUE(pg::TupleEqual()(tuple("a", "b"), tuple("a", "b")));
}

TEST(InsertName, OrderOfFirstAppearanceCaseSensitiveSeparateSpecies) {
  pg::NameTables names;
  EXPECT_EQ(pg::insert_name(names, "YAL001C", 0), 0);
  // A spelling not seen before gets the current count of its species as index, while a known one
  // gets its old index back.
  EXPECT_EQ(pg::insert_name(names, "yal001c", 0), 1);
  EXPECT_EQ(pg::insert_name(names, "YAL001C", 0), 0);
  EXPECT_EQ(pg::insert_name(names, "YAL001C", 1), 0);
  const std::string long_name = "abcdefghijklmnopqrs";  // 19 characters
  EXPECT_EQ(pg::insert_name(names, long_name, 0), 2);
  // The two long names differ only in their 20th character, so a name cut to a fixed 19 characters
  // would wrongly return 2 here.
  EXPECT_EQ(pg::insert_name(names, long_name + "t", 0), 3);
  EXPECT_EQ(pg::insert_name(names, long_name, 0), 2);
  // Seven insertions went to species 0 or 1, but repeats do not raise the counts: four distinct
  // names in species 0, one in species 1.
  EXPECT_EQ(names.protein_counts[0], 4);
  EXPECT_EQ(names.protein_counts[1], 1);
  EXPECT_EQ(names.protein_names[0][3], long_name + "t");
}

TEST(SortRows, StableByNeighbourOnlyWithinCount) {
  std::vector<std::vector<pg::WeightedNeighbour>> rows(3);
  // The ties are chosen so that no weight order can pass for stability: neighbour 5 comes with 0.9
  // before 0.3, neighbour 2 with 0.1 before 0.2.
  rows[0] = {{0.9, 5}, {0.1, 2}, {0.3, 5}, {0.2, 2}, {0.7, 1}};
  rows[1] = {{0.5, 9}, {0.5, 3}, {0.5, 1}};
  // Row 1 holds three entries but counts two, and row 2 is empty with count 0.
  const int counts[3] = {5, 2, 0};
  pg::sort_neighbour_rows(rows, counts, 3);
  std::vector<std::pair<int, double>> row0;
  for (auto& e : rows[0]) row0.emplace_back(e.gene, e.weight);
  EXPECT_EQ(row0, (std::vector<std::pair<int, double>>{{1, 0.7}, {2, 0.1}, {2, 0.2}, {5, 0.9}, {5, 0.3}}));
  EXPECT_EQ(rows[1][0].gene, 3);
  EXPECT_EQ(rows[1][1].gene, 9);
  EXPECT_EQ(rows[1][2].gene, 1);  // beyond the count: untouched
}

class ReadingTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = std::make_unique<pg::RunContext>();
    ctx->params.species_count = 2;
    // All e-values in the tables below lie under this threshold, so pairs vanish only through
    // repetition or compaction.
    ctx->params.evalue_threshold = 1e-5;
    ctx->params.true_factor[0] = 2.0;
    ctx->params.true_factor[1] = 2.0;
  }
  // The reading steps of a run, in order; what they return is kept.
  void read() {
    pg::read_homologs(ctx->params, ctx->input.hom, dir.file("t"));
    // Taken before compaction, which lowers the same vertex_count.
    pairs = ctx->input.hom.vertex_count;
    // A test may call read() twice; without clearing, the second results would be appended behind
    // the first.
    species.clear();
    estimates.clear();
    for (int l = 0; l < ctx->params.species_count; ++l) {
      species.push_back(pg::read_species_interactions(ctx->params, ctx->input, dir.file("t"), l));
    }
    for (int l = 0; l < ctx->params.species_count; ++l) {
      estimates.push_back(pg::estimate_probabilities(ctx->params, ctx->input.names.protein_counts[l], ctx->input.net, l,
                                                     species[l].total_weight));
    }
    // Has to come last: a vertex survives only if its proteins occur in the interactions, which
    // are known only after both species are read.
    vertices = pg::compact_vertices(ctx->params.species_count, ctx->input.hom);
  }
  std::vector<std::string> vertex_names() const {
    std::vector<std::string> names;
    for (int v = 0; v < ctx->input.hom.vertex_count; ++v) {
      names.push_back(ctx->input.hom.homologs[v].names[0] + "|" + ctx->input.hom.homologs[v].names[1]);
    }
    return names;
  }
  pgtest::TempDir dir;
  std::unique_ptr<pg::RunContext> ctx;
  int pairs = 0;
  std::vector<pg::SpeciesReading> species;
  std::vector<pg::SpeciesEstimates> estimates;
  int vertices = 0;
};

TEST_F(ReadingTables, CompactionMovesTheLastVertexIntoEachGapAndSecondReadingMatches) {
  // V1's species-1 protein and V3's species-0 protein are in no interaction.
  dir.write("t_blast", "a0 b0 1e-9\na1 bX 1e-9\na2 b2 1e-9\naY b3 1e-9\na4 b4 1e-9\n");
  dir.write("t0_int", "a4 a2 0.5\na0 a1 0.1\n");
  dir.write("t1_int", "b2 b0 0.5\nb3 b4 1\n");
  read();
  // Slots start as a0|b0, a1|bX, a2|b2, aY|b3, a4|b4. The last one fills the gap at slot 1, and
  // aY|b3 drops off the end, so the order is not that of the file.
  EXPECT_EQ(vertex_names(), (std::vector<std::string>{"a0|b0", "a4|b4", "a2|b2"}));
  // A reference to the member itself, so the checks after the second read() see the new contents.
  const auto& h = ctx->input.hom.homologs;
  // Protein indices in order of first appearance: a4 0, a2 1, a0 2, a1 3; b2 0, b0 1, b3 2, b4 3.
  EXPECT_EQ(h[0].protein_index[0], 2);
  EXPECT_EQ(h[0].protein_index[1], 1);
  EXPECT_EQ(h[1].protein_index[0], 0);
  EXPECT_EQ(h[1].protein_index[1], 3);
  EXPECT_EQ(h[2].protein_index[0], 1);
  EXPECT_EQ(h[2].protein_index[1], 0);
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(h[v].evalue, 0.0);
    // The third species is absent, and its index stays at -1.
    EXPECT_EQ(h[v].protein_index[2], -1);
  }
  // Confidences are single-precision numbers, widened.
  const auto& list = ctx->input.net.interactions[0];
  ASSERT_EQ(ctx->input.net.interaction_counts[0], 2);
  EXPECT_EQ(list[1].weight, static_cast<double>(0.1f));
  EXPECT_NE(list[1].weight, 0.1);
  EXPECT_EQ(list[1].gene1, 2);
  EXPECT_EQ(list[1].gene2, 3);
  EXPECT_EQ(ctx->input.net.protein_degrees[0][0], 1);
  EXPECT_EQ(ctx->input.net.protein_degrees[0][3], 1);
  // n = 4, m = 2, W = 0.5 + 0.1 (as read), factor 2: true_interaction_probability = 4 W / 12,
  // listed_pair_probability = 1/3, unlisted_interaction_probability = (true_interaction_probability - W / 2 * listed_pair_probability) / (2/3) = W / 4.
  EXPECT_NEAR(ctx->input.net.true_interaction_probability[0], 0.20000000049670538, 1e-15);
  EXPECT_NEAR(ctx->input.net.unlisted_interaction_probability[0], 0.15000000037252903, 1e-15);
  // What the steps return: 5 pairs read, 2 interactions on 4 proteins per
  // species, the estimates as set, 3 vertices left.
  EXPECT_EQ(pairs, 5);
  ASSERT_EQ(species.size(), 2u);
  EXPECT_EQ(species[0].interactions, 2);
  EXPECT_EQ(species[0].proteins, 4);
  EXPECT_EQ(species[0].total_weight, 0.5 + static_cast<double>(0.1f));
  EXPECT_EQ(estimates[0].true_interaction_probability, ctx->input.net.true_interaction_probability[0]);
  EXPECT_EQ(estimates[0].listed_pair_probability, 1.0 / 3.0);
  EXPECT_EQ(estimates[0].unlisted_interaction_probability, ctx->input.net.unlisted_interaction_probability[0]);
  EXPECT_TRUE(estimates[0].all_probabilities());
  EXPECT_EQ(vertices, 3);

  // Scribble over the indices as a randomisation would, then read again:
  // the readers start afresh.
  std::swap(ctx->input.hom.homologs[0].protein_index[1], ctx->input.hom.homologs[2].protein_index[1]);
  read();
  EXPECT_EQ(pairs, 5);
  EXPECT_EQ(species[1].interactions, 2);
  EXPECT_EQ(vertices, 3);
  EXPECT_EQ(vertex_names(), (std::vector<std::string>{"a0|b0", "a4|b4", "a2|b2"}));
  EXPECT_EQ(h[0].protein_index[1], 1);
  EXPECT_EQ(h[2].protein_index[1], 0);
  // Still 4: the second reading replaced the name table instead of adding to it.
  EXPECT_EQ(ctx->input.names.protein_counts[0], 4);
  EXPECT_EQ(ctx->input.net.protein_degrees[0][0], 1);
}

TEST_F(ReadingTables, SharedNamesGiveSeveralVerticesAndDuplicatesCountTwice) {
  dir.write("t_blast", "p q1 1e-9\np q2 1e-9\np q1 1e-6\n");
  // The same pair in both directions counts as two interactions, giving p and r degree 2 each.
  dir.write("t0_int", "p r 0.5\nr p 0.25\n");
  dir.write("t1_int", "q1 q2 0.5\n");
  read();
  EXPECT_EQ(vertex_names(), (std::vector<std::string>{"p|q1", "p|q2"}));
  // The repeated p q1 line adds no second entry for vertex 0.
  EXPECT_EQ(ctx->input.hom.protein_vertices[0].at("p"), (std::vector<int>{0, 1}));
  EXPECT_EQ(ctx->input.net.protein_degrees[0][0], 2);
  EXPECT_EQ(ctx->input.net.protein_degrees[0][1], 2);
  EXPECT_EQ(pairs, 2);  // the third line repeats a pair
  EXPECT_EQ(species[0].interactions, 2);
}

// Processor time of this process since start: unlike wall time, it does not
// grow when other tests run beside this one.
double seconds_since(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

TEST_F(ReadingTables, TwoHundredThousandSystematicPairsReadQuickly) {
  std::string blast;
  char line[64];
  for (int k = 0; k < 200000; ++k) {
    // Each of 5000 A names meets 40 different B names, so all pairs are distinct; k = 41 gives
    // A000001 B001001. Their digits allow at most 4059 different hash sums, about 49 pairs per sum
    // on average, so lookups that rely on the plain sum degrade badly.
    std::snprintf(line, sizeof line, "A%06d B%06d 1e-20\n", k / 40, (k % 40) * 1000 + (k / 40) % 1000);
    blast += line;
  }
  dir.write("t_blast", blast);
  const std::clock_t start = std::clock();
  // Only this call is timed; building and writing the table stay outside the measurement.
  pg::read_homologs(ctx->params, ctx->input.hom, dir.file("t"));
  double elapsed = seconds_since(start);
  EXPECT_EQ(ctx->input.hom.vertex_count, 200000);
#if defined(__SANITIZE_ADDRESS__)
  // Address checking slows the reader down, hence the looser limit.
  EXPECT_LT(elapsed, 6.0);
#else
  EXPECT_LT(elapsed, 0.8);
#endif
}

}  // namespace
