/*
 * Builds the table of alignment vertices from pairs of homologous proteins. read_homologs empties
 * the table, then passes each usable line of the file to add_homolog, which filters by E-value and
 * drops repeated tuples. The name-to-vertex maps filled on the way let the interaction reader find
 * the vertices of a protein later.
 */
#include "input/homologs.h"

#include <cmath>

#include "common/limits.h"
#include "input/input_notes.h"
#include "input/line_reader.h"

namespace pg {

void add_homolog(const Params& params, HomologTables& hom, const VertexTuple& h) {
  if (h.evalue > params.evalue_threshold) return;
  // The first listing of a tuple wins: a later line with another E-value changes nothing.
  if (hom.tuple_index.find(h, hom.homologs) >= 0) return;
  hom.homologs.push_back(h);
  // vertex_count is still the index of the tuple just appended, so it is raised only after the
  // index and the name maps have used it.
  hom.tuple_index.insert(hom.vertex_count, hom.homologs);
  for (int l = 0; l < params.species_count; ++l) hom.protein_vertices[l][h.names[l]].push_back(hom.vertex_count);
  ++hom.vertex_count;
}

void read_homologs(const Params& params, HomologTables& hom, const std::string& prefix, Notes* notes,
                   PhaseEvents* events) {
  hom.vertex_count = 0;
  hom.homologs.clear();
  hom.tuple_index.clear();
  for (auto& map : hom.protein_vertices) map.clear();
  // A single species gets its vertices from its interaction file, so the tables stay empty here.
  if (params.species_count == 1) return;

  const std::string file_name = prefix + "_blast";
  auto file = open_input(file_name, kExitFile);
  if (notes != nullptr) notes->begin_file(file->stream.name());
  VertexTuple h;
  // An E-value that is not a number or negative is no E-value.
  read_records<double>(std::move(file), "homologs", events, [](double evalue) { return !std::isnan(evalue) && !(evalue < 0); },
                       [&](const ParsedLine& fields, double evalue, const LineReader& line) {
                         if (notes != nullptr) {
                           note_if_percent_identity(*notes, line.line_number(), line.text(), evalue);
                           note_if_bar(*notes, line.line_number(), fields.name1);
                           note_if_bar(*notes, line.line_number(), fields.name2);
                         }
                         // Smaller values, 0 included, are raised to this floor before add_homolog
                         // compares them with the threshold.
                         if (evalue < 1e-100) evalue = 1e-100;
                         h.names[0] = fields.name1;
                         h.names[1] = fields.name2;
                         h.evalue = evalue;
                         add_homolog(params, hom, h);
                       },
                       [&](const LineReader& line, bool first) {
                         if (notes == nullptr) return;
                         if (first && note_if_header(*notes, line.line_number(), line.text())) return;
                         note_skipped(*notes, line.line_number(), "homologs", "two protein names and an E-value of 0 or more");
                       });
  if (notes != nullptr) notes->end_file();
}

}  // namespace pg
