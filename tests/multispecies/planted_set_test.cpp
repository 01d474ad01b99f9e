// Complexes conserved across several species, found from the pairs: on a
// generated set of four species (1,500 proteins each) with complexes planted
// in one, two, three and all four species and a background of interactions
// partly kept from a common ancestor, the full search runs on each of the six
// pairs and pairgrove-conserve groups their selected cores. Among the groups
// at q <= 0.05, the complexes planted in three or more species come out as
// one group spanning their species, Jaccard >= 0.5 against the planted
// proteins in every one of them. Recovery and precision per number of species
// spanned, and the time of each step, are printed; at most 10% of the groups
// spanning three or more species at q <= 0.05 match no planted complex. For
// a measurement by hand, PAIRGROVE_PLANTED_SEED chooses another seed of the
// set (1 by default) and PAIRGROVE_PLANTED_MISSING passes --missing-pairs.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "species_set.h"
#include "support.h"
#include "text.h"

namespace {

using Proteins = std::set<std::string>;
using BySpecies = std::map<std::string, Proteins>;

struct Group {
  double q = 1.0;
  std::vector<std::string> species;
  BySpecies proteins;
};

struct Step {
  std::string what;
  double wall = 0.0;  // seconds
  double cpu = 0.0;   // seconds of the children, user and system
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

double jaccard(const Proteins& a, const Proteins& b) {
  std::size_t shared = 0;
  for (const std::string& p : a) shared += b.count(p);
  const std::size_t all = a.size() + b.size() - shared;
  return all == 0 ? 0.0 : static_cast<double>(shared) / static_cast<double>(all);
}

double children_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The whole run, once for the suite's tests.
class PlantedSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new pgtest::TempDir;
    pgbench::SetOptions options;  // 4 species, 1,500 proteins, 6 complexes for each number of species
    options.species = 4;
    options.proteins = 1500;
    if (const char* seed = std::getenv("PAIRGROVE_PLANTED_SEED")) options.seed = std::stoull(seed);
    if (const char* missing = std::getenv("PAIRGROVE_PLANTED_MISSING")) missing_ = missing;
    const auto time_step = [](const std::string& what, auto&& work) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu = children_cpu_seconds();
      work();
      steps_.push_back(Step{what, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                            children_cpu_seconds() - cpu});
    };
    pgbench::SetOutput set;
    time_step("generate", [&] { set = pgbench::generate_set(options); });
    for (const auto& c : set.planted) {
      BySpecies proteins;
      for (std::size_t s = 0; s < c.species.size(); ++s) {
        proteins[set.names[c.species[s]]].insert(c.proteins[s].begin(), c.proteins[s].end());
      }
      planted_.push_back(proteins);
    }
    std::vector<std::string> conserve_args = {"-o", "set"};
    if (!missing_.empty()) conserve_args.insert(conserve_args.end(), {"--missing-pairs", missing_});
    for (const auto& pair : set.pairs) {
      const std::string prefix = "set_" + pair.name;
      dir_->write(prefix + "_params", pair.params);
      dir_->write(prefix + "_blast", pair.blast);
      dir_->write(prefix + "0_int", set.network[pair.first]);
      dir_->write(prefix + "1_int", set.network[pair.second]);
      time_step("pairgrove " + pair.name, [&] {
        const auto run = pgtest::run_tool({"-i", prefix, "-o", pair.name}, dir_->path());
        ASSERT_EQ(run.status, 0) << pair.name << ": " << run.err;
      });
      conserve_args.push_back("--pair");
      conserve_args.push_back(set.names[pair.first] + "," + set.names[pair.second] + "=" + pair.name);
    }
    time_step("pairgrove-conserve", [&] {
      const auto run = pgtest::run_program(PAIRGROVE_CONSERVE_EXE, conserve_args, dir_->path());
      ASSERT_EQ(run.status, 0) << run.err;
    });
    const auto rows = pgtest::tsv_rows(dir_->read("set-conserved.tsv"));
    ASSERT_GT(rows.size(), 1u);
    const std::size_t q = column(rows[0], "q_value");
    const std::size_t species = column(rows[0], "species");
    for (std::size_t k = 1; k < rows.size(); ++k) {
      Group g;
      g.q = std::stod(rows[k].at(q));
      g.species = split(rows[k].at(species), ',');
      for (const std::string& name : g.species) {
        const auto proteins = split(rows[k].at(column(rows[0], name + "_proteins")), ',');
        g.proteins[name].insert(proteins.begin(), proteins.end());
      }
      groups_.push_back(g);
    }
  }

  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // The group holds the complex: it spans at least the complex's species,
  // Jaccard >= 0.5 against the planted proteins in every one of them.
  static bool recovers(const Group& g, const BySpecies& complex) {
    for (const auto& [name, proteins] : complex) {
      const auto found = g.proteins.find(name);
      if (found == g.proteins.end() || jaccard(found->second, proteins) < 0.5) return false;
    }
    return true;
  }

  // The group is one of the planted complexes: they share two species or
  // more, and in each of those Jaccard >= 0.5.
  static bool matches(const Group& g, const BySpecies& complex) {
    int shared = 0;
    for (const auto& [name, proteins] : g.proteins) {
      const auto found = complex.find(name);
      if (found == complex.end()) continue;
      if (jaccard(found->second, proteins) < 0.5) return false;
      ++shared;
    }
    return shared >= 2;
  }

  static bool matches_any(const Group& g) {
    for (const BySpecies& complex : planted_) {
      if (matches(g, complex)) return true;
    }
    return false;
  }

  // Per number of species spanned: the groups at q <= 0.05, and how many of
  // them match no planted complex.
  static std::map<std::size_t, std::pair<int, int>> precision() {
    std::map<std::size_t, std::pair<int, int>> by_span;
    for (const Group* g : significant()) {
      auto& [count, unmatched] = by_span[g->species.size()];
      ++count;
      unmatched += !matches_any(*g);
    }
    return by_span;
  }

  static std::vector<const Group*> significant() {
    std::vector<const Group*> out;
    for (const Group& g : groups_) {
      if (g.q <= 0.05) out.push_back(&g);
    }
    return out;
  }

  static inline pgtest::TempDir* dir_ = nullptr;
  static inline std::vector<BySpecies> planted_;
  static inline std::vector<Group> groups_;
  static inline std::vector<Step> steps_;
  static inline std::string missing_;
};

TEST_F(PlantedSet, RecoversTheComplexesPlantedInThreeOrMoreSpecies) {
  ASSERT_FALSE(groups_.empty());
  const auto sig = significant();
  std::map<std::size_t, std::pair<int, int>> by_span;  // species -> planted, recovered
  for (const BySpecies& complex : planted_) {
    bool found = false;
    for (const Group* g : sig) found = found || recovers(*g, complex);
    auto& [count, recovered] = by_span[complex.size()];
    ++count;
    recovered += found;
  }
  int count = 0;
  int recovered = 0;
  for (const auto& [span, figures] : by_span) {
    std::printf("planted in %zu species: %d, recovered as one group at q <= 0.05: %d\n", span, figures.first,
                figures.second);
    if (span >= 3) count += figures.first, recovered += figures.second;
  }
  for (const auto& [span, figures] : precision()) {
    std::printf("groups at q <= 0.05 spanning %zu species: %d, matching no planted complex: %d\n", span,
                figures.first, figures.second);
  }
  for (const Step& step : steps_) {
    std::printf("%-20s %6.2f s wall, %6.2f s CPU\n", step.what.c_str(), step.wall, step.cpu);
  }
  ASSERT_EQ(count, 12);  // 6 in four species, 6 in three
  EXPECT_GE(5 * recovered, 4 * count) << recovered << " of " << count;
  // Complexes planted in one species cannot come out of the pairs.
  EXPECT_EQ(by_span[1].second, 0);
}

// The background holds small conserved fragments (2 to 4 proteins per
// species, homologous across the species, one to three interactions each)
// that some of the runs among their species find (2 of 3, 3 of 6): Fisher's
// combination of their cores gives them 1e-16 to 0.04, and a third of the
// groups spanning three or more species at q <= 0.05 would match no planted
// complex. A group's p-value asks for every run among its species (a run
// without a core counts as 1), which the planted complexes have: at most 10%
// of those groups match none (0 or 1 of 12 to 13 over the seeds 1 to 5).
TEST_F(PlantedSet, FewGroupsOfThreeOrMoreSpeciesMatchNoPlantedComplex) {
  int count = 0;
  int unmatched = 0;
  for (const auto& [span, figures] : precision()) {
    if (span >= 3) count += figures.first, unmatched += figures.second;
  }
  ASSERT_GT(count, 0);
  EXPECT_LE(10 * unmatched, count) << unmatched << " of " << count;
}

}  // namespace
