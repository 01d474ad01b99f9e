// Tests of the benchmark's input generator (bench/generator.h): determinism,
// sizes and limits, the shape of what it writes, and that the tool accepts it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "generator.h"
#include "support.h"

namespace {

using pgbench::generate;
using pgbench::GenOptions;
using pgbench::GenOutput;
using pgtest::run_tool;
using pgtest::TempDir;

GenOptions small(std::uint64_t seed = 1) {
  GenOptions o;
  o.proteins = 600;
  o.interactions = 3000;
  o.homologs = 2400;
  o.seed = seed;
  return o;
}

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

std::vector<std::vector<std::string>> records(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    lines.push_back(words);
  }
  return lines;
}

struct Network {
  std::map<std::string, int> degree;
  std::set<std::pair<std::string, std::string>> pairs;
  long long lines = 0;
  long long self = 0;
  long long duplicates = 0;
  std::vector<double> confidences;
};

Network read_network(const std::string& text) {
  Network net;
  for (const auto& r : records(text)) {
    EXPECT_EQ(r.size(), 3u);
    ++net.lines;
    if (r[0] == r[1]) ++net.self;
    ++net.degree[r[0]];
    ++net.degree[r[1]];
    if (!net.pairs.insert(std::minmax(r[0], r[1])).second) ++net.duplicates;
    net.confidences.push_back(std::strtod(r[2].c_str(), nullptr));
  }
  return net;
}

int max_degree(const Network& net) {
  int best = 0;
  for (const auto& [name, d] : net.degree) best = std::max(best, d);
  return best;
}

TEST(Generator, SameSeedSameBytes) {
  const GenOutput a = generate(small(5));
  const GenOutput b = generate(small(5));
  EXPECT_EQ(a.params, b.params);
  EXPECT_EQ(a.blast, b.blast);
  EXPECT_EQ(a.int0, b.int0);
  EXPECT_EQ(a.int1, b.int1);
}

// The bytes of one input, pinned: the generator must give them on every
// machine (own random stream, integer decisions). A deliberate change of the
// generator changes these numbers, and the figures of bench/README.md go stale.
TEST(Generator, PinnedBytes) {
  const GenOutput out = generate(small(5));
  EXPECT_EQ(fnv1a(out.int0), 0x749b6dd62ec4950dULL) << std::hex << fnv1a(out.int0);
  EXPECT_EQ(fnv1a(out.int1), 0xd3fd34e6a3e0038dULL) << std::hex << fnv1a(out.int1);
  EXPECT_EQ(fnv1a(out.blast), 0x06df0fc15bcc9632ULL) << std::hex << fnv1a(out.blast);
}

TEST(Generator, DifferentSeedDifferentBytes) {
  const GenOutput a = generate(small(5));
  const GenOutput b = generate(small(6));
  EXPECT_NE(a.int0, b.int0);
  EXPECT_NE(a.int1, b.int1);
  EXPECT_NE(a.blast, b.blast);
  EXPECT_EQ(a.params, b.params);
}

TEST(Generator, TwoSpeciesSizesAndShape) {
  GenOptions o;  // the 5,000-protein point of the series
  o.proteins = 5000;
  o.interactions = 40000;
  o.homologs = 30000;
  const GenOutput out = generate(o);
  EXPECT_EQ(out.params, "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");

  Network nets[2] = {read_network(out.int0), read_network(out.int1)};
  for (int l = 0; l < 2; ++l) {
    const Network& net = nets[l];
    EXPECT_EQ(net.lines, 40000);
    EXPECT_EQ(out.interactions[l], 40000);
    EXPECT_EQ(net.degree.size(), 5000u) << "every protein occurs";
    EXPECT_EQ(net.self, 0);
    EXPECT_EQ(net.duplicates, 0);
    // Confidences in (0, 1], spread over the five weight bins.
    int bins[5] = {0, 0, 0, 0, 0};
    for (double c : net.confidences) {
      ASSERT_GT(c, 0.0);
      ASSERT_LE(c, 1.0);
      ++bins[std::min(4, static_cast<int>(c * 5.0 - 1e-9))];
    }
    for (int b = 0; b < 5; ++b) EXPECT_GT(bins[b], 40000 / 10) << "bin " << b;
    // Power-law degrees: the largest far above the mean of 16.
    EXPECT_GT(max_degree(net), 10 * 16);
    for (const auto& [name, d] : net.degree) EXPECT_EQ(name[0], l == 0 ? 'A' : 'B');
  }

  // Homology pairs: distinct, names of the two networks, E-values in range,
  // exactly 64% of them passing the 1e-07 threshold.
  std::set<std::pair<std::string, std::string>> pairs;
  std::map<std::string, int> vertices_of[2];
  long long passing = 0;
  for (const auto& r : records(out.blast)) {
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(pairs.insert({r[0], r[1]}).second) << r[0] << " " << r[1];
    EXPECT_EQ(nets[0].degree.count(r[0]), 1u) << r[0];
    EXPECT_EQ(nets[1].degree.count(r[1]), 1u) << r[1];
    const double e = std::strtod(r[2].c_str(), nullptr);
    EXPECT_GE(e, 1e-100);
    EXPECT_LE(e, 1e-3);
    if (e <= 1e-7) {
      ++passing;
      ++vertices_of[0][r[0]];
      ++vertices_of[1][r[1]];
    }
  }
  EXPECT_EQ(pairs.size(), 30000u);
  EXPECT_EQ(passing, 19200);
  EXPECT_EQ(out.vertices, 19200);
  // Paralog families: proteins repeat across vertices, some many times.
  for (int l = 0; l < 2; ++l) {
    int repeated = 0;
    int most = 0;
    for (const auto& [name, count] : vertices_of[l]) {
      repeated += count > 1;
      most = std::max(most, count);
    }
    EXPECT_GT(repeated, 1000) << "species " << l;
    EXPECT_GE(most, 10) << "species " << l;
  }
  EXPECT_GT(out.cross_family_pairs, 15000);
}

TEST(Generator, PlantedComplexesAreDenseAndHomologous) {
  GenOptions o = small(3);
  o.complexes = 5;
  const GenOutput out = generate(o);
  EXPECT_GT(out.complex_members, 5 * 4 - 1);
  // The planted pairs have the strongest E-values (1e-30 and below).
  Network nets[2] = {read_network(out.int0), read_network(out.int1)};
  std::vector<std::pair<std::string, std::string>> strong;
  for (const auto& r : records(out.blast)) {
    if (std::strtod(r[2].c_str(), nullptr) <= 1e-30) strong.push_back({r[0], r[1]});
  }
  ASSERT_GE(static_cast<long long>(strong.size()), out.complex_members);
  // Among the strong pairs, many pairs of pairs interact in both species
  // with high confidence: the conserved complexes.
  long long conserved = 0;
  for (std::size_t i = 0; i < strong.size(); ++i) {
    for (std::size_t j = i + 1; j < strong.size(); ++j) {
      conserved += nets[0].pairs.count(std::minmax(strong[i].first, strong[j].first)) &&
                   nets[1].pairs.count(std::minmax(strong[i].second, strong[j].second));
    }
  }
  EXPECT_GE(conserved, out.complex_members);  // at least about one per member

  // The planted complexes as written: complex k of species 0 pairs its
  // members one to one with complex k of species 1 by strong homology, and
  // they interact among themselves in each species.
  const auto planted0 = records(out.planted[0]);
  const auto planted1 = records(out.planted[1]);
  ASSERT_EQ(planted0.size(), 5u);
  ASSERT_EQ(planted1.size(), 5u);
  const std::set<std::pair<std::string, std::string>> strong_pairs(strong.begin(), strong.end());
  long long members = 0;
  for (std::size_t c = 0; c < 5; ++c) {
    const auto& a = planted0[c];
    const auto& b = planted1[c];
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0], "c" + std::to_string(c + 1));
    EXPECT_EQ(b[0], a[0]);
    const int size = std::stoi(a[1]);
    EXPECT_GE(size, 4);
    EXPECT_LE(size, 12);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(size) + 2);
    members += size;
    long long listed[2] = {0, 0};
    for (int i = 2; i < size + 2; ++i) {
      EXPECT_TRUE(strong_pairs.count({a[i], b[i]})) << a[i] << " " << b[i];
      for (int j = i + 1; j < size + 2; ++j) {
        listed[0] += nets[0].pairs.count(std::minmax(a[i], a[j]));
        listed[1] += nets[1].pairs.count(std::minmax(b[i], b[j]));
      }
    }
    // 90% of the pairs are planted in each species; at least half, here.
    for (long long n : listed) EXPECT_GE(2 * n, static_cast<long long>(size) * (size - 1) / 2) << a[0];
  }
  EXPECT_EQ(members, out.complex_members);
  // One species: one file.
  GenOptions one = small(3);
  one.species = 1;
  EXPECT_TRUE(generate(one).planted[1].empty());
  EXPECT_FALSE(generate(one).planted[0].empty());
}

TEST(Generator, OneSpecies) {
  GenOptions o;
  o.species = 1;
  o.proteins = 2000;
  o.interactions = 30000;
  const GenOutput out = generate(o);
  EXPECT_EQ(out.params, "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n");
  EXPECT_EQ(out.blast, "");
  EXPECT_EQ(out.int1, "");
  const Network net = read_network(out.int0);
  EXPECT_EQ(net.lines, 30000);
  EXPECT_EQ(net.degree.size(), 2000u);
  EXPECT_EQ(net.self, 0);
  EXPECT_EQ(net.duplicates, 0);
  EXPECT_EQ(out.vertices, 2000);
}

TEST(Generator, HubInBothSpeciesWithHomologousPartners) {
  GenOptions o = small(2);
  o.hub = 300;
  const GenOutput out = generate(o);
  Network nets[2] = {read_network(out.int0), read_network(out.int1)};
  std::string hub[2];
  for (int l = 0; l < 2; ++l) {
    for (const auto& [name, d] : nets[l].degree) {
      if (d >= 300) hub[l] = name;
    }
    ASSERT_FALSE(hub[l].empty()) << "species " << l;
  }
  std::map<std::string, std::string> passing;
  bool hub_pair = false;
  for (const auto& r : records(out.blast)) {
    if (std::strtod(r[2].c_str(), nullptr) > 1e-7) continue;
    hub_pair = hub_pair || (r[0] == hub[0] && r[1] == hub[1]);
    if (nets[0].pairs.count(std::minmax(hub[0], r[0])) && nets[1].pairs.count(std::minmax(hub[1], r[1]))) {
      passing[r[0]] = r[1];
    }
  }
  EXPECT_TRUE(hub_pair);
  EXPECT_GE(passing.size(), 300u) << "each partner of one hub homologous to a partner of the other";
}

TEST(Generator, LimitsRespected) {
  GenOptions o;
  o.proteins = 30001;
  EXPECT_THROW(generate(o), std::invalid_argument);
  o.proteins = 30000;
  o.interactions = 60000;
  o.homologs = 250001;
  o.weak_permille = 200;  // 200,001 passing pairs: one vertex over the limit
  EXPECT_THROW(generate(o), std::invalid_argument);
  o.homologs = 250000;  // exactly 200,000 vertices
  const GenOutput out = generate(o);
  EXPECT_EQ(out.vertices, 200000);
  EXPECT_EQ(out.homolog_pairs, 250000);
}

TEST(Generator, RefusesWhatCannotBeMet) {
  GenOptions o = small();
  o.interactions = 600LL * 599 / 2;  // every pair
  EXPECT_THROW(generate(o), std::invalid_argument);
  o = small();
  o.interactions = 100;  // fewer than needed for every protein to occur
  EXPECT_THROW(generate(o), std::invalid_argument);
  o = small();
  o.hub = 600;
  EXPECT_THROW(generate(o), std::invalid_argument);
  o = small();
  o.species = 3;
  EXPECT_THROW(generate(o), std::invalid_argument);
}

void write_input(const TempDir& dir, const std::string& prefix, const GenOutput& out) {
  dir.write(prefix + "_params", out.params);
  dir.write(prefix + "0_int", out.int0);
  if (!out.int1.empty()) dir.write(prefix + "1_int", out.int1);
  if (!out.blast.empty()) dir.write(prefix + "_blast", out.blast);
}

std::string vertices_line(long long vertices) {
  return "Final number of (possibly isolated) vertices is " + std::to_string(vertices) + ". MAX_VER=200000\n";
}

TEST(GeneratorE2E, TwoSpeciesAcceptedByDebugRun) {
  TempDir dir;
  GenOptions o = small(9);
  o.hub = 100;
  const GenOutput out = generate(o);
  write_input(dir, "g", out);
  const auto result = run_tool({"-d", "-i", "g", "-o", "out"}, dir.path());
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out.find("WARNING: SKIPPING"), std::string::npos);
  EXPECT_NE(result.out.find("Uniq homologs pairs = " + std::to_string(out.vertices) + "\n"), std::string::npos);
  EXPECT_NE(result.out.find("3000 interactions for species 0 on 600 genes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("3000 interactions for species 1 on 600 genes\n"), std::string::npos);
  EXPECT_NE(result.out.find(vertices_line(out.vertices)), std::string::npos);
  EXPECT_NE(result.out.find("STATUS: Finished\n"), std::string::npos);
}

TEST(GeneratorE2E, SmokeWorkloadFullRun) {
  TempDir dir;
  GenOptions o;  // the smoke workload of bench/workloads
  o.proteins = 200;
  o.interactions = 800;
  o.homologs = 600;
  o.seed = 7;
  write_input(dir, "s", generate(o));
  const auto result = run_tool({"-i", "s", "-o", "out"}, dir.path());
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("filtered networks\n"), std::string::npos);
  EXPECT_TRUE(dir.exists("out-graph.sif"));
  EXPECT_TRUE(dir.exists("out-network.prop"));
}

TEST(GeneratorE2E, OneSpeciesAcceptedByDebugRun) {
  TempDir dir;
  GenOptions o;
  o.species = 1;
  o.proteins = 1000;
  o.interactions = 8000;
  o.hub = 200;
  const GenOutput out = generate(o);
  write_input(dir, "one", out);
  const auto result = run_tool({"-d", "-i", "one", "-o", "out"}, dir.path());
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("8000 interactions for species 0 on 1000 genes\n"), std::string::npos);
  EXPECT_NE(result.out.find(vertices_line(1000)), std::string::npos);
}

int run_generator(const std::string& args, const std::string& cwd) {
  const std::string command = "cd '" + cwd + "' && '" PAIRGROVE_GEN_EXE "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GeneratorCli, WritesTheFilesSameBytesEachTime) {
  TempDir dir;
  const std::string args = "--proteins 300 --interactions 1500 --homologs 900 --seed 4";
  ASSERT_EQ(run_generator("--prefix a " + args, dir.path()), 0);
  ASSERT_EQ(run_generator("--prefix b " + args, dir.path()), 0);
  for (const char* suffix : {"_params", "0_int", "1_int", "_blast"}) {
    EXPECT_TRUE(dir.exists(std::string("a") + suffix)) << suffix;
    EXPECT_EQ(dir.read(std::string("a") + suffix), dir.read(std::string("b") + suffix)) << suffix;
  }
  GenOptions o;
  o.proteins = 300;
  o.interactions = 1500;
  o.homologs = 900;
  o.seed = 4;
  EXPECT_EQ(dir.read("a_blast"), generate(o).blast);
  // The planted complexes only when asked for, beside the same files.
  EXPECT_FALSE(dir.exists("a0_planted"));
  ASSERT_EQ(run_generator("--prefix c --write-planted " + args, dir.path()), 0);
  EXPECT_EQ(dir.read("c0_planted"), generate(o).planted[0]);
  EXPECT_EQ(dir.read("c1_planted"), generate(o).planted[1]);
  EXPECT_EQ(dir.read("c_blast"), dir.read("a_blast"));
}

TEST(GeneratorCli, RefusesBadArguments) {
  TempDir dir;
  EXPECT_EQ(run_generator("--proteins 300", dir.path()), 2);  // no prefix
  EXPECT_EQ(run_generator("--prefix x --proteins 30001", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --proteins many", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --frobnicate 1", dir.path()), 2);
  EXPECT_FALSE(dir.exists("x_params"));
  EXPECT_EQ(run_generator("--prefix no/such/folder/x --proteins 300", dir.path()), 1);
}

}  // namespace
