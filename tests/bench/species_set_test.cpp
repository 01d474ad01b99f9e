// Tests of the generator of species sets (bench/species_set.h): homology that
// follows shared ancestry in every pair, the truth file against the networks
// and sequences, sizes, determinism, limits, and its command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "species_set.h"
#include "support.h"

namespace {

using pgbench::generate_set;
using pgbench::set_evalue;
using pgbench::SetOptions;
using pgbench::SetOutput;
using pgtest::TempDir;

SetOptions small_set(int species, std::uint64_t seed = 1) {
  SetOptions o;
  o.species = species;
  o.proteins = 400;
  o.interactions = 1200;
  o.complexes_by_span.assign(static_cast<std::size_t>(species), 2);
  o.seed = seed;
  return o;
}

std::vector<std::string> words(const std::string& line, char separator = ' ') {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string w; std::getline(in, w, separator);) out.push_back(w);
  return out;
}

std::vector<std::vector<std::string>> records(const std::string& text, char separator = ' ') {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') out.push_back(words(line, separator));
  }
  return out;
}

std::map<std::string, std::string> read_fasta(const std::string& text) {
  std::map<std::string, std::string> sequences;
  std::istringstream in(text);
  std::string name;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '>') name = line.substr(1);
    else sequences[name] += line;
  }
  return sequences;
}

using Pairs = std::set<std::pair<std::string, std::string>>;

Pairs network_pairs(const std::string& text) {
  Pairs pairs;
  for (const auto& r : records(text)) pairs.insert(std::minmax(r.at(0), r.at(1)));
  return pairs;
}

// The ancestral protein of a protein named by species letter and index (-1:
// the species' own).
int family(const SetOutput& out, const std::string& protein) {
  const auto l = static_cast<std::size_t>(protein.at(0) - 'A');
  return out.family.at(l).at(std::stoul(protein.substr(1)));
}

int identical(const std::string& a, const std::string& b) {
  int same = 0;
  for (std::size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
  return same;
}

// The E-value statistic worked out by hand: 5 per identical residue, -1 per
// other; bits (0.267 S + 3.19) / 0.693; E = 1e8 x 2^-bits, the mantissa cut
// to one digit; above 1e-03 no line; at most 1e-180.
TEST(SpeciesSet, EvalueFromIdentity) {
  const struct {
    int identical;
    int length;
    const char* evalue;
  } cases[] = {
      {100, 100, "4e-52"},   // S 500, 197.24 bits, E = 10^-51.37
      {31, 100, "4e-04"},    // S 86, 37.74 bits, E = 10^-3.36
      {30, 100, ""},         // S 80, 35.43 bits, E = 10^-2.66: above the cut-off
      {5, 100, ""},          // unrelated sequences
      {0, 100, ""},          // a negative score
      {400, 400, "1e-180"},  // 10^-225 capped
      {50, 100, "2e-17"},    // S 200, 81.66 bits, E = 10^-16.58
  };
  for (const auto& c : cases) {
    EXPECT_EQ(set_evalue(c.identical, c.length), c.evalue) << c.identical << "/" << c.length;
  }
  // Against the formula in floating point, wherever the exponent is not
  // within a rounding of an integer or of a mantissa's step.
  int compared = 0;
  for (int length = 100; length <= 400; length += 37) {
    for (int identical = 0; identical <= length; ++identical) {
      const double bits = (0.267 * (6.0 * identical - length) + 3.19) / 0.693;
      const double log10e = 8.0 - bits * 0.301;
      const std::string got = set_evalue(identical, length);
      if (log10e > -2.99) {
        EXPECT_EQ(got, "") << identical << "/" << length;
        continue;
      }
      if (log10e < -179.9 || log10e > -3.01) continue;
      const double exponent = std::ceil(-log10e);
      const double mantissa = std::pow(10.0, exponent + log10e);
      if (std::fabs(mantissa - std::round(mantissa)) < 0.02) continue;
      char want[24];
      std::snprintf(want, sizeof want, "%de-%02d", static_cast<int>(mantissa), static_cast<int>(exponent));
      EXPECT_EQ(got, want) << identical << "/" << length;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

// Every pair's homology file lists exactly the pairs of proteins that share
// an ancestral protein and whose sequences give an E-value of at most 1e-03,
// so that homology is one relation over all pairs: two proteins homologous
// to a third (in any species) share its ancestral protein. Paralogs make
// proteins with several homologs in one species.
TEST(SpeciesSet, HomologyFollowsSharedAncestryInEveryPair) {
  for (int species : {3, 5}) {
    const SetOutput out = generate_set(small_set(species, 7));
    ASSERT_EQ(out.pairs.size(), static_cast<std::size_t>(species * (species - 1) / 2));
    std::vector<std::map<std::string, std::string>> fasta;
    for (const std::string& text : out.fasta) fasta.push_back(read_fasta(text));
    std::map<std::string, std::set<std::string>> homologs;  // over all pairs
    int with_paralogs = 0;
    for (const auto& pair : out.pairs) {
      SCOPED_TRACE(pair.name);
      EXPECT_EQ(pair.name, out.names[pair.first] + "-" + out.names[pair.second]);
      EXPECT_EQ(pair.params, "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n");
      std::map<std::string, std::string> listed;  // "x y" -> E-value
      std::map<std::string, int> lines_of;
      for (const auto& r : records(pair.blast)) {
        ASSERT_EQ(r.size(), 3u);
        ASSERT_EQ(r[0][0], out.names[pair.first][0]);
        ASSERT_EQ(r[1][0], out.names[pair.second][0]);
        EXPECT_TRUE(listed.emplace(r[0] + " " + r[1], r[2]).second) << "listed twice: " << r[0] << " " << r[1];
        EXPECT_GE(family(out, r[0]), 0) << r[0];
        EXPECT_EQ(family(out, r[0]), family(out, r[1])) << r[0] << " " << r[1];
        homologs[r[0]].insert(r[1]);
        homologs[r[1]].insert(r[0]);
        with_paralogs += ++lines_of[r[0]] == 2;
      }
      // Conversely, every pair of the same ancestry is listed when its
      // sequences reach the cut-off, with the E-value they give.
      const auto& fa = fasta[pair.first];
      const auto& fb = fasta[pair.second];
      long long same_family = 0;
      for (const auto& [x, sx] : fa) {
        for (const auto& [y, sy] : fb) {
          if (family(out, x) < 0 || family(out, x) != family(out, y)) continue;
          ++same_family;
          ASSERT_EQ(sx.size(), sy.size()) << x << " " << y;
          const std::string evalue = set_evalue(identical(sx, sy), static_cast<int>(sx.size()));
          const auto found = listed.find(x + " " + y);
          if (evalue.empty()) {
            EXPECT_EQ(found, listed.end()) << x << " " << y;
          } else {
            ASSERT_NE(found, listed.end()) << x << " " << y;
            EXPECT_EQ(found->second, evalue);
          }
        }
      }
      EXPECT_EQ(pair.homolog_pairs, static_cast<long long>(listed.size()));
      EXPECT_GT(same_family, 300);
      // Some diverged families fall above 1e-07 but stay in the file.
      long long passing = 0;
      for (const auto& [key, e] : listed) passing += std::strtod(e.c_str(), nullptr) <= 1e-7;
      EXPECT_EQ(passing, pair.passing_pairs);
      EXPECT_LT(passing, static_cast<long long>(listed.size()));
    }
    EXPECT_GT(with_paralogs, 10) << "proteins with two or more homologs in one species";
    // Transitive through the families: a protein's homologs' homologs share
    // its ancestral protein, in every species.
    for (const auto& [x, partners] : homologs) {
      for (const std::string& y : partners) {
        for (const std::string& z : homologs[y]) EXPECT_EQ(family(out, x), family(out, z)) << x << " " << y << " " << z;
      }
    }
  }
}

// The truth file names each planted complex in every species it spans and in
// no other; its members interact densely there, member i of every species
// descends from one ancestral protein and is a strong homolog (E <= 1e-07)
// of member i of the others; complexes share no protein; the counts by span
// are those asked for.
TEST(SpeciesSet, TruthMatchesNetworksAndHomology) {
  SetOptions o = small_set(4, 3);
  o.complexes_by_span = {1, 2, 3, 2};
  const SetOutput out = generate_set(o);
  std::vector<Pairs> networks;
  for (const std::string& text : out.network) networks.push_back(network_pairs(text));
  std::map<std::string, std::string> strong;  // "x y" of every pair file, E <= 1e-07
  for (const auto& pair : out.pairs) {
    for (const auto& r : records(pair.blast)) {
      if (std::strtod(r[2].c_str(), nullptr) <= 1e-7) strong[r[0] + " " + r[1]] = r[2];
    }
  }
  const auto rows = records(out.truth, '\t');
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"complex", "species_count", "species", "proteins"}));
  std::map<std::string, std::vector<std::vector<std::string>>> by_complex;  // id -> rows
  std::vector<std::string> order;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), 4u);
    if (by_complex.count(rows[k][0]) == 0) order.push_back(rows[k][0]);
    by_complex[rows[k][0]].push_back(rows[k]);
  }
  std::map<int, int> complexes_by_span;
  std::set<std::string> seen;
  for (const std::string& id : order) {
    SCOPED_TRACE(id);
    const auto& complex_rows = by_complex[id];
    const int span = std::stoi(complex_rows[0][1]);
    ++complexes_by_span[span];
    ASSERT_EQ(complex_rows.size(), static_cast<std::size_t>(span));
    std::vector<std::vector<std::string>> members;
    std::set<std::string> species;
    for (const auto& row : complex_rows) {
      EXPECT_EQ(row[1], complex_rows[0][1]);
      EXPECT_TRUE(species.insert(row[2]).second);
      members.push_back(words(row[3], ','));
      const auto l = static_cast<std::size_t>(row[2][0] - 'A');
      const auto& m = members.back();
      ASSERT_GE(m.size(), 4u);
      ASSERT_LE(m.size(), 12u);
      ASSERT_EQ(m.size(), members[0].size());
      std::size_t listed = 0;
      for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i][0], row[2][0]) << m[i];
        EXPECT_TRUE(seen.insert(m[i]).second) << m[i] << " in two complexes";
        for (std::size_t j = i + 1; j < m.size(); ++j) listed += networks[l].count(std::minmax(m[i], m[j]));
      }
      EXPECT_GE(2 * listed, m.size() * (m.size() - 1) / 2) << row[2];
    }
    // The planted record says the same.
    const auto planted = std::find_if(out.planted.begin(), out.planted.end(), [&](const auto& p) { return p.id == id; });
    ASSERT_NE(planted, out.planted.end());
    ASSERT_EQ(planted->species.size(), members.size());
    for (std::size_t s = 0; s < members.size(); ++s) {
      EXPECT_EQ(out.names[planted->species[s]], complex_rows[s][2]);
      EXPECT_EQ(planted->proteins[s], members[s]);
    }
    for (std::size_t i = 0; i < members[0].size(); ++i) {
      for (std::size_t s = 0; s < members.size(); ++s) {
        EXPECT_EQ(family(out, members[s][i]), family(out, members[0][i]));
        for (std::size_t t = s + 1; t < members.size(); ++t) {
          EXPECT_EQ(strong.count(members[s][i] + " " + members[t][i]), 1u) << members[s][i] << " " << members[t][i];
        }
      }
    }
  }
  EXPECT_EQ(complexes_by_span, (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}, {4, 2}}));
  // The complexes of most species come first.
  EXPECT_EQ(by_complex[order.front()][0][1], "4");
  EXPECT_EQ(by_complex[order.back()][0][1], "1");
}

// Each species has exactly the proteins asked for, in its FASTA file and its
// network; exactly the interactions asked for, no self-interaction, no pair
// twice; the homologs of an interacting pair interact in another species far
// more often than two proteins at random (the conserved background).
TEST(SpeciesSet, SizesAndConservedBackground) {
  SetOptions o = small_set(3, 11);
  o.complexes_by_span = {0, 0, 0};  // the background alone
  const SetOutput out = generate_set(o);
  ASSERT_EQ(out.names, (std::vector<std::string>{"A", "B", "C"}));
  std::vector<Pairs> networks;
  for (std::size_t l = 0; l < 3; ++l) {
    const auto fasta = read_fasta(out.fasta[l]);
    EXPECT_EQ(fasta.size(), 400u);
    std::set<std::string> in_network;
    long long lines = 0;
    for (const auto& r : records(out.network[l])) {
      ASSERT_EQ(r.size(), 3u);
      EXPECT_NE(r[0], r[1]);
      ++lines;
      in_network.insert(r[0]);
      in_network.insert(r[1]);
      const double confidence = std::strtod(r[2].c_str(), nullptr);
      EXPECT_GT(confidence, 0.0);
      EXPECT_LE(confidence, 1.0);
    }
    networks.push_back(network_pairs(out.network[l]));
    EXPECT_EQ(lines, 1200);
    EXPECT_EQ(networks.back().size(), 1200u);
    EXPECT_EQ(out.interactions[l], 1200);
    EXPECT_GT(out.conserved[l], 100);
    std::set<std::string> named;
    for (const auto& [name, sequence] : fasta) {
      named.insert(name);
      EXPECT_GE(sequence.size(), 100u);
      EXPECT_LE(sequence.size(), 400u);
      EXPECT_EQ(sequence.find_first_not_of("ACDEFGHIKLMNPQRSTVWY"), std::string::npos) << name;
    }
    EXPECT_EQ(named, in_network);
    // 5% of the proteins are the species' own, without an ancestral protein.
    const auto own = std::count(out.family[l].begin(), out.family[l].end(), -1);
    EXPECT_EQ(own, 20);
  }
  // Interactions of A whose proteins' ancestral proteins interact in B.
  std::set<std::pair<int, int>> in_b;
  for (const auto& [x, y] : networks[1]) {
    const int fx = family(out, x), fy = family(out, y);
    if (fx >= 0 && fy >= 0) in_b.insert(std::minmax(fx, fy));
  }
  long long shared = 0;
  for (const auto& [x, y] : networks[0]) {
    const int fx = family(out, x), fy = family(out, y);
    shared += fx >= 0 && fy >= 0 && in_b.count(std::minmax(fx, fy));
  }
  // At random about 1200 x 1200 / (400 x 399 / 2) = 18 (fewer: some
  // proteins have no ancestral protein). Kept from the ancestral network: 30%
  // of its 1200 interactions in A where A kept both proteins, of which 30% in
  // B too where B kept both: several times more.
  EXPECT_GT(shared, 2 * 18);
}

TEST(SpeciesSet, SameSeedSameBytesOtherSeedOtherBytes) {
  for (int species : {3, 4, 6}) {
    const SetOutput a = generate_set(small_set(species, 5));
    const SetOutput b = generate_set(small_set(species, 5));
    const SetOutput c = generate_set(small_set(species, 6));
    EXPECT_EQ(a.truth, b.truth);
    EXPECT_NE(a.truth, c.truth);
    for (int l = 0; l < species; ++l) {
      EXPECT_EQ(a.fasta[l], b.fasta[l]);
      EXPECT_EQ(a.network[l], b.network[l]);
      EXPECT_NE(a.fasta[l], c.fasta[l]);
      EXPECT_NE(a.network[l], c.network[l]);
    }
    for (std::size_t p = 0; p < a.pairs.size(); ++p) {
      EXPECT_EQ(a.pairs[p].blast, b.pairs[p].blast);
      EXPECT_NE(a.pairs[p].blast, c.pairs[p].blast);
    }
  }
}

TEST(SpeciesSet, RefusesWhatCannotBeMet) {
  const struct {
    const char* why;
    void (*change)(SetOptions&);
  } cases[] = {
      {"two species", [](SetOptions& o) { o.species = 2; }},
      {"seven species", [](SetOptions& o) { o.species = 7; }},
      {"counts for fewer spans than species", [](SetOptions& o) { o.complexes_by_span = {1, 1}; }},
      {"a negative count", [](SetOptions& o) { o.complexes_by_span = {1, -1, 1}; }},
      {"complexes beyond half the proteins", [](SetOptions& o) { o.complexes_by_span = {0, 0, 17}; }},
      {"too few proteins", [](SetOptions& o) { o.proteins = 99; }},
      {"too many proteins", [](SetOptions& o) { o.proteins = 30001; }},
      {"too few interactions", [](SetOptions& o) { o.interactions = 199; }},
      {"too dense", [](SetOptions& o) { o.interactions = 400LL * 399 / 8 + 1; }},
      {"a share above 1000", [](SetOptions& o) { o.conserved_permille = 1001; }},
      {"no copies", [](SetOptions& o) { o.max_copies = 0; }},
  };
  for (const auto& c : cases) {
    SetOptions o = small_set(3);
    c.change(o);
    EXPECT_THROW(generate_set(o), std::invalid_argument) << c.why;
  }
  SetOptions o = small_set(3);
  o.complexes_by_span = {0, 0, 16};  // 16 x 12 = 192 of 400: allowed
  EXPECT_NO_THROW(generate_set(o));
}

int run_generator(const std::string& args, const std::string& cwd) {
  const std::string command = "cd '" + cwd + "' && '" PAIRGROVE_GEN_EXE "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SpeciesSetCli, WritesEverySpeciesPairAndTheTruth) {
  TempDir dir;
  ASSERT_EQ(run_generator("--prefix s --species 3 --proteins 400 --interactions 1200 --complexes-by-span 1,2,2 "
                          "--seed 4",
                          dir.path()),
            0);
  SetOptions o = small_set(3, 4);
  o.complexes_by_span = {1, 2, 2};
  const SetOutput out = generate_set(o);
  EXPECT_EQ(dir.read("s_truth.tsv"), out.truth);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(dir.read("s_" + out.names[l] + ".fasta"), out.fasta[l]);
    EXPECT_EQ(dir.read("s_" + out.names[l] + ".edges"), out.network[l]);
  }
  for (const char* name : {"A-B", "A-C", "B-C"}) {
    const auto pair = std::find_if(out.pairs.begin(), out.pairs.end(), [&](const auto& p) { return p.name == name; });
    ASSERT_NE(pair, out.pairs.end());
    const std::string prefix = std::string("s_") + name;
    EXPECT_EQ(dir.read(prefix + "_params"), pair->params);
    EXPECT_EQ(dir.read(prefix + "_blast"), pair->blast);
    EXPECT_EQ(dir.read(prefix + "0_int"), out.network[pair->first]);
    EXPECT_EQ(dir.read(prefix + "1_int"), out.network[pair->second]);
  }
  // pairgrove reads a pair as it is.
  const auto run = pgtest::run_tool({"-d", "-i", "s_A-C", "-o", "out"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("WARNING: SKIPPING"), std::string::npos);
  EXPECT_NE(run.out.find("Uniq homologs pairs = " + std::to_string(out.pairs[1].passing_pairs) + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("1200 interactions for species 1 on 400 genes\n"), std::string::npos) << run.out;
}

TEST(SpeciesSetCli, RefusesOptionsOfTheOtherKind) {
  TempDir dir;
  EXPECT_EQ(run_generator("--prefix x --species 4 --proteins 400 --hub 5", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --species 4 --proteins 400 --write-planted", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --species 2 --proteins 400 --max-copies 3", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --species 3 --proteins 400 --complexes-by-span 1,2", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --species 3 --proteins 400 --complexes-by-span 1,x,2", dir.path()), 2);
  EXPECT_EQ(run_generator("--prefix x --species 7 --proteins 400", dir.path()), 2);
  EXPECT_FALSE(dir.exists("x_truth.tsv"));
  EXPECT_FALSE(dir.exists("x_A.fasta"));
}

}  // namespace
