// pairgrove-gen: writes a deterministic benchmark input for Pairgrove.
// See bench/README.md for the options and what the inputs look like.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator.h"
#include "species_set.h"

namespace {

void usage(std::FILE* to) {
  std::fprintf(to,
               "Usage: pairgrove-gen --prefix P [options]\n"
               "Writes P_params, P0_int and, with two species, P1_int and P_blast. With 3 to 6 species,\n"
               "a set descended from one ancestral proteome: per species X (A, B, ...) P_X.fasta and\n"
               "P_X.edges; per pair X-Y the input P_X-Y_params, P_X-Y0_int, P_X-Y1_int, P_X-Y_blast;\n"
               "and P_truth.tsv, the planted complexes (complex, species_count, species, proteins).\n"
               "  --species N             number of species, 1 to 6 (2)\n"
               "  --proteins N            proteins per species, each in at least one interaction (5000; at most 30000)\n"
               "  --interactions M        interactions per species (8 x proteins)\n"
               "  --homologs H            distinct homology pairs (6 x proteins)\n"
               "  --weak-permille W       of these, W/1000 have an E-value above the 1e-07 threshold (360)\n"
               "  --complexes C           planted conserved complexes of 4-12 proteins (proteins / 100)\n"
               "  --hub K                 one protein per species with K partners (0: none)\n"
               "  --conserved-permille Q  species-0 interactions copied onto homologs in species 1 (250)\n"
               "  --gamma-tenths G        degree exponent x 10 (25)\n"
               "  --family-exponent-tenths X  paralog family sizes ~ size^-X/10 (15)\n"
               "  --max-family F          largest paralog family (30)\n"
               "  --seed S                seed of the random stream (1)\n"
               "  --write-planted         also write P0_planted (and P1_planted): the planted complexes, one per\n"
               "                          line as pairgrove-evaluate reads a reference (c<k>, size, proteins)\n"
               "  --quiet                 no summary on standard error\n"
               "With 3 to 6 species (--proteins, --interactions (3 x proteins), --conserved-permille (300),\n"
               "--gamma-tenths and --seed as above; --homologs, --weak-permille, --complexes, --hub,\n"
               "--family-exponent-tenths, --max-family and --write-planted do not apply):\n"
               "  --complexes-by-span C1,...,CN  complexes planted in exactly 1, ..., N species (proteins / 250 each)\n"
               "  --loss-permille L       ancestral proteins a species has lost (100)\n"
               "  --distant-permille D    ancestral proteins whose copies diverged by 40-55%% (150)\n"
               "  --orphan-permille O     proteins of one species alone, without homologs (50)\n"
               "  --copies-exponent-tenths X  copies of an ancestral protein in a species ~ k^-X/10 (30)\n"
               "  --max-copies K          most copies (paralogs) of one ancestral protein in a species (6)\n");
}

long long number(const char* option, const char* text) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') {
    std::fprintf(stderr, "pairgrove-gen: %s needs an integer, got '%s'\n", option, text);
    std::exit(2);
  }
  return value;
}

bool write_file(const std::string& name, const std::string& content) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  return std::fclose(file) == 0 && ok;
}

// "4,6,8" -> {4, 6, 8}; exits with status 2 on anything else.
std::vector<int> numbers(const char* option, const std::string& text) {
  std::vector<int> values;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    values.push_back(static_cast<int>(number(option, part.c_str())));
    if (comma == std::string::npos) return values;
    at = comma + 1;
  }
}

int write_set(const std::string& prefix, const pgbench::SetOptions& options, bool quiet) {
  pgbench::SetOutput out;
  try {
    out = pgbench::generate_set(options);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "pairgrove-gen: %s\n", e.what());
    return 2;
  }
  bool ok = write_file(prefix + "_truth.tsv", out.truth);
  for (std::size_t l = 0; l < out.names.size(); ++l) {
    ok = ok && write_file(prefix + "_" + out.names[l] + ".fasta", out.fasta[l]) &&
         write_file(prefix + "_" + out.names[l] + ".edges", out.network[l]);
  }
  for (const pgbench::SpeciesPair& pair : out.pairs) {
    const std::string p = prefix + "_" + pair.name;
    ok = ok && write_file(p + "_params", pair.params) && write_file(p + "_blast", pair.blast) &&
         write_file(p + "0_int", out.network[static_cast<std::size_t>(pair.first)]) &&
         write_file(p + "1_int", out.network[static_cast<std::size_t>(pair.second)]);
  }
  if (!ok) {
    std::fprintf(stderr, "pairgrove-gen: cannot write the files of prefix %s: %s\n", prefix.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (!quiet) {
    std::fprintf(stderr, "pairgrove-gen: %s: %zu species, %zu planted complexes\n", prefix.c_str(), out.names.size(),
                 out.planted.size());
    for (std::size_t l = 0; l < out.names.size(); ++l) {
      std::fprintf(stderr, "  %s: %lld interactions, %lld of them kept from the ancestral network\n",
                   out.names[l].c_str(), out.interactions[l], out.conserved[l]);
    }
    for (const pgbench::SpeciesPair& pair : out.pairs) {
      std::fprintf(stderr, "  %s: %lld homology pairs, %lld at E <= 1e-07\n", pair.name.c_str(), pair.homolog_pairs,
                   pair.passing_pairs);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pgbench::GenOptions o;
  pgbench::SetOptions set;
  std::string prefix;
  bool have_prefix = false;
  bool quiet = false;
  bool write_planted = false;
  std::vector<std::string> pair_only;  // options of one or two species given
  std::vector<std::string> set_only;   // options of a set given
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      usage(stdout);
      return 0;
    }
    if (option == "--quiet") {
      quiet = true;
      continue;
    }
    if (option == "--write-planted") {
      write_planted = true;
      pair_only.push_back(option);
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "pairgrove-gen: unknown option or missing value: %s\n", option.c_str());
      usage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    auto integer = [&] { return static_cast<int>(number(argv[i - 1], value)); };
    if (option == "--prefix") {
      prefix = value;
      have_prefix = true;
    } else if (option == "--species") {
      o.species = set.species = integer();
    } else if (option == "--proteins") {
      o.proteins = set.proteins = integer();
    } else if (option == "--interactions") {
      o.interactions = set.interactions = number(argv[i - 1], value);
    } else if (option == "--conserved-permille") {
      o.conserved_permille = set.conserved_permille = integer();
    } else if (option == "--gamma-tenths") {
      o.gamma_tenths = set.gamma_tenths = integer();
    } else if (option == "--seed") {
      const long long seed = number(argv[i - 1], value);
      if (seed < 0) {
        std::fprintf(stderr, "pairgrove-gen: --seed must not be negative\n");
        return 2;
      }
      o.seed = set.seed = static_cast<std::uint64_t>(seed);
    } else if (option == "--homologs") {
      o.homologs = number(argv[i - 1], value);
      pair_only.push_back(option);
    } else if (option == "--weak-permille") {
      o.weak_permille = integer();
      pair_only.push_back(option);
    } else if (option == "--complexes") {
      o.complexes = integer();
      pair_only.push_back(option);
    } else if (option == "--hub") {
      o.hub = integer();
      pair_only.push_back(option);
    } else if (option == "--family-exponent-tenths") {
      o.family_exponent_tenths = integer();
      pair_only.push_back(option);
    } else if (option == "--max-family") {
      o.max_family = integer();
      pair_only.push_back(option);
    } else if (option == "--complexes-by-span") {
      set.complexes_by_span = numbers(argv[i - 1], value);
      set_only.push_back(option);
    } else if (option == "--loss-permille") {
      set.loss_permille = integer();
      set_only.push_back(option);
    } else if (option == "--distant-permille") {
      set.distant_permille = integer();
      set_only.push_back(option);
    } else if (option == "--orphan-permille") {
      set.orphan_permille = integer();
      set_only.push_back(option);
    } else if (option == "--copies-exponent-tenths") {
      set.copies_exponent_tenths = integer();
      set_only.push_back(option);
    } else if (option == "--max-copies") {
      set.max_copies = integer();
      set_only.push_back(option);
    } else {
      std::fprintf(stderr, "pairgrove-gen: unknown option: %s\n", option.c_str());
      usage(stderr);
      return 2;
    }
  }
  if (!have_prefix) {
    std::fprintf(stderr, "pairgrove-gen: --prefix is required\n");
    usage(stderr);
    return 2;
  }
  const bool is_set = o.species >= 3;
  const std::vector<std::string>& misplaced = is_set ? pair_only : set_only;
  if (!misplaced.empty()) {
    std::fprintf(stderr, "pairgrove-gen: %s applies to %s only\n", misplaced.front().c_str(),
                 is_set ? "one or two species" : "3 to 6 species");
    return 2;
  }
  if (is_set) return write_set(prefix, set, quiet);

  pgbench::GenOutput out;
  try {
    out = pgbench::generate(o);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "pairgrove-gen: %s\n", e.what());
    return 2;
  }

  bool ok = write_file(prefix + "_params", out.params) && write_file(prefix + "0_int", out.int0);
  if (o.species == 2) ok = ok && write_file(prefix + "1_int", out.int1) && write_file(prefix + "_blast", out.blast);
  for (int l = 0; write_planted && l < o.species; ++l) {
    ok = ok && write_file(prefix + std::to_string(l) + "_planted", out.planted[l]);
  }
  if (!ok) {
    std::fprintf(stderr, "pairgrove-gen: cannot write the files of prefix %s: %s\n", prefix.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (!quiet) {
    std::fprintf(stderr,
                 "pairgrove-gen: %s: %lld + %lld interactions, %lld homology pairs (%lld from paralog families), "
                 "%lld alignment-graph vertices, %lld complex members per species\n",
                 prefix.c_str(), out.interactions[0], out.interactions[1], out.homolog_pairs,
                 out.cross_family_pairs, out.vertices, out.complex_members);
  }
  return 0;
}
