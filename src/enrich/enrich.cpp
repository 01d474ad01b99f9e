/*
 * Carries one enrichment run from the tables on disk to the written results and the printed
 * summary. The complexes table is read first, since it gives the number of species, which bounds
 * the later loops; then come the ontology, each species' network and annotations, and the sets of
 * each view. Each step fills the part of the shared EnrichRun that the next steps read, and the
 * first FileStatus holding an error ends the run before the output files are reached. The tests
 * and the answer are computed from the filled run and handed to the file writer. The summary
 * functions only read a run that is already complete, pairing views and results by index.
 */
#include "enrich/enrich.h"

#include <sys/stat.h>

#include <cmath>
#include <memory>

#include "enrich/output_files.h"
#include "io/fields.h"
#include "io/id_map.h"
#include "io/table_schema.h"
#include "io/tsv.h"

namespace pg::enrich {

namespace {

// A stat that fails for whatever cause counts as absent. This decides whether the optional
// selected table is read, so absence is an answer here and not an error.
bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// `out` is set only once the whole file has been read; on an error the caller's pointer is left as
// it was.
FileStatus read_table(const std::string& path, std::unique_ptr<io::TsvTable>& out) {
  std::string text;
  if (FileStatus bad = io::read_file(path, text)) return bad;
  out = std::make_unique<io::TsvTable>(path, std::move(text));
  return std::nullopt;
}

// The annotation lines left out, by reason: "1188 unknown terms, 697 obsolete
// terms, ...", empty when none was.
std::string left_out_text(const AnnotationCounts& c) {
  std::string text;
  // Zero counts are skipped, and the separator goes before each part but the first: 3 negated and
  // 2 obsolete lines give "3 NOT, 2 obsolete terms".
  const auto add = [&](long count, const std::string& what) {
    if (count == 0) return;
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
  };
  add(c.negated, "NOT");
  add(c.evidence_excluded, "by evidence code");
  add(c.unknown_terms, "unknown terms");
  add(c.obsolete_terms, "obsolete terms");
  add(c.unmapped, "ids not in the id map");
  if (c.not_in_network > 0) {
    add(c.not_in_network, "proteins not in the network (" + std::to_string(c.ids_not_in_network) + " ids)");
  }
  return text;
}

// Annotations of none of the species' network proteins leave the species
// nothing to test: the run would put empty tables in place of good ones. They
// are refused, with what became of the file's lines and the likely cause (the
// other species' file, a missing or wrong id map, another GAF column, another
// ontology). A species that has some annotated proteins is tested, however few.
FileStatus check_annotated(const EnrichConfig& config, int l, int species, const SpeciesInputs& inputs,
                           const Ontology& ontology, const io::IdMap* map) {
  // The optional is dereferenced without a test, so this may run only after the annotations have
  // been emplaced, as read_species does.
  const SpeciesAnnotations& annotations = *inputs.annotations;
  const AnnotationCounts& c = annotations.counts;
  if (c.proteins > 0) return std::nullopt;
  const std::string number = std::to_string(l);
  const std::string name = species_name(config, l);
  const NetworkProteins& network = inputs.network;
  // The name is added in brackets only when it differs from the default, so that an unnamed
  // species does not read "species 0 (species 0)".
  std::string message = "0 of the " + std::to_string(network.size()) + " proteins of species " + number +
                        (name == "species " + number ? "" : " (" + name + ")") + " annotated by --annotations" +
                        number + ": ";
  // A file without lines must be answered before the cases below: with every count 0, the evidence
  // case would compare 0 with 0 and blame --exclude-evidence.
  if (c.lines == 0) return FileError{annotations.name, 0, message + "the file holds no annotation line"};
  message += "of its " + std::to_string(c.lines) + " lines, left out " + left_out_text(c);
  const std::string network_example =
      network.names.empty() ? std::string() : " (which names its proteins such as " + io::quoted(network.names[0]) + ")";
  // The lines that got as far as a current term, by subtraction. Of 100 lines with 10 negated, 20
  // excluded, 50 unknown and 20 obsolete, 0 remain, and the ontology is named as the likely cause.
  const long term_found = c.lines - c.negated - c.evidence_excluded - c.unknown_terms - c.obsolete_terms;
  // The cases go from the earliest reason for dropping a line to the latest, and their order
  // matters: when all lines are negated or excluded, term_found is 0 as well, and the next case
  // would wrongly point at the ontology.
  if (c.negated + c.evidence_excluded == c.lines) {
    message += ": every line is a NOT annotation or has an excluded evidence code (--exclude-evidence)";
  } else if (term_found == 0) {
    message += ": none of its GO ids is a current term of " + ontology.name +
               " (--go): the Gene Ontology these annotations use?";
  } else if (map != nullptr && c.not_in_network == 0) {
    message += ": the id map " + map->name + " (--map" + number + ", " + std::to_string(map->entries) +
               " entries) holds none of its ids (such as " + io::quoted(annotations.unmapped_example) +
               "); an id map holds the annotation file's ids in its first column, the network's names in its second";
  } else if (map != nullptr) {
    message += ": the names the id map " + map->name + " (--map" + number + ") gives its ids (such as " +
               io::quoted(annotations.not_in_network_example) + ") are no proteins of the network" + network_example;
  } else {
    // The index of the other species, 0 for 1 and 1 for 0. It means something only in a run of two
    // species, and the text below uses it only then.
    const std::string other = std::to_string(1 - l);
    message += ": its ids (such as " + io::quoted(annotations.not_in_network_example) +
               ") name no protein of the network " + network.name + network_example +
               ": the annotations of another species" +
               (species == 2 ? " (--annotations" + other + " is species " + other + "'s)" : "") +
               ", or ids to map to the network's names with --map" + number + " FILE (annotation id, network name)" +
               (annotations.format == AnnotationFormat::kGaf && config.gaf_ids[l] == GafId::kObjectId
                    ? " or to read from another GAF column with --gaf-id" + number + " symbol or synonym"
                    : "") +
               "?";
  }
  return FileError{annotations.name, 0, message};
}

// Fills run.inputs[l]. The ontology and run.species must be set before, and the network is read
// before the annotations because their lines are matched against its proteins. Without an
// annotation file it returns early with `annotations` unset, which later marks the species as not
// tested.
FileStatus read_species(const EnrichConfig& config, int l, EnrichRun& run) {
  SpeciesInputs& inputs = run.inputs[l];
  // The network's path is the input prefix, the species number and "_int": the prefix "net" gives
  // "net1_int" for species 1.
  const std::string network = config.input_prefix + std::to_string(l) + "_int";
  if (FileStatus bad = read_network_proteins_file(network, inputs.network)) return bad;
  const std::string& labels = config.labels[l];
  if (!labels.empty()) {
    if (FileStatus bad = io::read_labels_file(labels, inputs.labels.emplace())) return bad;
  }
  const std::string& annotations = config.annotations[l];
  if (annotations.empty()) return std::nullopt;
  // The map lives only in this call, and options.id_map points to it. Neither may be kept in
  // `run`, where the pointer would outlive the map.
  io::IdMap map;
  AnnotationOptions options;
  options.gaf_id = config.gaf_ids[l];
  options.excluded_evidence = config.excluded_evidence;
  if (const std::string& path = config.maps[l]; !path.empty()) {
    std::unique_ptr<io::LineSource> lines;
    if (FileStatus bad = io::open_lines(path, lines)) return bad;
    if (FileStatus bad = io::prefer_damage_error(*lines, io::read_id_map(*lines, map))) return bad;
    options.id_map = &map;
  }
  if (FileStatus bad = read_annotations_file(annotations, run.ontology, inputs.network, options,
                                             inputs.annotations.emplace())) {
    return bad;
  }
  // Checked before propagating, so that a species without one annotated protein stops the run with
  // an explanation instead of going on to tests that can find nothing.
  if (FileStatus bad = check_annotated(config, l, run.species, inputs, run.ontology, options.id_map)) return bad;
  // The tests use the propagated form; the annotations as read stay in `inputs` for the counts
  // that the summary prints.
  inputs.annotation = propagate(run.ontology, *inputs.annotations);
  return std::nullopt;
}

// Appends one view to run.views, so the order of calls fixes the order of the views. The table is
// read before the view is added: an unreadable file leaves the list unchanged.
FileStatus read_view(const std::string& path, ViewKind kind, EnrichRun& run) {
  std::unique_ptr<io::TsvTable> table;
  if (FileStatus bad = read_table(path, table)) return bad;
  std::vector<const NetworkProteins*> networks;
  for (int l = 0; l < run.species; ++l) networks.push_back(&run.inputs[l].network);
  return read_sets(*table, kind, networks, run.views.emplace_back());
}

// A share for the summary table: 3 of 8 gives "0.3750". A whole of 0 gives an empty field, which
// keeps the column in place without dividing by zero.
std::string share_text(long part, long whole) {
  if (whole == 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

// The same share for a person: 3 of 8 gives "37.5%", and a whole of 0 gives "-", so that the
// printed column is not blank.
std::string percent_text(long part, long whole) {
  if (whole == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

// The view's p limit, empty when no test reaches the threshold.
std::string limit_text(double log_p_limit) {
  // Minus infinity is the mark for a threshold that no test reaches. It is turned into an empty
  // text here, and print_summary tests for that emptiness to choose its wording.
  return log_p_limit == -INFINITY ? std::string() : probability_text(log_p_limit);
}

}  // namespace

std::string species_name(const EnrichConfig& config, int species) {
  // The list of names may be empty or shorter than the number of species; an index past its end
  // falls back to the default, such as "species 1".
  if (static_cast<std::size_t>(species) < config.species_names.size()) {
    return config.species_names[species];
  }
  return "species " + std::to_string(species);
}

// One row per view, annotated species and namespace. The fields must follow the column order of
// the header that io::enrichment_summary_table_columns gives; a column added in one place has to
// be added in the other.
std::string summary_table_text(const EnrichRun& run) {
  std::string text = io::header_line(io::enrichment_summary_table_columns(run.species)) + "\n";
  for (std::size_t v = 0; v < run.views.size(); ++v) {
    const ViewEnrichment& result = run.results[v];
    for (int l = 0; l < run.species; ++l) {
      const auto& groups = result.groups[l];
      // Unset groups mean a species without annotations: it gets no rows at all, rather than rows
      // of zeros that would look like tested sets without a hit.
      if (!groups) continue;
      for (int space = 0; space < kNamespaces; ++space) {
        const GroupCounts& counts = (*groups)[space];
        // The number of tests and the p limit belong to the whole view, so they repeat on each of
        // its rows; the other counts are those of the row's own species and namespace.
        text += std::string(view_word(result.kind)) + "\t" + std::to_string(l) + "\t" +
                std::string(kNamespaceNames[space]) + "\t" + std::to_string(counts.sets) +
                "\t" + std::to_string(counts.enriched_sets) + "\t" + share_text(counts.enriched_sets, counts.sets) +
                "\t" + std::to_string(counts.random_sets) + "\t" + std::to_string(counts.random_enriched_sets) +
                "\t" + share_text(counts.random_enriched_sets, counts.random_sets) + "\t" +
                std::to_string(result.discovery.tests()) + "\t" + limit_text(result.log_p_limit) + "\t" +
                std::to_string(counts.random_enriched_at_limit) + "\t" +
                share_text(counts.random_enriched_at_limit, counts.random_sets) + "\n";
      }
    }
  }
  return text;
}

// Expects a fresh `run`: views and results are appended to and not cleared, so leftovers of an
// earlier run would shift the indexes that pair them.
FileStatus run_enrichment(const EnrichConfig& config, EnrichRun& run, std::FILE* notes) {
  std::unique_ptr<io::TsvTable> complexes;
  const std::string complexes_file = io::kComplexesTable.file(config.output_prefix);
  if (FileStatus bad = read_table(complexes_file, complexes)) return bad;
  if (FileStatus bad = species_of_run(*complexes, run.species)) return bad;
  if (run.species == 1) {
    // The loops below stop at run.species, so options for species 1 would be silently ignored in a
    // run of one species. They are refused instead, by the name of the option.
    const std::pair<const std::string*, const char*> second[] = {
        {&config.annotations[1], "--annotations1"}, {&config.maps[1], "--map1"}, {&config.labels[1], "--labels1"}};
    for (const auto& [value, option] : second) {
      if (!value->empty()) {
        return FileError{complexes_file, 0, std::string("a run of one species: ") + option + " has no species 1"};
      }
    }
  }
  if (FileStatus bad = read_ontology_file(config.go, run.ontology)) return bad;
  // An ontology without a current term annotates nothing: refused rather than
  // written as empty tables over good ones.
  if (const long obsolete = run.ontology.obsolete_terms; static_cast<long>(run.ontology.terms.size()) == obsolete) {
    return FileError{config.go, 0,
                     obsolete == 0 ? std::string("no Gene Ontology term read (0 terms): expected the [Term] stanzas of an "
                                                 "OBO file such as go-basic.obo")
                                   : "no current Gene Ontology term read (0 terms, " + std::to_string(obsolete) +
                                         " obsolete): expected the [Term] stanzas of an OBO file such as go-basic.obo"};
  }
  for (int l = 0; l < run.species; ++l) {
    if (FileStatus bad = read_species(config, l, run)) return bad;
  }
  // The pointers lead into run.inputs, a fixed array, so they stay valid while `run` stays in
  // place.
  std::vector<const NetworkProteins*> networks;
  for (int l = 0; l < run.species; ++l) networks.push_back(&run.inputs[l].network);
  // The complexes are always the first view. The choice of the answer view below relies on a
  // selected view being added after them.
  if (FileStatus bad = read_sets(*complexes, ViewKind::kComplexes, networks, run.views.emplace_back())) return bad;
  // The sets have been taken from the table, so its memory is released before the tests start.
  complexes.reset();
  const std::string selected_file = io::kSelectedTable.file(config.output_prefix);
  if (file_exists(selected_file)) {
    if (FileStatus bad = read_view(selected_file, ViewKind::kSelected, run)) return bad;
  }

  std::vector<const SpeciesAnnotation*> species;
  for (int l = 0; l < run.species; ++l) {
    const SpeciesInputs& inputs = run.inputs[l];
    // A null pointer tells the tests and the answer to pass over this species; its default, empty
    // SpeciesAnnotation must not be mistaken for real data.
    species.push_back(inputs.annotations ? &inputs.annotation : nullptr);
  }
  // One result per view in the same order, so that results[v] belongs to views[v]; the tables and
  // the summary index both with one number.
  for (const SetView& view : run.views) run.results.push_back(enrich_view(view, species, run.ontology, config.settings));
  // The last view is the selected one when there are two (index 1), else the complexes (index 0).
  // The list cannot be empty here, so the subtraction does not wrap.
  run.answer_view = run.views.size() - 1;
  run.answer = compute_answer(run.views[run.answer_view], run.results[run.answer_view], species);

  return write_enrichment_files(config, run, notes);
}

void print_summary(std::FILE* out, const EnrichConfig& config, const EnrichRun& run) {
  const Ontology& go = run.ontology;
  // The ontology's list of terms includes the obsolete ones, so they are subtracted to give the
  // number of terms in use.
  std::fprintf(out, "Gene Ontology %s: %zu terms, %ld obsolete (left out)\n", go.name.c_str(),
               go.terms.size() - static_cast<std::size_t>(go.obsolete_terms), go.obsolete_terms);
  if (go.dangling_parents > 0) {
    std::fprintf(out, "  %ld is_a or part_of lines name no current term of the file (left out)\n", go.dangling_parents);
  }
  for (int l = 0; l < run.species; ++l) {
    const SpeciesInputs& inputs = run.inputs[l];
    const std::string name = species_name(config, l);
    std::fprintf(out, "%s: network %s, %d proteins\n", name.c_str(), inputs.network.name.c_str(),
                 inputs.network.size());
    if (!inputs.annotations) {
      std::fprintf(out, "  no annotations: not tested\n");
      continue;
    }
    const SpeciesAnnotations& annotations = *inputs.annotations;
    const AnnotationCounts& c = annotations.counts;
    std::fprintf(out, "  annotations %s (%s): %ld lines, %ld kept on %d proteins\n", annotations.name.c_str(),
                 annotations.format == AnnotationFormat::kGaf ? "GAF" : "table", c.lines, c.kept, c.proteins);
    const std::string left_out = left_out_text(c);
    if (!left_out.empty()) std::fprintf(out, "  left out: %s\n", left_out.c_str());
    if (c.alt_ids > 0) std::fprintf(out, "  %ld lines name a term by an alt_id\n", c.alt_ids);
    if (c.without_evidence > 0) {
      std::fprintf(out, "  %ld lines without an evidence code kept (the exclusion cannot apply)\n", c.without_evidence);
    }
    // N is counted after propagation and for each namespace apart, so the numbers can differ
    // within one species. Each is the population against which the tests of that namespace are
    // made.
    std::fprintf(out, "  annotated network proteins (N):");
    for (int space = 0; space < kNamespaces; ++space) {
      std::fprintf(out, " %s %d", std::string(kNamespaceNames[space]).c_str(),
                   inputs.annotation.spaces[space].annotated);
    }
    std::fprintf(out, "\n");
  }
  for (std::size_t v = 0; v < run.views.size(); ++v) {
    const ViewEnrichment& result = run.results[v];
    std::fprintf(out, "%s: %ld %s, %ld tests (q-values over these), %ld tests of as many random sets\n",
                 run.views[v].file.c_str(), result.sets,
                 result.kind == ViewKind::kComplexes ? "complexes" : "selected cores", result.discovery.tests(),
                 result.random_tests);
  }
  // The random sets are shown in two ways: "random" holds them to the limit of their own q-values,
  // "random at the bar" to the p limit found for the real sets. The second can be above zero when
  // the first is zero.
  std::fprintf(out,
               "Sets with a term at q <= %g; random sets of the same sizes, by their own q-values and held to the "
               "sets' bar (the largest p that reaches q <= %g):\n",
               config.settings.summary_q, config.settings.summary_q);
  std::fprintf(out, "  %-9s %-12s %-19s %6s %9s %8s %18s\n", "view", "species", "namespace", "sets", "enriched", "random",
               "random at the bar");
  for (const ViewEnrichment& result : run.results) {
    for (int l = 0; l < run.species; ++l) {
      const auto& groups = result.groups[l];
      if (!groups) continue;
      for (int space = 0; space < kNamespaces; ++space) {
        const GroupCounts& counts = (*groups)[space];
        std::fprintf(out, "  %-9s %-12s %-19s %6ld %9s %8s %18s\n", view_word(result.kind),
                     species_name(config, l).c_str(), std::string(kNamespaceNames[space]).c_str(),
                     counts.sets, percent_text(counts.enriched_sets, counts.sets).c_str(),
                     percent_text(counts.random_enriched_sets, counts.random_sets).c_str(),
                     percent_text(counts.random_enriched_at_limit, counts.random_sets).c_str());
      }
    }
    // The bar is one per view, shared by its species and namespaces, and so it is printed once
    // after the view's rows.
    const std::string limit = limit_text(result.log_p_limit);
    std::fprintf(out, "  the bar of the %s view: %s\n", view_word(result.kind),
                 limit.empty() ? "no test reaches it" : ("p <= " + limit).c_str());
  }
  // The lines below index three paths, so they are printed only when all three are recorded.
  if (run.written.size() == 3) {
    std::fprintf(out, "Wrote %s (%ld rows at q <= %g)\nWrote %s\nWrote %s (%zu %s)\n", run.written[0].c_str(),
                 run.rows, config.max_q, run.written[1].c_str(), run.written[2].c_str(), run.answer.rows.size(),
                 run.views[run.answer_view].kind == ViewKind::kSelected ? "selected cores" : "family founders");
  }
}

}  // namespace pg::enrich
