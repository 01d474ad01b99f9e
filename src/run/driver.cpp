#include "run/driver.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/context.h"
#include "common/fatal.h"
#include "common/limits.h"
#include "common/notes.h"
#include "graph/alignment_graph.h"
#include "graph/scoring.h"
#include "input/file_advice.h"
#include "input/homologs.h"
#include "input/interactions.h"
#include "io/labels.h"
#include "io/output_transaction.h"
#include "output/graph_file.h"
#include "output/membership_file.h"
#include "output/output_file.h"
#include "output/part_file.h"
#include "output/run_output.h"
#include "output/table_files.h"
#include "run/options.h"
#include "run/params.h"
#include "run/parts.h"
#include "run/views.h"
#include "search/coverage.h"
#include "search/filter.h"
#include "search/pass_parts.h"
#include "search/results.h"
#include "search/search_pass.h"
#include "significance/p_values.h"
#include "significance/randomise.h"
#include "significance/thresholds.h"
#include "tables/result_tables.h"

namespace pg {

namespace {

// Reads the label files of the command line; false, once the error is on
// standard error, when one cannot be read.
bool read_label_files(const RunFlags& flags, SpeciesLabels& labels, RunOutput& output) {
  for (std::size_t l = 0; l < labels.size(); ++l) {
    if (flags.labels_files[l].empty()) continue;
    if (FileStatus bad = io::read_labels_file(flags.labels_files[l], labels[l])) {
      output.program_error(bad->text());
      return false;
    }
  }
  return true;
}

// Reads the homology file and the interaction files, advising on their lines
// in notes, and prints what was read; stops the run when no vertex is left.
void read_inputs(RunContext& ctx, Notes& notes, RunOutput& output) {
  const Params& params = ctx.params;
  output.begin_reading();
  read_homologs(params, ctx.input.hom, ctx.run.input_prefix, &notes, &output);
  if (params.species_count != 1) output.homolog_pairs(ctx.input.hom.vertex_count);
  double total_weight[kSpeciesSlots] = {};
  for (int l = 0; l < params.species_count; ++l) {
    const SpeciesReading read = read_species_interactions(params, ctx.input, ctx.run.input_prefix, l, &notes, &output);
    output.species_read(l, read);
    total_weight[l] = read.total_weight;
  }
  output.flush();
  for (int l = 0; l < params.species_count; ++l) {
    const SpeciesEstimates estimates =
        estimate_probabilities(params, ctx.input.names.protein_counts[l], ctx.input.net, l, total_weight[l]);
    output.estimates(l, estimates, true);
  }
  const int vertices = compact_vertices(params.species_count, ctx.input.hom);
  output.vertices(vertices);
  require_vertices(vertices);
  output.flush();
  output.end_reading();
}

// The statistics pass and the alignment graph of the tables, printed; the
// graph file's pairs go to sif when it is given.
void build(int species_count, const NameTables& names, const HomologTables& hom, NetworkTables& net, NetworkStats& stats,
           AlignmentGraph& graph, GraphFile* sif, int threads, RunOutput& output) {
  const GraphSummary summary = build_graph(species_count, names, hom, net, stats, graph, sif, threads);
  output.expected_interactions(species_count, summary);
  if (sif != nullptr) sif->close();
  output.graph_built(species_count, summary);
}

// The input tables' graph, built before the randomised passes and kept for
// the real pass: what to print again, and what the construction found for
// every pair, from which the lists and the graph file are made again.
struct BuiltGraph {
  GraphSummary summary;
  RecordedPairs pairs;
};

// The graph built before, its lists made again from the pairs kept and
// printed as build prints them, with the graph file's pairs sent to sif
// when it is given.
void rebuild_built_graph(const InputView& in, const BuiltGraph& built, AlignmentGraph& graph, GraphFile* sif, int threads,
                         RunOutput& output) {
  output.expected_interactions(in.species_count, built.summary);
  const int edges = replay_alignment_graph(in, built.pairs, graph, sif, threads);
  PG_CHECK(edges == built.summary.edges, "the graph built before");
  if (sif != nullptr) sif->close();
  output.graph_built(in.species_count, built.summary);
}

// The statistics and the alignment graph of the input tables, built before
// the randomised passes (whose copies start from them) and printed; what the
// construction found is kept for the real pass in built.
void build_for_randomised_passes(RunContext& ctx, BuiltGraph& built, RunOutput& output) {
  const int species_count = ctx.params.species_count;
  output.status("Building graph for random runs");
  built.summary = build_graph(species_count, ctx.input.names, ctx.input.hom, ctx.input.net, ctx.stats, ctx.graph, nullptr,
                              ctx.run.threads, &built.pairs);
  output.expected_interactions(species_count, built.summary);
  output.graph_built(species_count, built.summary);
}

// The randomised passes in order, each on the randomised copy its shuffle
// makes; pass_done(pass, in, model) searches it. The input tables stay as
// they were read; their graph is left for the real pass to make again.
template <class PassDone>
void randomised_passes(RunContext& ctx, RunOutput& output, PassDone&& pass_done) {
  const int species_count = ctx.params.species_count;
  const auto data = randomised_copy(species_count, ctx.input.hom, ctx.input.net, ctx.stats, ctx.graph);
  ctx.graph = AlignmentGraph();  // made again from the pairs for the real pass
  PG_CHECK(data->hom.vertex_count == ctx.input.hom.vertex_count, "the randomised copy's vertices");
  for (int pass = 1; pass <= 2; ++pass) {
    output.randomised_pass_status(pass, 2);
    const RandomisedTables tables{species_count, ctx.input.names, data->hom, data->net, data->stats, data->graph, ctx.run.threads};
    shuffle_graphs(ctx.random, tables, pass == 1);
    const GrowthInput in{species_count, ctx.input.names.protein_counts, data->hom, data->graph, ctx.thresholds, true};
    const ScoringModel model{ctx.params.beta, data->net, data->stats};
    pass_done(pass, in, model);
    output.search_finished();
  }
}

// The thresholds learned from the samples, printed; returns the samples as
// the null distribution of the p-values.
NullScores thresholds_from_samples(RunContext& ctx, RunOutput& output) {
  NullScores null = null_scores(ctx.samples);
  const auto positives = compute_thresholds(ctx.samples, ctx.thresholds);
  output.thresholds(ctx.thresholds);
  note_zero_thresholds(ctx.thresholds, positives, stderr);
  return null;
}

// Two searches over randomised copies of the data, whose best scores per size
// become the thresholds; returns them as the null distribution of the
// p-values. The input tables stay as they were read; their statistics and
// alignment graph are built here (the randomised copies start from them), and
// what the construction found is kept for the real pass in built.
NullScores learn_thresholds(RunContext& ctx, BuiltGraph& built, RunOutput& output) {
  build_for_randomised_passes(ctx, built, output);
  clear_samples(ctx.samples, ctx.input.hom.vertex_count);
  randomised_passes(ctx, output, [&](int pass, const GrowthInput& in, const ScoringModel& model) {
    const PassResult found = search_pass(in, model, ctx.run.debug_mode, ctx.run.threads, &output);
    record_samples(ctx.samples, pass, found.samples);
  });
  return thresholds_from_samples(ctx, output);
}

// What the parts of a split search found in the randomised passes, taken into
// the sample table pass after pass (with the progress lines of each pass
// when output is given).
void samples_from_parts(RunContext& ctx, const StageParts& parts, RunOutput* output) {
  clear_samples(ctx.samples, ctx.input.hom.vertex_count);
  for (int pass = 1; pass <= 2; ++pass) {
    if (output != nullptr) output->randomised_pass_status(pass, 2);
    const PassResult found = assemble_pass(ctx.input.hom.vertex_count, true, false, parts.passes[pass - 1],
                                           parts.complete_through[pass - 1], output);
    if (output != nullptr) output->search_finished();
    record_samples(ctx.samples, pass, found.samples);
  }
}

// learn_thresholds with the randomised passes taken from their parts.
NullScores combine_thresholds(RunContext& ctx, BuiltGraph& built, const StageParts& parts, RunOutput& output) {
  build_for_randomised_passes(ctx, built, output);
  ctx.graph = AlignmentGraph();  // made again from the pairs for the real pass
  samples_from_parts(ctx, parts, &output);
  return thresholds_from_samples(ctx, output);
}

// Refuses the parts of a split search: "pairgrove: <text>" on standard error,
// status 255.
[[noreturn]] void refuse_parts(RunOutput& output, const std::string& text) {
  output.flush();
  throw RunStopped{kExitInput, "", text, ""};
}

// The header of this run's part files, or of those it reads, for the stage.
PartHeader part_header(const RunContext& ctx, PartStage stage, RunOutput& output) {
  PartHeader header;
  header.program = kVersion;
  if (const FileStatus bad = inputs_digest(ctx.run.input_prefix, ctx.params.species_count, header.inputs)) {
    refuse_parts(output, bad->text());
  }
  header.debug = ctx.run.debug_mode;
  header.stage = stage;
  header.part = ctx.run.split.mode == SplitMode::kPart ? ctx.run.split.part : 1;
  header.parts = ctx.run.split.parts;
  header.vertex_count = ctx.input.hom.vertex_count;
  return header;
}

// Reads the parts of a stage, or refuses them.
StageParts read_parts(const RunContext& ctx, const PartHeader& expected, RunOutput& output) {
  StageParts parts;
  if (auto refused = read_stage_parts(ctx.run.split.dir, expected, parts)) refuse_parts(output, *refused);
  return parts;
}

// A part of a split search (--part K/N): grows its share of the roots of
// every pass of its stage and writes what it found to its part file. The
// real stage of a full run takes its thresholds from the null parts.
int run_part(RunContext& ctx, RunOutput& output) {
  const SplitFlags& split = ctx.run.split;
  const RootShare share{split.part, split.parts};
  PartHeader header = part_header(ctx, split.stage, output);
  std::vector<SharedPass> passes;
  if (split.stage == PartStage::kNull) {
    BuiltGraph built;
    build_for_randomised_passes(ctx, built, output);
    randomised_passes(ctx, output, [&](int, const GrowthInput& in, const ScoringModel& model) {
      passes.push_back(grow_share(in, model, share, false, ctx.run.threads, &output));
    });
  } else {
    if (!ctx.run.debug_mode) {
      PartHeader null_header = header;
      null_header.stage = PartStage::kNull;
      samples_from_parts(ctx, read_parts(ctx, null_header, output), nullptr);
      compute_thresholds(ctx.samples, ctx.thresholds);
      output.thresholds(ctx.thresholds);
      header.has_thresholds = true;
      std::copy(std::begin(ctx.thresholds.random_net_th), std::end(ctx.thresholds.random_net_th), header.thresholds.begin());
    }
    output.status("Building graph");
    build(ctx.params.species_count, ctx.input.names, ctx.input.hom, ctx.input.net, ctx.stats, ctx.graph, nullptr,
          ctx.run.threads, output);
    output.status("Searching for complexes");
    output.flush();
    passes.push_back(grow_share(growth_input(ctx, false), scoring_model(ctx), share, ctx.run.debug_mode, ctx.run.threads,
                                &output));
    output.search_finished();
  }
  OutputTransaction outputs;
  const std::string name = part_file_name(split.dir, split.stage, split.part, split.parts);
  write_part_file(name, header, passes);
  output.flush();
  io::OutputLock lock;
  const std::string prefix = name.substr(0, name.size() - std::string(".part").size());
  if (const FileStatus busy = lock.acquire(prefix, ctx.run.wait_for_lock, stderr)) {
    fatal_error(kExitFile, "Another run is writing the part file %s (--no-wait): it was not written\n", name.c_str());
  }
  outputs.commit();
  output.status(("Finished: part " + std::to_string(split.part) + "/" + std::to_string(split.parts) + " of stage " +
                 stage_name(split.stage) + " written to " + name)
                    .c_str());
  output.flush();
  return 0;
}

// The results of the real pass, step by step: the coverage of what was found,
// the overlap filter, the ranking and listing with the membership file, the
// coverage of what is left.
void report_real_pass(RunContext& ctx, RunOutput& output) {
  const InputView in = input_view(ctx);
  SolutionStore& store = ctx.store;
  MembershipFile membership(ctx.run.output_prefix + "-network.prop");
  output.coverage_heading();
  output.coverage(in.species_count, complex_coverage(in, store));
  output.filter_counts(filter_sols(in, ctx.thresholds, store.solutions.data(), store.solution_weights.data(), store.solution_count));
  const std::vector<int> ranked = rank_complexes(store);
  Memberships memberships = complex_memberships(in.hom.vertex_count, store, ranked);
  output.complex_scores(store, ranked, memberships.listed);
  if (memberships.overfull) {
    fatal_error_because(kExitStop, "a vertex would be in more than " + std::to_string(kMaxComplexesPerVertex) + " complexes",
                        "sgenes full");
  }
  membership.write_and_close(in, memberships);
  output.coverage(in.species_count, complex_coverage(in, store));
}

// The run itself; a fatal stop leaves it by RunStopped.
int run(int argc, char** argv, RunOutput& output, Notes& notes) {
  const CommandLine line = argc > 1 ? parse_command_line(argc, argv) : CommandLine{};
  if (line.help) {
    output.help(help_text());
    return 0;
  }
  if (line.version) {
    output.version();
    return 0;
  }
  output.banner();
  if (argc <= 1) {
    output.usage();
    return 0;
  }
  output.debug_warnings(line.debug_options);
  if (!line.bad_option) {  // else a word may be the value of the unknown option, which the run's note covers
    output.ignored_words_note(line.ignored_words, !line.flags.input_prefix.empty(), !line.flags.output_prefix.empty());
  }
  if (!line.error.empty()) {
    output.program_error(line.error);
    return kExitInput;
  }
  if (line.bad_option) {  // a setting the user believes applied would not be
    output.unknown_option_note();
    return kExitInput;
  }
  SpeciesLabels labels;
  if (!read_label_files(line.flags, labels, output)) return kExitInput;
  auto ctx = std::make_unique<RunContext>();
  ctx->run = line.flags;
  output.flush();  // what came before the notes, before them
  io::remove_stale_temporaries(ctx->run.output_prefix, stderr);
  advise_params_file(ctx->run.input_prefix, stderr);
  advise_params(ctx->run.input_prefix, notes);
  ctx->params = read_params(ctx->run.input_prefix, &notes);
  output.params(ctx->run.input_prefix, ctx->run.output_prefix, ctx->params);
  output.flush();
  advise_data_files(ctx->run.input_prefix, ctx->params.species_count, stderr);

  output.status("Reading data");
  output.flush();
  ctx->random.seed(kRandomSeed);
  read_inputs(*ctx, notes, output);
  output.label_notes(ctx->run, ctx->params.species_count, ctx->input.names, labels);

  const SplitMode split = ctx->run.split.mode;
  if (split == SplitMode::kPart) {
    if (!ctx->run.split.dir.empty()) io::remove_stale_temporaries(ctx->run.split.dir + "/", stderr);
    return run_part(*ctx, output);
  }

  std::optional<NullScores> null;  // none without the randomised passes
  std::optional<BuiltGraph> built;  // the graph of the input tables, once built
  if (!ctx->run.debug_mode) {
    if (split == SplitMode::kCombine) {
      const StageParts parts = read_parts(*ctx, part_header(*ctx, PartStage::kNull, output), output);
      null = combine_thresholds(*ctx, built.emplace(), parts, output);
    } else {
      null = learn_thresholds(*ctx, built.emplace(), output);
    }
    output.repeat_reading();  // the report shows the reading again before the real pass
  }

  // The outputs appear together when the run has written them all.
  OutputTransaction outputs;
  output.status("Building graph");
  output.flush();
  const std::string sif_name = ctx->run.output_prefix + "-graph.sif";
  if (!ctx->run.graph_file && std::filesystem::exists(sif_name)) output.no_graph_note(sif_name);
  {
    std::optional<GraphFile> sif;
    if (ctx->run.graph_file) sif.emplace(sif_name);
    if (built) {
      rebuild_built_graph(input_view(*ctx), *built, ctx->graph, sif ? &*sif : nullptr, ctx->run.threads, output);
    } else {
      build(ctx->params.species_count, ctx->input.names, ctx->input.hom, ctx->input.net, ctx->stats, ctx->graph,
            sif ? &*sif : nullptr, ctx->run.threads, output);
    }
  }
  built.reset();
  output.status("Searching for complexes");
  output.flush();
  PassResult found;
  if (split == SplitMode::kCombine) {
    PartHeader expected = part_header(*ctx, PartStage::kReal, output);
    expected.has_thresholds = !ctx->run.debug_mode;
    std::copy(std::begin(ctx->thresholds.random_net_th), std::end(ctx->thresholds.random_net_th),
              expected.thresholds.begin());
    const StageParts parts = read_parts(*ctx, expected, output);
    found = assemble_pass(ctx->input.hom.vertex_count, false, ctx->run.debug_mode, parts.passes[0],
                          parts.complete_through[0], &output);
  } else {
    found = search_pass(growth_input(*ctx, false), scoring_model(*ctx), ctx->run.debug_mode, ctx->run.threads, &output);
  }
  output.search_finished();
  ctx->store = std::move(found.store);
  report_real_pass(*ctx, output);
  const TableOptions table_options{ctx->run.family_jaccard, {ctx->run.core_density, ctx->run.select_jaccard}};
  const ResultTables tables =
      compute_result_tables(input_view(*ctx), ctx->thresholds, null ? &*null : nullptr, ctx->store, table_options);
  write_result_tables(input_view(*ctx), tables, ctx->run.output_prefix, labels);
  // Another run putting its set in place under the same prefix goes first.
  output.flush();
  io::OutputLock lock;
  if (const FileStatus busy = lock.acquire(ctx->run.output_prefix, ctx->run.wait_for_lock, stderr)) {
    fatal_error(kExitFile, "Another run is writing the output files %s-* (--no-wait): none was written\n",
                ctx->run.output_prefix.c_str());
  }
  outputs.commit();
  output.status("Finished");
  output.flush();
  return 0;
}

}  // namespace

int run_main(int argc, char** argv) {
  RunOutput output(stdout, stderr);
  // The notes outlive the run: a file's count line, when a fatal stop ends its
  // reading, comes after the stop's message.
  Notes notes(stderr);
  try {
    return run(argc, argv, output, notes);
  } catch (const RunStopped& stop) {
    // The unwinding has closed the output transaction, which put none of the
    // run's files in place.
    output.stopped(stop);
    return stop.status;
  }
}

}  // namespace pg
