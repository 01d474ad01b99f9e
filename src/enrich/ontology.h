// The Gene Ontology as an enrichment needs it: every term with its name, its
// namespace and its parents over is_a and part_of, read from an OBO file
// (format 1.2 or 1.4, as go-basic.obo is released).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/file_error.h"
#include "io/line_source.h"

namespace pg::enrich {

// The three GO namespaces, in the order results are shown: cellular
// component first, the namespace that judges a complex best.
enum class Namespace { kCellularComponent = 0, kBiologicalProcess = 1, kMolecularFunction = 2 };
inline constexpr int kNamespaces = 3;
inline constexpr std::array<std::string_view, kNamespaces> kNamespaceNames = {
    "cellular_component", "biological_process", "molecular_function"};

struct Term {
  std::string id;    // GO:0005634
  std::string name;  // nucleus
  Namespace space = Namespace::kCellularComponent;
  bool obsolete = false;
  std::vector<int> parents;  // over is_a and part_of, terms of the ontology, each once
};

// What looking a GO id up found.
enum class TermStatus { kKnown, kAltId, kObsolete, kUnknown };

struct TermLookup {
  TermStatus status = TermStatus::kUnknown;
  int term = -1;  // the term (the primary one for an alt_id); -1 unless known or an alt_id
};

struct Ontology {
  std::string name;  // the file, for messages
  std::vector<Term> terms;
  std::unordered_map<std::string, int> by_id;      // every term's id, obsolete ones too
  std::unordered_map<std::string, int> by_alt_id;  // alt_id -> its term
  long obsolete_terms = 0;
  long dangling_parents = 0;  // is_a or part_of lines naming no term of the file (left out)

  TermLookup find(std::string_view id) const;
};

// The terms a term propagates to: itself and all its ancestors over is_a and
// part_of (obsolete ones left out), sorted by term number; each term's list is
// worked out once. A cycle in the file ends where it closes.
class Ancestry {
 public:
  explicit Ancestry(const Ontology& ontology);
  const std::vector<int>& of(int term);

 private:
  const Ontology& ontology_;
  std::unordered_map<int, std::vector<int>> known_;
  std::vector<unsigned> seen_;  // the search that last reached each term
  unsigned search_ = 0;
  std::vector<int> queue_;
};

// Reads an OBO file's [Term] stanzas (other stanzas are skipped). A stanza
// without id, a term defined twice, a term without a GO namespace, a tag line
// without ':' or an is_a, part_of or alt_id line without its id is an error
// naming the file and line.
FileStatus read_ontology(io::LineSource& lines, Ontology& out);

// Opens and reads an OBO file, plain or gzip-compressed.
FileStatus read_ontology_file(const std::string& path, Ontology& out);

}  // namespace pg::enrich
