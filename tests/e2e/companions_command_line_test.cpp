// The command line the companion programs share: an option that a program
// does not know is named, with the known ones it most likely meant, before
// any other complaint (a missing option among them), with status 2; --help
// and --version still win. One table over the five programs (the rows of a
// program that this build does not make are left out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faults.h"
#include "support.h"

namespace {

struct Case {
  std::string program;
  std::string exe;
  std::vector<std::string> args;
  int status;
  std::string err;  // standard error, whole; for --help and --version, empty
};

std::vector<Case> cases() {
  std::vector<Case> rows;
#ifdef PAIRGROVE_PREPARE_EXE
  const std::string prepare = PAIRGROVE_PREPARE_EXE;
  const std::string p = "pairgrove-prepare: error: unknown option ";
  rows.insert(rows.end(), {
      // a prefix of two options names both, before "--output is required"
      {"prepare", prepare, {"--net", "n.tsv"}, 2, p + "--net; did you mean --net0 or --net1?\n"},
      {"prepare", prepare, {"-o", "p", "--net0", "n.tsv", "--frobnicate"}, 2, p + "--frobnicate; see --help\n"},
      // two letters swapped: 1 from net0, 2 from net1 (a swap and a change)
      {"prepare", prepare, {"-o", "p", "--nte0", "n.tsv"}, 2, p + "--nte0; did you mean --net0?\n"},
      // one dash before a long name
      {"prepare", prepare, {"-o", "p", "-net0", "n.tsv"}, 2, p + "-net0; did you mean --net0?\n"},
      // a letter says too little to guess from
      {"prepare", prepare, {"-x"}, 2, p + "-x; see --help\n"},
      // a negative number is a value, not an option; --evalu starts --evalue
      {"prepare", prepare, {"-o", "p", "--net0", "n.tsv", "--taxon0", "-5", "--evalu", "1e-5"}, 2,
       p + "--evalu; did you mean --evalue?\n"},
      // every unknown option, one line each: homolgy is 1 from homology;
      // mapp0 is 1 from map0, 2 from map1 (within 2, a third of 5, only the closest)
      {"prepare", prepare, {"-o", "p", "--homolgy", "h.tsv", "--mapp0", "m.tsv"}, 2,
       p + "--homolgy; did you mean --homology?\n" + p + "--mapp0; did you mean --map0?\n"},
  });
#endif
#ifdef PAIRGROVE_REPORT_EXE
  const std::string report = PAIRGROVE_REPORT_EXE;
  const std::string r = "pairgrove-report: error: unknown option ";
  rows.insert(rows.end(), {
      {"report", report, {"-o", "x", "--specie-names", "yeast,human"}, 2,
       r + "--specie-names; did you mean --species-names?\n"},
      // case does not count; the value after '=' is no part of the name; before "--output is required"
      {"report", report, {"--Species-Names=yeast,human"}, 2, r + "--Species-Names; did you mean --species-names?\n"},
      {"report", report, {"-o", "x", "--label", "l.tsv"}, 2, r + "--label; did you mean --labels0 or --labels1?\n"},
      {"report", report, {"--hlep"}, 2, r + "--hlep; did you mean --help?\n"},
      {"report", report, {"--frobnicate", "--help"}, 0, ""},
  });
#endif
#ifdef PAIRGROVE_EVALUATE_EXE
  const std::string evaluate = PAIRGROVE_EVALUATE_EXE;
  const std::string e = "pairgrove-evaluate: error: unknown option ";
  rows.insert(rows.end(), {
      // before "--reference is required"
      {"evaluate", evaluate, {"p.tsv", "--refrence", "r.tsv"}, 2, e + "--refrence; did you mean --reference?\n"},
      {"evaluate", evaluate, {"p.tsv", "--ref", "r.tsv"}, 2, e + "--ref; did you mean --reference?\n"},
      {"evaluate", evaluate, {"p.tsv", "--reference", "r.tsv", "--matchs", "m.tsv"}, 2,
       e + "--matchs; did you mean --matches?\n"},
      {"evaluate", evaluate, {"--version", "--bogus"}, 0, ""},
  });
#endif
#ifdef PAIRGROVE_ENRICH_EXE
  const std::string enrich = PAIRGROVE_ENRICH_EXE;
  const std::string n = "pairgrove-enrich: error: unknown option ";
  rows.insert(rows.end(), {
      // before "--input is required"
      {"enrich", enrich, {"-o", "x", "--go", "g.obo", "--annotation0", "a.tsv"}, 2,
       n + "--annotation0; did you mean --annotations0?\n"},
      // the options it starts, not --max-q (2 from map)
      {"enrich", enrich, {"--map", "m.tsv"}, 2, n + "--map; did you mean --map0 or --map1?\n"},
      {"enrich", enrich, {"--ma", "m.tsv"}, 2, n + "--ma; did you mean --map0, --map1 or --max-q?\n"},
      // 3 or more from every option (seed, input, ...), over 2, a third of 5
      {"enrich", enrich, {"--quiet"}, 2, n + "--quiet; see --help\n"},
  });
#endif
#ifdef PAIRGROVE_CONSERVE_EXE
  const std::string conserve = PAIRGROVE_CONSERVE_EXE;
  const std::string c = "pairgrove-conserve: error: unknown option ";
  rows.insert(rows.end(), {
      // before "--output is required"
      {"conserve", conserve, {"--pairr", "a,b=ab"}, 2, c + "--pairr; did you mean --pair or --pairs?\n"},
      {"conserve", conserve, {"-o", "x", "--pair", "a,b=ab", "--jacard", "0.4"}, 2,
       c + "--jacard; did you mean --jaccard?\n"},
  });
#endif
  return rows;
}

TEST(CompanionCommandLine, UnknownOptionsAreNamedWithTheClosestKnownOnes) {
  const std::vector<Case> all = cases();
  if (all.empty()) GTEST_SKIP() << "no companion program in this build";
  for (const Case& c : all) {
    std::string line = c.program;
    for (const std::string& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    pgtest::TempDir dir;
    const auto result = pgtest::run_program(c.exe, c.args, dir.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    if (c.status == 0) {
      EXPECT_NE(result.out, "");  // the help or the version
    } else {
      EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(pgtest::entries_of(dir.path()), std::vector<std::string>{});
  }
}

}  // namespace
