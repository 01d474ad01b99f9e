// GO annotations of one species' proteins: a GAF file (2.1 or 2.2, as the GO
// Consortium and UniProt-GOA release them) or a plain table
// "protein<TAB>GO id[<TAB>...]", plain or gzip-compressed, resolved against
// the ontology and the species' network.
#pragma once

#include <string>
#include <vector>

#include "enrich/network.h"
#include "enrich/ontology.h"
#include "io/file_error.h"
#include "io/id_map.h"
#include "io/line_source.h"

namespace pg::enrich {

// Which GAF column names the protein: column 2 (DB Object ID, e.g. a UniProt
// accession), column 3 (DB Object Symbol, a gene name) or the synonyms of
// column 11 (each one tried, e.g. a yeast ORF name among them).
enum class GafId { kObjectId, kSymbol, kSynonym };

struct AnnotationOptions {
  GafId gaf_id = GafId::kObjectId;
  const io::IdMap* id_map = nullptr;           // the file's ids -> network names, when they differ
  std::vector<std::string> excluded_evidence;  // evidence codes left out, e.g. IEA
};

enum class AnnotationFormat { kGaf, kTable };

// What became of the annotation lines.
struct AnnotationCounts {
  long lines = 0;              // annotation lines (comments and a table's header not counted)
  long kept = 0;               // lines that annotate a network protein with a current term
  long negated = 0;            // GAF lines with the NOT qualifier, left out
  long evidence_excluded = 0;  // lines whose evidence code is excluded
  long without_evidence = 0;   // table lines without an evidence code (kept; counted when codes are excluded)
  long unknown_terms = 0;      // lines whose GO id is no term of the ontology
  long obsolete_terms = 0;     // lines whose term is obsolete
  long alt_ids = 0;            // lines whose GO id is an alt_id, counted for its term
  long unmapped = 0;           // lines whose id the id map does not hold
  long not_in_network = 0;     // lines whose protein is not in the network
  long ids_not_in_network = 0; // distinct such ids
  int proteins = 0;            // network proteins with at least one kept annotation
};

struct SpeciesAnnotations {
  std::string name;  // the file
  AnnotationFormat format = AnnotationFormat::kTable;
  AnnotationCounts counts;
  // Per network protein, its terms as annotated (not propagated), sorted, each once.
  std::vector<std::vector<int>> terms;
  // For messages: the first id the id map does not hold, and the first id
  // whose protein is not in the network (empty when there is none).
  std::string unmapped_example;
  std::string not_in_network_example;
};

// Reads the annotations; the format is told from the first line (a GAF file
// starts with its "!gaf-version:" header, or has 15 to 17 tab-separated
// columns). A GAF line of another number of columns, or without an object id,
// a GO id or an evidence code, and a table line without a protein and a GO id,
// is an error naming the file and line. Proteins outside the network and
// unknown or obsolete terms are counted, not errors.
FileStatus read_annotations(io::LineSource& lines, const Ontology& ontology, const NetworkProteins& network,
                            const AnnotationOptions& options, SpeciesAnnotations& out);

FileStatus read_annotations_file(const std::string& path, const Ontology& ontology, const NetworkProteins& network,
                                 const AnnotationOptions& options, SpeciesAnnotations& out);

}  // namespace pg::enrich
