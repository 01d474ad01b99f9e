// pairgrove-gen: writes a deterministic benchmark input for Pairgrove.
// See bench/README.md for the options and what the inputs look like.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "generator.h"

namespace {

void usage(std::FILE* to) {
  std::fprintf(to,
               "Usage: pairgrove-gen --prefix P [options]\n"
               "Writes P_params, P0_int and, with two species, P1_int and P_blast.\n"
               "  --species 1|2           number of species (2)\n"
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
               "  --quiet                 no summary on standard error\n");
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

}  // namespace

int main(int argc, char** argv) {
  pgbench::GenOptions o;
  std::string prefix;
  bool have_prefix = false;
  bool quiet = false;
  bool write_planted = false;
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
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "pairgrove-gen: unknown option or missing value: %s\n", option.c_str());
      usage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    if (option == "--prefix") {
      prefix = value;
      have_prefix = true;
    } else if (option == "--species") {
      o.species = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--proteins") {
      o.proteins = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--interactions") {
      o.interactions = number(argv[i - 1], value);
    } else if (option == "--homologs") {
      o.homologs = number(argv[i - 1], value);
    } else if (option == "--weak-permille") {
      o.weak_permille = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--complexes") {
      o.complexes = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--hub") {
      o.hub = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--conserved-permille") {
      o.conserved_permille = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--gamma-tenths") {
      o.gamma_tenths = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--family-exponent-tenths") {
      o.family_exponent_tenths = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--max-family") {
      o.max_family = static_cast<int>(number(argv[i - 1], value));
    } else if (option == "--seed") {
      const long long seed = number(argv[i - 1], value);
      if (seed < 0) {
        std::fprintf(stderr, "pairgrove-gen: --seed must not be negative\n");
        return 2;
      }
      o.seed = static_cast<std::uint64_t>(seed);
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
