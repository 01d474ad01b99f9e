/*
 * Reads the species' interaction files, estimates their probabilities and settles the final vertex
 * table. read_species_interactions numbers the proteins and records edges, degrees and total
 * weight, while linking each protein to its vertices. estimate_probabilities needs that total and
 * the stored interaction count. compact_vertices belongs after the last species has been read,
 * because a vertex is complete only when each species has given it a protein and because it
 * renumbers the vertices that the linking relies on.
 */
#include "input/interactions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/fatal.h"
#include "common/limits.h"
#include "input/homologs.h"
#include "input/input_notes.h"
#include "input/line_reader.h"
#include "input/names.h"

namespace pg {

namespace {

// One protein can belong to many vertices, and all of them get its index. A name without a vertex
// is passed over, as happens for a protein with no homolog kept.
void set_vertex_proteins(HomologTables& hom, int species, const std::string& name, int protein) {
  const auto& map = hom.protein_vertices[species];
  auto found = map.find(name);
  if (found == map.end()) return;
  for (int v : found->second) hom.homologs[v].protein_index[species] = protein;
}

VertexTuple single_species_vertex(const std::string& name) {
  VertexTuple h;
  h.names[0] = name;
  // This equals the floor that read_homologs applies, so the vertex passes any threshold not below
  // it.
  h.evalue = 1e-100;
  return h;
}

}  // namespace

SpeciesReading read_species_interactions(const Params& params, InputData& input, const std::string& prefix, int l,
                                         Notes* notes, PhaseEvents* events) {
  NetworkTables& net = input.net;
  std::fill(net.protein_degrees[l].begin(), net.protein_degrees[l].end(), 0);
  std::vector<ListedInteraction>& list = net.interactions[l];
  list.clear();
  double total_weight = 0.0;
  const std::string file_name = prefix + std::to_string(l) + "_int";
  auto file = open_input(file_name, kExitInput);
  if (notes != nullptr) notes->begin_file(file->stream.name());
  RepeatFinder repeats;
  // A confidence that is not finite as read (nan, inf, or beyond single
  // precision) would make every estimate of the species not a number.
  read_records<float>(std::move(file), "interactions", events, [](float confidence) { return std::isfinite(confidence); },
                      [&](const ParsedLine& fields, float confidence, const LineReader& line) {
                        if (notes != nullptr) note_if_out_of_range(*notes, line.line_number(), confidence);
                        // A self-interaction is dropped before its name is numbered, so a protein
                        // seen only in such lines gets no index and no vertex.
                        if (fields.name1 == fields.name2) return;
                        // Taken before the insertions, so an index at or above it marks a name
                        // that is new on this line; the '|' note is thus given once per name and
                        // not on every line.
                        const int known = input.names.protein_counts[l];
                        // Has to come before insert_name, since a protein over the limit ends the
                        // run there.
                        if (notes != nullptr) note_if_too_many(*notes, line.line_number(), input.names, fields, l);
                        const int i = insert_name(input.names, fields.name1, l);
                        const int j = insert_name(input.names, fields.name2, l);
                        if (notes != nullptr) {
                          if (i >= known) note_if_bar(*notes, line.line_number(), fields.name1);
                          if (j >= known && j != i) note_if_bar(*notes, line.line_number(), fields.name2);
                          repeats.add(i, j, line.line_number());
                        }
                        // The confidence was read in single precision and is only widened here:
                        // 0.9 is stored as about 0.89999998.
                        const double weight = confidence;
                        list.push_back(ListedInteraction{i, j, weight});
                        // Degrees count listings, not distinct partners, so a repeated pair counts
                        // twice. network_statistics sizes its rows by them and checks that they
                        // match the list.
                        ++net.protein_degrees[l][i];
                        ++net.protein_degrees[l][j];
                        total_weight += weight;
                        // The vertices must exist before set_vertex_proteins looks them up by
                        // name. A protein met again is turned away by add_homolog as a known
                        // tuple.
                        if (params.species_count == 1) {
                          add_homolog(params, input.hom, single_species_vertex(fields.name1));
                          add_homolog(params, input.hom, single_species_vertex(fields.name2));
                        }
                        set_vertex_proteins(input.hom, l, fields.name1, i);
                        set_vertex_proteins(input.hom, l, fields.name2, j);
                      },
                      [&](const LineReader& line, bool first) {
                        if (notes == nullptr) return;
                        if (first && note_if_header(*notes, line.line_number(), line.text())) return;
                        note_skipped(*notes, line.line_number(), "interactions", "two protein names and a finite confidence");
                      });
  if (notes != nullptr) {
    // Repeats can be told only once the whole file is read, and their notes must come before
    // end_file closes its group.
    repeats.report(*notes, input.names.protein_names[l]);
    notes->end_file();
  }
  net.interaction_counts[l] = static_cast<int>(list.size());
  return SpeciesReading{net.interaction_counts[l], input.names.protein_counts[l], total_weight};
}

SpeciesEstimates estimate_probabilities(const Params& params, int protein_counts, NetworkTables& net, int l,
                                        double total_weight) {
  // 64 bits keep n * (n - 1) from overflowing int.
  const std::int64_t n = protein_counts;
  const int m = net.interaction_counts[l];
  const double pairs = static_cast<double>(n * (n - 1));
  const double f = params.true_factor[l];
  net.true_interaction_probability[l] = 2 * total_weight * f / pairs;
  const double listed_pair_probability = 2.0 * m / pairs;
  // Solves true = mean confidence * listed + unlisted * (1 - listed) for the unlisted share. With
  // 5 proteins, 2 interactions of total weight 1.6 and a factor of 1.5, true is 4.8/20 = 0.24,
  // listed is 4/20 = 0.2 and the result is (0.24 - 0.8 * 0.2) / 0.8 = 0.1.
  net.unlisted_interaction_probability[l] = (net.true_interaction_probability[l] - (total_weight / m) * listed_pair_probability) / (1 - listed_pair_probability);
  return SpeciesEstimates{net.true_interaction_probability[l], listed_pair_probability, net.unlisted_interaction_probability[l]};
}

bool SpeciesEstimates::all_probabilities() const {
  // NaN fails both comparisons, so the 0/0 that an empty network leads to in the estimates also
  // counts as no probability.
  const auto probability = [](double p) { return p > 0.0 && p < 1.0; };
  return probability(true_interaction_probability) && probability(listed_pair_probability) && probability(unlisted_interaction_probability);
}

int compact_vertices(int species_count, HomologTables& hom) {
  int f = 0;
  int g = hom.vertex_count;
  // Vertices below f are complete, and those from g on are dropped or already moved. With A, B, C,
  // D and B and D incomplete, D goes into slot 1, is found incomplete and gives way to C, which
  // leaves A, C.
  while (f < g) {
    VertexTuple& v = hom.homologs[f];
    bool incomplete = false;
    for (int l = 0; l < species_count; ++l) incomplete = incomplete || v.protein_index[l] == -1;
    if (incomplete) {
      if (f != g - 1) v = hom.homologs[g - 1];
      // f stays put, because the vertex just moved into the gap has not been checked yet.
      --g;
    } else {
      // The E-value has served its purpose as a filter; kept vertices carry 0 from here on.
      v.evalue = 0.0;
      ++f;
    }
  }
  hom.vertex_count = g;
  hom.homologs.resize(static_cast<std::size_t>(g));
  return g;
}

// A count equal to the limit still passes. Zero arises when no vertex has a protein in every
// species, hence the advice on matching names.
void require_vertices(int vertex_count) {
  if (vertex_count > kMaxVertexCount) {
    fatal_error(kExitInput, "Too many alignment-graph vertices: %d (at most %d)\n", vertex_count, kMaxVertexCount);
  }
  if (vertex_count == 0) {
    fatal_error(kExitInput, "%s\n",
                "The alignment graph size is 0.\n"
                "Most probably you have a problem with input files.\n\n"
                "Please check that your interactions and homology data files\n"
                "contain corresponding proteins names. Specifically,\n"
                "interactions file #0 should contain proteins names \n"
                "corresponding to proteins from the 1st column of the BLAST file,\n"
                "and the interactions file #1 should contain proteins names\n"
                "corresponding to the 2nd column in the BLAST file.");
  }
}

}  // namespace pg
