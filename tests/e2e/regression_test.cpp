// The labelled regression record: a whole full run (no -d) of the bundled toy
// example, recorded once; see tests/regression/toy-full/README.md.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support.h"

namespace {

// Binary mode keeps the bytes as they are, line ends included, so the comparisons below are exact.
// A file that cannot be opened gives an empty string, which then differs from output that is not
// empty.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Regression, ToyFullRunMatchesTheRecord) {
  const std::filesystem::path source(PAIRGROVE_SOURCE_DIR);
  const std::filesystem::path record = source / "tests/regression/toy-full";
  pgtest::TempDir dir;
  // A run prints its prefixes, so the inputs are copied to a fresh directory and named without a
  // path, as the run below names them.
  for (const char* name : {"toy_params", "toy_blast", "toy0_int", "toy1_int"}) {
    std::filesystem::copy_file(source / "examples" / name, dir.file(name));
  }
  const auto result = pgtest::run_tool({"-i", "toy", "-o", "toy"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, slurp(record / "stdout.txt"));
  EXPECT_EQ(dir.read("toy-graph.sif"), slurp(record / "toy-graph.sif"));
  EXPECT_EQ(dir.read("toy-network.prop"), slurp(record / "toy-network.prop"));
}

}  // namespace
