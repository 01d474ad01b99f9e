// pairgrove-prepare: the command line around the prepare library.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/limits.h"
#include "companion/command_line.h"
#include "io/line_source.h"
#include "prepare/advice.h"
#include "prepare/output_files.h"
#include "prepare/prepare.h"

namespace {

const std::map<std::string, prep::NetFormat> kFormats = {
    {"auto", prep::NetFormat::kAuto},       {"edges", prep::NetFormat::kEdgeList},
    {"string", prep::NetFormat::kString},   {"biogrid", prep::NetFormat::kBiogrid},
    {"mitab", prep::NetFormat::kMitab},
};
const std::map<std::string, prep::HeaderRule> kHeaderRules = {
    {"auto", prep::HeaderRule::kAuto}, {"yes", prep::HeaderRule::kYes}, {"no", prep::HeaderRule::kNo}};
const std::map<std::string, prep::BiogridId> kBiogridIds = {{"systematic", prep::BiogridId::kSystematic},
                                                            {"symbol", prep::BiogridId::kSymbol},
                                                            {"entrez", prep::BiogridId::kEntrez}};

template <typename Value>
std::vector<std::string> names_of(const std::map<std::string, Value>& map) {
  std::vector<std::string> names;
  for (const auto& entry : map) names.push_back(entry.first);
  return names;
}

constexpr int kExitNoPair = 3;  // an input set without a vertex: nothing written

// An input file that must exist and be no directory (said as the other
// programs say it); when NAME is missing but NAME.gz is there, the message
// says so.
const CLI::Validator kInputFile(
    [](std::string& path) {
      if (pg::io::is_directory(path)) return path + ": " + std::strerror(EISDIR);
      std::string error = CLI::ExistingFile(path);
      std::error_code code;
      if (!error.empty() && std::filesystem::is_regular_file(path + ".gz", code)) {
        error += " (but " + path + ".gz is: give that name; gzip-compressed files are read as they are)";
      }
      return error;
    },
    "FILE");

}  // namespace

int main(int argc, char** argv) {
  prep::PrepareConfig config;
  pg::companion::CommandLine command_line({
      .name = "pairgrove-prepare",
      .description =
          "pairgrove-prepare: writes a pairgrove input set (<prefix>_params, <prefix>0_int, <prefix>1_int, "
          "<prefix>_blast) from interaction networks (edge lists, STRING protein.links, BioGRID TAB3, PSI-MITAB), "
          "BLAST tabular homology files and id maps; gzip files are read as they are. Prints what it read, kept "
          "and dropped.",
      .column_width = 34,
      .version = std::string("pairgrove-prepare ") + pg::kVersion,
      .version_help = "print the version and exit"
  });
  CLI::App& app = command_line.app;

  app.add_option("-o,--output", config.out_prefix, "prefix of the files written (run with pairgrove -i PREFIX)")
      ->required();
  app.add_option("--net0", config.nets[0], "interaction network of species 0")->required()->check(kInputFile);
  auto* net1 = app.add_option("--net1", config.nets[1], "interaction network of species 1 (two species)")
                   ->check(kInputFile);
  auto* homology = app.add_option("--homology", config.homology,
                                  "BLAST tabular file (-outfmt 6, 12 columns, or qseqid sseqid evalue), either "
                                  "direction; repeat for several files")
                       ->check(kInputFile);
  net1->needs(homology);
  homology->needs(net1);
  app.add_option("--map0", config.maps[0], "id map of species 0: homology-file id, network name (2 columns)")
      ->check(kInputFile)
      ->needs(net1);
  app.add_option("--map1", config.maps[1], "id map of species 1")->check(kInputFile)->needs(net1);
  app.add_flag("--fasta-ids", config.homology_options.fasta_ids,
               "reduce homology ids like sp|P12345|NAME_HUMAN to the accession P12345");

  std::string format[2] = {"auto", "auto"};
  app.add_option("--format0", format[0], "format of --net0; auto: told from the content")
      ->capture_default_str()
      ->check(CLI::IsMember(names_of(kFormats)));
  app.add_option("--format1", format[1], "format of --net1")
      ->capture_default_str()
      ->check(CLI::IsMember(names_of(kFormats)));
  double confidence = 0.9;
  app.add_option("--confidence", confidence,
                 "confidence of interactions without a score (2-column edge lists, BioGRID, PSI-MITAB without "
                 "intact-miscore)")
                 ->capture_default_str()
      ->check(CLI::Range(0.0, 1.0));
  std::string header = "auto";
  app.add_option("--header", header, "edge lists: is the first line column names; auto: told from the line")
      ->capture_default_str()
      ->check(CLI::IsMember(names_of(kHeaderRules)));
  int min_score = 0;
  app.add_option("--min-score", min_score, "STRING: leave out lines whose combined score (0-1000) is lower")->capture_default_str()
      ->check(CLI::Range(0, 1000));
  bool strip_taxon = false;
  app.add_flag("--strip-taxon", strip_taxon, "STRING: strip the taxon prefix of ids (4932.YAL001C -> YAL001C)");
  long long taxon[2] = {-1, -1};
  auto* taxon0 = app.add_option("--taxon0", taxon[0], "BioGRID, PSI-MITAB: keep interactions of this organism "
                                                      "only (NCBI taxon id, e.g. 559292 or 9606) in --net0");
  auto* taxon1 = app.add_option("--taxon1", taxon[1], "the same for --net1");
  std::string biogrid_id = "systematic";
  app.add_option("--biogrid-id", biogrid_id, "BioGRID: the id column used as protein name")
      ->capture_default_str()
      ->check(CLI::IsMember(names_of(kBiogridIds)));
  bool all_types = false;
  app.add_flag("--biogrid-all-types", all_types, "BioGRID: keep genetic interactions too (default: physical only)");
  bool keep_isoforms = false;
  app.add_flag("--keep-isoforms", keep_isoforms,
               "PSI-MITAB: keep isoform ids apart (P12345-2); by default they merge into P12345");

  app.add_option("--beta", config.params.beta, "beta written to _params")->capture_default_str()->check(CLI::Range(0.8, 1.0));
  app.add_option("--evalue", config.params.evalue, "BLAST E-value threshold written to _params")->capture_default_str()
      ->check(CLI::Range(1e-100, 1e-3));
  app.add_option("--fn0", config.params.fn[0], "false-negative rate of species 0")->capture_default_str()->check(CLI::Range(0.0, 0.8));
  app.add_option("--fn1", config.params.fn[1], "false-negative rate of species 1")->capture_default_str()->check(CLI::Range(0.0, 0.8));

  command_line.add_no_wait();
  if (const std::optional<int> exit = command_line.parse(argc, argv)) return *exit;

  for (int l = 0; l < 2; ++l) {
    prep::NetworkOptions& options = config.net_options[l];
    options.format = kFormats.at(format[l]);
    options.confidence = confidence;
    options.header = kHeaderRules.at(header);
    options.min_score = min_score;
    options.strip_taxon = strip_taxon;
    options.biogrid_id = kBiogridIds.at(biogrid_id);
    options.biogrid_all_types = all_types;
    options.keep_isoforms = keep_isoforms;
    if ((l == 0 ? taxon0 : taxon1)->count() > 0) options.taxon = taxon[l];
  }

  config.wait_for_lock = command_line.wait_for_lock();
  command_line.remove_stale_temporaries(config.out_prefix);

  // Each input is opened and read once: a pipe (<(zcat ...)) or a named FIFO
  // gives its lines only once.
  prep::InputFiles inputs = prep::open_inputs(config);
  for (const std::string& note : prep::fasta_notes(inputs)) std::fprintf(stderr, "%s\n", note.c_str());
  prep::Prepared prepared;
  prep::Status status = prep::read_inputs(config, inputs, prepared);
  if (!status) {
    // An input set without a vertex is of no use: the summary says what was
    // read, and nothing is written.
    const std::string no_pair = prep::no_pair_message(config, prepared);
    if (!no_pair.empty()) {
      prep::print_summary(stdout, config, prepared);
      std::fflush(stdout);
      return command_line.error(no_pair, kExitNoPair);
    }
    status = prep::write_input_set(config, prepared, stderr);
  }
  if (status) return command_line.error(status->text());
  prep::print_summary(stdout, config, prepared);
  return 0;
}
