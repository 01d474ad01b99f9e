#include "run/driver.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/context.h"
#include "common/limits.h"
#include "common/fatal.h"
#include "common/output_file.h"
#include "common/notes.h"
#include "io/labels.h"
#include "graph/alignment_graph.h"
#include "graph/scoring.h"
#include "input/file_advice.h"
#include "input/homologs.h"
#include "input/interactions.h"
#include "io/output_transaction.h"
#include "run/options.h"
#include "run/params.h"
#include "run/views.h"
#include "search/results.h"
#include "search/search_pass.h"
#include "significance/p_values.h"
#include "significance/randomise.h"
#include "significance/thresholds.h"
#include "tables/result_tables.h"

namespace pg {

namespace {

void print_banner() {
  std::printf("Pairgrove %s\n", kVersion);
  std::printf("A tool for finding conserved protein complexes across interaction networks\n");
  std::printf("Comparative network analysis\n");
  std::printf("\n");
}

void print_usage() {
  std::printf("Usage: -i <input prefix> -o <o_prefix> [-s] [-d]\n");
  std::printf(" See supplied readme for input files format documentation\n");
  std::printf(" -d: Debug mode: Stop after finding ~%d 1st clusters. Disable simulations\n", kDbgSolLimit);
}

// Reads the label files of the command line; false, once the error is on
// standard error, when one cannot be read.
bool read_label_files(const RunFlags& flags, SpeciesLabels& labels) {
  for (std::size_t l = 0; l < labels.size(); ++l) {
    if (flags.labels_files[l].empty()) continue;
    if (FileStatus bad = io::read_labels_file(flags.labels_files[l], labels[l])) {
      std::fflush(stdout);
      std::fprintf(stderr, "pairgrove: %s\n", bad->text().c_str());
      return false;
    }
  }
  return true;
}

// Notes a label file that the run leaves unused, or whose ids name none of
// its species' proteins (most likely the other species' file).
void advise_labels(const RunFlags& flags, int species, const NameTables& names, const SpeciesLabels& labels) {
  std::fflush(stdout);
  for (int l = 0; l < 2; ++l) {
    const std::string& file = flags.labels_files[l];
    if (file.empty()) continue;
    if (l >= species) {
      std::fprintf(stderr, "NOTE: --labels%d %s: the run has one species; the file is not used\n", l, file.c_str());
      continue;
    }
    int labelled = 0;
    for (int p = 0; p < names.n_genes[l]; ++p) {
      labelled += labels[static_cast<std::size_t>(l)].find(names.geneNames[l][static_cast<std::size_t>(p)]) != nullptr;
    }
    if (labelled == 0 && names.n_genes[l] > 0) {
      std::fprintf(stderr,
                   "NOTE: --labels%d %s: none of the %d proteins of species %d has a label there; its first column "
                   "must hold the names of %s%d_int (is it the other species' file?)\n",
                   l, file.c_str(), names.n_genes[l], l, flags.i_prefix.c_str(), l);
    }
  }
  std::fflush(stderr);
}

// Reads the homology file and the interaction files into fresh tables; with
// notes, advises on their lines.
void read_inputs(RunContext& ctx, Notes* notes) {
  read_homologs(ctx.params, ctx.input.hom, ctx.run.i_prefix, notes);
  read_interactions(ctx.params, ctx.input, ctx.run.i_prefix, notes);
}

// The statistics pass and the alignment graph; the graph file only when a
// name is given.
void build(RunContext& ctx, const std::string* sif_name) {
  build_graph(ctx.params.KS, ctx.input.names, ctx.input.hom, ctx.input.net, ctx.stats, ctx.graph, sif_name,
              ctx.run.threads);
}

// Two searches over randomised copies of the data, whose best scores per size
// become the thresholds; returns them as the null distribution of the
// p-values. The networks and vertices stay randomised.
NullScores learn_thresholds(RunContext& ctx) {
  std::printf("STATUS: Building graph for random runs\n");
  build(ctx, nullptr);
  clear_samples(ctx.samples, ctx.input.hom.h_num);
  for (int pass = 1; pass <= 2; ++pass) {
    std::printf("STATUS: Searching complexes in randomized graphs (i%d/%d)\n", pass, 2);
    const RandomisedTables tables{ctx.params.KS, ctx.input.names, ctx.input.hom, ctx.input.net,
                                  ctx.stats,     ctx.graph,       ctx.run.threads};
    shuffle_graphs(ctx.random, tables, pass == 1);
    const PassResult found =
        search_pass(growth_input(ctx, true), scoring_model(ctx), ctx.run.dbg_fast_results_opt, ctx.run.threads);
    record_samples(ctx.samples, pass, found.samples);
  }
  NullScores null = null_scores(ctx.samples);
  const auto positives = compute_thresholds(ctx.samples, ctx.thresholds);
  note_zero_thresholds(ctx.thresholds, positives, stderr);
  return null;
}

// The run itself; a fatal stop leaves it by RunStopped.
int run(int argc, char** argv) {
  const CommandLine line = argc > 1 ? parse_command_line(argc, argv) : CommandLine{};
  if (line.help) {
    print_help();
    return 0;
  }
  if (line.version) {
    std::printf("Pairgrove %s\n", kVersion);
    return 0;
  }
  print_banner();
  if (argc <= 1) {
    print_usage();
    return 0;
  }
  for (int k = 0; k < line.debug_options; ++k) {
    std::printf("WARNING: DBG mode, stopping after getting 1st %d clusters\n", kDbgSolLimit);
    std::printf("WARNING: Simulations disabled\n");
  }
  if (!line.error.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "pairgrove: %s\n", line.error.c_str());
    return kExitInput;
  }
  if (line.bad_option) {  // a setting the user believes applied would not be
    std::fflush(stdout);
    std::fprintf(stderr,
                 "NOTE: pairgrove stopped before reading anything: an option above is unknown or lacks its "
                 "value (pairgrove --help lists the options)\n");
    return kExitInput;
  }
  SpeciesLabels labels;
  if (!read_label_files(line.flags, labels)) return kExitInput;
  auto ctx = std::make_unique<RunContext>();
  ctx->run = line.flags;
  Notes notes(stderr);
  std::fflush(stdout);  // what came before the notes, before them
  io::remove_stale_temporaries(ctx->run.o_prefix, stderr);
  advise_params_file(ctx->run.i_prefix, stderr);
  advise_params(ctx->run.i_prefix, notes);
  ctx->params = read_params(ctx->run.i_prefix, ctx->run.o_prefix, &notes);
  std::fflush(stdout);
  advise_data_files(ctx->run.i_prefix, ctx->params.KS, stderr);

  std::printf("STATUS: Reading data\n");
  std::fflush(stdout);
  ctx->random.seed(kRandomSeed);
  read_inputs(*ctx, &notes);
  advise_labels(ctx->run, ctx->params.KS, ctx->input.names, labels);

  std::optional<NullScores> null;  // none without the randomised passes
  if (!ctx->run.dbg_fast_results_opt) {
    null = learn_thresholds(*ctx);
    read_inputs(*ctx, nullptr);  // the real vertices and networks again, already advised on
  }

  // The outputs appear together when the run has written them all.
  OutputTransaction outputs;
  std::printf("STATUS: Building graph\n");
  std::fflush(stdout);
  const std::string sif_name = ctx->run.o_prefix + "-graph.sif";
  if (!ctx->run.graph_file && std::filesystem::exists(sif_name)) {
    std::fprintf(stderr, "NOTE: --no-graph: %s is from an earlier run and stays as it was\n", sif_name.c_str());
  }
  build(*ctx, ctx->run.graph_file ? &sif_name : nullptr);
  std::printf("STATUS: Searching for complexes\n");
  std::fflush(stdout);
  PassResult found = search_pass(growth_input(*ctx, false), scoring_model(*ctx), ctx->run.dbg_fast_results_opt, ctx->run.threads);
  ctx->store = std::move(found.store);
  report_complexes(input_view(*ctx), ctx->thresholds, ctx->store, ctx->run.o_prefix);
  const TableOptions table_options{ctx->run.family_jaccard, {ctx->run.core_density, ctx->run.select_jaccard}};
  write_result_tables(input_view(*ctx), ctx->thresholds, null ? &*null : nullptr, ctx->store, ctx->run.o_prefix,
                      table_options, labels);
  // Another run putting its set in place under the same prefix goes first.
  std::fflush(stdout);
  io::OutputLock lock;
  if (const FileStatus busy = lock.acquire(ctx->run.o_prefix, ctx->run.wait_for_lock, stderr)) {
    fatal_error(kExitFile, "Another run is writing the output files %s-* (--no-wait): none was written\n",
                ctx->run.o_prefix.c_str());
  }
  outputs.commit();
  std::printf("STATUS: Finished\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int run_main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const RunStopped& stop) {
    // The message is printed and flushed; the unwinding has closed the
    // output transaction, which put none of the run's files in place.
    return stop.status;
  }
}

}  // namespace pg
