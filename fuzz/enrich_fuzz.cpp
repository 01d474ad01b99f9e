// Fuzzes pairgrove-enrich's readers: after a first byte of choices, the input
// holds a Gene Ontology in OBO format, a network, an annotation file (GAF or
// a plain table, told by its content) and an id map (used when not empty),
// separated by lines "%%". The first byte's low two bits choose the GAF
// column naming the proteins; its third bit leaves out the evidence code
// IEA. What the readers accept points only at terms and proteins that exist,
// its counts add up, and the propagation reaches each term's ancestors.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "enrich/annotations.h"
#include "enrich/enrichment.h"
#include "enrich/network.h"
#include "enrich/ontology.h"
#include "fuzz_support.h"
#include "io/id_map.h"
#include "io/line_source.h"

namespace {

using namespace pg::enrich;

void check_ontology(const Ontology& ontology) {
  const auto terms = static_cast<int>(ontology.terms.size());
  if (ontology.by_id.size() != ontology.terms.size()) std::abort();
  long obsolete = 0;
  for (int t = 0; t < terms; ++t) {
    const Term& term = ontology.terms[t];
    if (term.obsolete) ++obsolete;
    if (ontology.by_id.at(term.id) != t) std::abort();
    for (int parent : term.parents) {
      if (parent < 0 || parent >= terms) std::abort();
    }
  }
  if (obsolete != ontology.obsolete_terms) std::abort();
  for (const auto& [alt, term] : ontology.by_alt_id) {
    if (term < 0 || term >= terms || ontology.by_id.count(alt) != 0) std::abort();
  }
  Ancestry ancestry(ontology);
  for (int t = 0; t < terms; ++t) {
    const std::vector<int>& up = ancestry.of(t);
    if (!std::binary_search(up.begin(), up.end(), t) || !std::is_sorted(up.begin(), up.end())) std::abort();
    for (int parent : ontology.terms[t].parents) {
      const bool obsolete_parent = ontology.terms[parent].obsolete;
      if (!obsolete_parent && !std::binary_search(up.begin(), up.end(), parent)) std::abort();
    }
  }
}

void check_annotations(const Ontology& ontology, const NetworkProteins& network, const SpeciesAnnotations& read) {
  if (read.terms.size() != static_cast<std::size_t>(network.size())) std::abort();
  int annotated = 0;
  for (const std::vector<int>& terms : read.terms) {
    if (!std::is_sorted(terms.begin(), terms.end())) std::abort();
    if (std::adjacent_find(terms.begin(), terms.end()) != terms.end()) std::abort();
    for (int term : terms) {
      if (term < 0 || term >= static_cast<int>(ontology.terms.size())) std::abort();
      if (ontology.terms[term].obsolete) std::abort();
    }
    if (!terms.empty()) ++annotated;
  }
  const AnnotationCounts& c = read.counts;
  if (annotated != c.proteins) std::abort();
  if (c.kept + c.negated + c.evidence_excluded + c.unknown_terms + c.obsolete_terms + c.unmapped + c.not_in_network !=
      c.lines) {
    std::abort();
  }
  if (c.alt_ids > c.kept || c.ids_not_in_network > c.not_in_network) std::abort();

  const SpeciesAnnotation propagated = propagate(ontology, read);
  for (const NamespaceAnnotation& space : propagated.spaces) {
    if (space.annotated > network.size()) std::abort();
    for (int proteins : space.term_proteins) {
      if (proteins < 0 || proteins > space.annotated) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto files = pgfuzz::parts(data + 1, size - 1, 4);
  Ontology ontology;
  pg::io::MemoryLines obo("go.obo", files[0]);
  if (read_ontology(obo, ontology)) return 0;
  check_ontology(ontology);

  NetworkProteins network;
  pg::io::MemoryLines network_lines("net", files[1]);
  if (read_network_proteins(network_lines, network)) std::abort();  // only a read error fails, and memory has none
  for (int p = 0; p < network.size(); ++p) {
    if (network.find(network.names[p]) != p) std::abort();
  }

  AnnotationOptions options;
  options.gaf_id = static_cast<GafId>(data[0] % 3);
  if ((data[0] & 4) != 0) options.excluded_evidence = {"IEA"};
  pg::io::IdMap map;
  if (!files[3].empty()) {
    pg::io::MemoryLines map_lines("map", files[3]);
    if (pg::io::read_id_map(map_lines, map)) return 0;
    options.id_map = &map;
  }
  SpeciesAnnotations annotations;
  pg::io::MemoryLines annotation_lines("ann", files[2]);
  if (read_annotations(annotation_lines, ontology, network, options, annotations)) return 0;
  check_annotations(ontology, network, annotations);
  return 0;
}
