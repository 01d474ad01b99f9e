/*
 * Reads an OBO file into numbered terms and answers which term an id means and which terms it
 * propagates to. Reading takes two passes: stanzas are collected line by line, with references to
 * other terms kept as text, and once the last stanza is closed the references are turned into term
 * numbers, since a term may name a parent defined further down. Lookups then try primary ids
 * before alternative ones. Ancestor lists are computed on demand by a breadth-first walk over the
 * parent numbers and cached, so the ontology must be complete before the walk starts.
 */
#include "enrich/ontology.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "io/fields.h"

namespace pg::enrich {

namespace {

// The value of a tag line without its trailing comment ("! ...") and trailing
// modifiers ("{...}"), with OBO's backslash escapes undone.
std::string clean_value(std::string_view value) {
  // Escapes are undone in the same pass that looks for the comment, so an escaped "\!" stays in
  // the text while a bare '!' ends it. An escaped n or t becomes a space, which keeps line breaks
  // and tabs out of names that are later written to tab-separated tables.
  std::string out;
  bool escaped = false;
  for (char c : value) {
    if (escaped) {
      out += c == 'n' ? ' ' : c == 't' ? ' ' : c;
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '!') {
      break;
    } else {
      out += c;
    }
  }
  std::string_view text = io::trimmed(out);
  // Only a brace group at the very end is cut, from the last " {" on: "nucleus {x=1}" becomes
  // "nucleus", while "a {b} c" is left whole.
  if (!text.empty() && text.back() == '}') {
    const auto open = text.rfind(" {");
    if (open != std::string_view::npos) text = io::trimmed(text.substr(0, open));
  }
  return std::string(text);
}

// The first word of a value (an id), or empty.
std::string_view first_word(std::string_view value) {
  std::vector<std::string_view> words;
  io::split_words(value, words);
  return words.empty() ? std::string_view() : words.front();
}

// The position of the name in kNamespaceNames is the enum value, so the two must keep the same
// order. The comparison is exact; other text, the empty one included, gives no namespace.
std::optional<Namespace> namespace_of(std::string_view text) {
  for (int k = 0; k < kNamespaces; ++k) {
    if (text == kNamespaceNames[k]) return static_cast<Namespace>(k);
  }
  return std::nullopt;
}

// A reference to another term, kept until every term is known.
struct Reference {
  std::string id;
  long line = 0;
};

// One [Term] stanza as read.
struct Stanza {
  long line = 0;  // of its header
  std::string id;
  long id_line = 0;
  std::string name;
  std::string space;
  long space_line = 0;
  bool obsolete = false;
  std::vector<Reference> parents;
  std::vector<Reference> alt_ids;
};

// State machine over the lines: a stanza header closes the stanza before it and opens the next,
// and the end of the file closes the last. id_lines_ and parents_ run parallel to out_.terms, one
// entry per term, and link() relies on that. An object serves one read.
class OboReader {
 public:
  OboReader(io::LineSource& lines, Ontology& out) : lines_(lines), out_(out) {}

  FileStatus read() {
    out_.name = lines_.name();
    std::string_view raw;
    while (lines_.next(raw)) {
      const std::string_view line = io::trimmed(raw);
      if (line.empty() || line.front() == '!') continue;
      if (line.front() == '[') {
        if (FileStatus bad = finish_stanza()) return bad;
        if (line.back() != ']') return error("expected a stanza header such as [Term], found " + io::quoted(line));
        // Tags of other stanzas, such as [Typedef], are checked for their form but otherwise
        // skipped. The header state ends at the first stanza of whatever kind and does not return.
        in_term_ = line == "[Term]";
        in_header_ = false;
        if (in_term_) {
          // A fresh stanza is needed because the id, parents and alt_ids of the previous one would
          // otherwise carry over, and a leftover id would be reported as a second id line.
          stanza_ = Stanza();
          stanza_.line = lines_.line_number();
        }
        continue;
      }
      // A tag is one word: "is_a GO:0000001" lacks its colon.
      const auto colon = line.find(':');
      // Only the first colon separates, so "id: GO:0000001" gives the tag "id" and the value
      // "GO:0000001".
      if (colon == std::string_view::npos || colon == 0 ||
          line.substr(0, colon).find_first_of(" \t") != std::string_view::npos) {
        return error("expected a 'tag: value' line, found " + io::quoted(line));
      }
      const std::string_view tag = io::trimmed(line.substr(0, colon));
      const std::string_view value = io::trimmed(line.substr(colon + 1));
      if (in_header_) {
        if (tag == "default-namespace") default_space_ = clean_value(value);
        continue;
      }
      if (!in_term_) continue;
      if (FileStatus bad = term_tag(tag, value)) return bad;
    }
    if (lines_.error()) return lines_.error();
    if (FileStatus bad = finish_stanza()) return bad;
    return link();
  }

 private:
  FileError error(const std::string& message, long line = 0) const {
    return FileError{lines_.name(), line > 0 ? line : lines_.line_number(), message};
  }

  FileStatus id_value(std::string_view tag, std::string_view value, std::string& id) const {
    id = std::string(first_word(value));
    // A value that starts with '!' is only a comment, so "is_a: ! nucleus" counts as having no id.
    if (id.empty() || id.front() == '!') return error("expected a term id after '" + std::string(tag) + ":', found none");
    return std::nullopt;
  }

  FileStatus term_tag(std::string_view tag, std::string_view value) {
    const long line = lines_.line_number();
    if (tag == "id") {
      if (!stanza_.id.empty()) return error("expected one id line per stanza, found a second one: " + io::quoted(value));
      if (FileStatus bad = id_value(tag, value, stanza_.id)) return bad;
      stanza_.id_line = line;
    } else if (tag == "name") {
      stanza_.name = clean_value(value);
    } else if (tag == "namespace") {
      stanza_.space = clean_value(value);
      stanza_.space_line = line;
    } else if (tag == "is_obsolete") {
      stanza_.obsolete = clean_value(value) == "true";
    } else if (tag == "is_a") {
      Reference parent{{}, line};
      if (FileStatus bad = id_value(tag, value, parent.id)) return bad;
      stanza_.parents.push_back(std::move(parent));
    } else if (tag == "alt_id") {
      Reference alt{{}, line};
      if (FileStatus bad = id_value(tag, value, alt.id)) return bad;
      stanza_.alt_ids.push_back(std::move(alt));
    } else if (tag == "relationship") {
      const std::string relation = clean_value(value);
      std::vector<std::string_view> words;
      io::split_words(relation, words);
      if (words.size() < 2) {
        return error("expected a relation and a term id after 'relationship:', found " + io::quoted(value));
      }
      // Other relations, such as regulates, are read for their form and dropped: only is_a and
      // part_of make a parent through which annotations propagate.
      if (words[0] == "part_of") stanza_.parents.push_back(Reference{std::string(words[1]), line});
    }
    return std::nullopt;
  }

  FileStatus finish_stanza() {
    if (!in_term_) return std::nullopt;
    // Clearing the flag first makes a further call do nothing, so the call at the end of the file
    // cannot add a term twice.
    in_term_ = false;
    if (stanza_.id.empty()) return error("expected an id line in the [Term] stanza that starts here, found none", stanza_.line);
    const std::string space_text = stanza_.space.empty() ? default_space_ : stanza_.space;
    const std::optional<Namespace> space = namespace_of(space_text);
    // An obsolete term may lack a valid namespace; a live one may not. The error points to the
    // namespace line if there was one, else to the stanza's header.
    if (!space && !stanza_.obsolete) {
      return error("expected the namespace of " + stanza_.id +
                       " (cellular_component, biological_process or molecular_function), found " +
                       (space_text.empty() ? std::string("none") : io::quoted(space_text)),
                   stanza_.space_line > 0 ? stanza_.space_line : stanza_.line);
    }
    const int number = static_cast<int>(out_.terms.size());
    // The term's number is the index it is about to get in out_.terms. A duplicate returns before
    // the vectors grow, so they stay the same length.
    const auto [place, added] = out_.by_id.emplace(stanza_.id, number);
    if (!added) {
      return error("expected each term once, found " + stanza_.id + " again (first on line " +
                       std::to_string(id_lines_[place->second]) + ")",
                   stanza_.id_line);
    }
    Term term;
    term.id = stanza_.id;
    term.name = stanza_.name;
    // The fallback applies only to obsolete terms, for which find() returns no number.
    term.space = space.value_or(Namespace::kCellularComponent);
    term.obsolete = stanza_.obsolete;
    if (term.obsolete) ++out_.obsolete_terms;
    out_.terms.push_back(std::move(term));
    id_lines_.push_back(stanza_.id_line);
    parents_.push_back(std::move(stanza_.parents));
    for (Reference& alt : stanza_.alt_ids) alt_ids_.emplace_back(std::move(alt), number);
    return std::nullopt;
  }

  // Turns the parents' ids into term numbers and records the alt_ids.
  FileStatus link() {
    // Alternative ids are settled first because find(), used for the parents below, resolves
    // through them. The check against by_id has to wait for the whole file, since the term owning
    // that id may be defined after the alt_id line.
    for (auto& [alt, number] : alt_ids_) {
      if (const auto own = out_.by_id.find(alt.id); own != out_.by_id.end()) {
        return error("expected an alt_id that is no term of its own, found " + alt.id + " (a term on line " +
                         std::to_string(id_lines_[own->second]) + ")",
                     alt.line);
      }
      const auto [place, added] = out_.by_alt_id.emplace(alt.id, number);
      // The same alt_id repeated within one term is harmless; only two different terms claiming it
      // is an error.
      if (!added && place->second != number) {
        return error("expected an alt_id of one term, found " + alt.id + " for " +
                         out_.terms[place->second].id + " and " +
                         out_.terms[number].id,
                     alt.line);
      }
    }
    for (std::size_t t = 0; t < out_.terms.size(); ++t) {
      std::vector<int>& parents = out_.terms[t].parents;
      for (const Reference& reference : parents_[t]) {
        const TermLookup found = out_.find(reference.id);
        // A parent that is unknown or obsolete is counted and left out rather than treated as an
        // error, so the parents kept are numbers of live terms.
        if (found.status != TermStatus::kKnown && found.status != TermStatus::kAltId) {
          ++out_.dangling_parents;
          continue;
        }
        // Duplicates are compared after lookup, as numbers: a term listed under both is_a and
        // part_of, or once by its primary id and once by an alt_id, is one parent.
        if (std::find(parents.begin(), parents.end(), found.term) == parents.end()) parents.push_back(found.term);
      }
    }
    return std::nullopt;
  }

  io::LineSource& lines_;
  Ontology& out_;
  bool in_header_ = true;
  bool in_term_ = false;
  std::string default_space_;
  Stanza stanza_;
  std::vector<long> id_lines_;
  std::vector<std::vector<Reference>> parents_;
  std::vector<std::pair<Reference, int>> alt_ids_;
};

}  // namespace

// An obsolete term is reported without a number, also when it is reached through an alt_id, so
// callers cannot go on to use it. An id found in neither map gives the default result, kUnknown
// with -1.
TermLookup Ontology::find(std::string_view id) const {
  const std::string key(id);
  if (const auto found = by_id.find(key); found != by_id.end()) {
    const bool obsolete = terms[found->second].obsolete;
    return obsolete ? TermLookup{TermStatus::kObsolete, -1} : TermLookup{TermStatus::kKnown, found->second};
  }
  if (const auto found = by_alt_id.find(key); found != by_alt_id.end()) {
    const bool obsolete = terms[found->second].obsolete;
    return obsolete ? TermLookup{TermStatus::kObsolete, -1} : TermLookup{TermStatus::kAltId, found->second};
  }
  return TermLookup{};
}

// The ontology is held by reference and has to outlive this object. seen_ is sized here, so terms
// must not be added afterwards.
Ancestry::Ancestry(const Ontology& ontology) : ontology_(ontology), seen_(ontology.terms.size(), 0) {}

// The term must be a valid number; the -1 of a failed lookup would index outside seen_. The
// returned reference stays good across later calls, because an unordered_map does not move its
// elements when it grows.
const std::vector<int>& Ancestry::of(int term) {
  if (const auto found = known_.find(term); found != known_.end()) return found->second;
  // Each search stamps the terms it reaches with its own number, which saves clearing seen_ every
  // time. Counting starts at 1, so the initial 0 means never reached.
  ++search_;
  queue_.assign(1, term);
  seen_[term] = search_;
  // The queue is also the result, and it is walked by index because push_back may reallocate it.
  // If term 5 has parents 2 and 7, and 7 has parent 2, the queue grows to 5, 2, 7; the second way
  // to 2 is skipped by its stamp, and sorting gives 2, 5, 7. The stamps also end a cycle.
  for (std::size_t at = 0; at < queue_.size(); ++at) {
    for (int parent : ontology_.terms[queue_[at]].parents) {
      if (seen_[parent] == search_) continue;
      seen_[parent] = search_;
      if (!ontology_.terms[parent].obsolete) queue_.push_back(parent);
    }
  }
  std::vector<int> terms = queue_;
  std::sort(terms.begin(), terms.end());
  return known_.emplace(term, std::move(terms)).first->second;
}

FileStatus read_ontology(io::LineSource& lines, Ontology& out) { return OboReader(lines, out).read(); }

FileStatus read_ontology_file(const std::string& path, Ontology& out) {
  std::unique_ptr<io::LineSource> lines;
  if (FileStatus bad = io::open_lines(path, lines)) return bad;
  return io::prefer_damage_error(*lines, read_ontology(*lines, out));
}

}  // namespace pg::enrich
