// Gzip-compressed input files, end to end: under their plain names (told by
// their first bytes) or as NAME.gz where NAME is missing, one of them or all,
// a full run prints and writes exactly what it does on the plain files.
// Damaged compressed data stops the run (tests/e2e/bad_input_e2e_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"
#include "text.h"

namespace {

using pgtest::run_tool;
using pgtest::TempDir;

const std::vector<std::string> kInputs = {"toy_params", "toy_blast", "toy0_int", "toy1_int"};
const std::vector<std::string> kOutputs = {"toy-graph.sif",     "toy-network.prop", "toy-complexes.tsv",
                                           "toy-families.tsv",  "toy-nodes.tsv",    "toy-complex-edges.tsv",
                                           "toy-selected.tsv"};

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// How each input file is written: as it is, compressed under its name, or
// compressed as NAME.gz with NAME missing.
enum class Form { kPlain, kCompressed, kCompressedGz };

struct Variant {
  std::string name;
  std::map<std::string, Form> forms;  // the files not plain
};

std::vector<Variant> variants() {
  std::vector<Variant> list;
  for (const std::string& file : kInputs) {
    list.push_back({file + " compressed", {{file, Form::kCompressed}}});
    list.push_back({file + ".gz only", {{file, Form::kCompressedGz}}});
  }
  Variant all{"all compressed", {}};
  Variant all_gz{"all .gz only", {}};
  for (const std::string& file : kInputs) {
    all.forms[file] = Form::kCompressed;
    all_gz.forms[file] = Form::kCompressedGz;
  }
  list.push_back(all);
  list.push_back(all_gz);
  return list;
}

TEST(CompressedInput, FullRunEqualsThePlainFilesRun) {
  const std::filesystem::path examples = std::filesystem::path(PAIRGROVE_SOURCE_DIR) / "examples";
  std::map<std::string, std::string> text;
  for (const std::string& file : kInputs) text[file] = slurp(examples / file);

  TempDir plain_dir;
  for (const std::string& file : kInputs) plain_dir.write(file, text[file]);
  const auto plain = run_tool({"-i", "toy", "-o", "toy"}, plain_dir.path());
  ASSERT_EQ(plain.status, 0) << plain.err;

  for (const Variant& variant : variants()) {
    SCOPED_TRACE(variant.name);
    TempDir dir;
    std::string expected_err = plain.err;
    for (const std::string& file : kInputs) {
      const auto form = variant.forms.count(file) ? variant.forms.at(file) : Form::kPlain;
      if (form == Form::kPlain) {
        dir.write(file, text[file]);
      } else if (form == Form::kCompressed) {
        dir.write(file, pgtest::gzip_bytes(text[file]));
      } else {
        dir.write(file + ".gz", pgtest::gzip_bytes(text[file]));
        // the notes name the file read
        expected_err = replace_all(expected_err, "NOTE: " + file + ":", "NOTE: " + file + ".gz:");
      }
    }
    const auto result = run_tool({"-i", "toy", "-o", "toy"}, dir.path());
    EXPECT_EQ(result.status, plain.status);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err, expected_err);
    for (const std::string& output : kOutputs) EXPECT_EQ(dir.read(output), plain_dir.read(output)) << output;
  }
}

// The advice on an interaction file that is an edge list, and on a parameter
// file written key=value, reads compressed files too, and names the file read.
TEST(CompressedInput, AdviceReadsCompressedFiles) {
  TempDir params_dir;
  params_dir.write("s_params.gz", pgtest::gzip_bytes("species=1\nbeta 0.8\nblast 1e-05\nfn0 0.5\n"));
  const auto key_value = run_tool({"-d", "-i", "s", "-o", "out"}, params_dir.path());
  EXPECT_NE(key_value.err.find("NOTE: s_params.gz:1: 'species=1' is written key=value"), std::string::npos)
      << key_value.err;

  TempDir edges_dir;
  edges_dir.write("s_params", "species 1\nbeta 0.8\nblast 1e-05\nfn0 0.5\n");
  edges_dir.write("s0_int", pgtest::gzip_bytes("a1 a2\na2 a3\na3 a1 0.5\n"));
  const auto edges = run_tool({"-d", "-i", "s", "-o", "out"}, edges_dir.path());
  EXPECT_NE(edges.err.find("NOTE: s0_int: 2 of its first 3 lines hold two protein names and no confidence"),
            std::string::npos)
      << edges.err;
  EXPECT_EQ(pgtest::occurrences(key_value.err + edges.err, "decompress"), 0);
}

}  // namespace
