#include "prepare/homology.h"

#include <algorithm>

#include "io/fields.h"

namespace prep {

void Hits::add(std::string_view query, std::string_view subject, double evalue) {
  const auto intern = [this](std::string_view id) {
    auto [at, added] = id_index.try_emplace(std::string(id), static_cast<int>(ids.size()));
    if (added) ids.emplace_back(id);
    return at->second;
  };
  const int q = intern(query);
  const int s = intern(subject);
  const auto key = static_cast<std::uint64_t>(q) << 32 | static_cast<std::uint32_t>(s);
  const auto [at, added] = hit_index.try_emplace(key, hits.size());
  if (added) {
    hits.push_back(Hit{q, s, evalue});
    return;
  }
  double& best = hits[at->second].evalue;
  best = std::min(best, evalue);
}

std::string_view fasta_accession(std::string_view id) {
  const std::size_t first = id.find('|');
  if (first == std::string_view::npos) return id;
  const std::size_t second = id.find('|', first + 1);
  const std::string_view accession =
      id.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  return accession.empty() ? id : accession;
}

namespace {

const char* const kBlastLayouts =
    "12 fields (BLAST -outfmt 6: qseqid sseqid pident length mismatch gapopen qstart qend sstart send evalue "
    "bitscore) or 3 fields (qseqid sseqid evalue)";

}  // namespace

Status read_blast(io::LineSource& lines, const HomologyOptions& options, Hits& hits, HomologyFileRead& out) {
  out.name = lines.name();
  std::vector<std::string_view> words;
  std::string_view line;
  long columns_line = 0;
  while (lines.next(line)) {
    ++out.lines;
    if (io::is_blank(line)) {
      out.skipped.add("blank lines");
      continue;
    }
    if (line.front() == '#') {
      out.skipped.add("comment lines");
      continue;
    }
    io::split_words(line, words);
    if (words.size() != 12 && words.size() != 3) {
      return Error{lines.name(), lines.line_number(),
                   std::string("expected ") + kBlastLayouts + ", found " + std::to_string(words.size())};
    }
    if (out.columns == 0) {
      out.columns = static_cast<int>(words.size());
      columns_line = lines.line_number();
    } else if (static_cast<int>(words.size()) != out.columns) {
      return Error{lines.name(), lines.line_number(),
                   "expected " + std::to_string(out.columns) + " fields like line " + std::to_string(columns_line) +
                       ", found " + std::to_string(words.size())};
    }
    const std::size_t evalue_field = words.size() == 12 ? 10 : 2;
    const std::optional<double> evalue = io::to_number(words[evalue_field]);
    if (!evalue || *evalue < 0.0) {
      return Error{lines.name(), lines.line_number(),
                   "expected an E-value (a number, 0 or more) in field " + std::to_string(evalue_field + 1) +
                       ", found " + io::quoted(words[evalue_field])};
    }
    std::string_view ids[2] = {words[0], words[1]};
    for (std::string_view& id : ids) {
      if (options.fasta_ids) id = fasta_accession(id);
      std::string problem = name_problem(id);
      if (!problem.empty()) {
        if (id.find('|') != std::string_view::npos && !options.fasta_ids) {
          problem += "; --fasta-ids reduces ids like sp|P12345|NAME to the accession";
        }
        return Error{lines.name(), lines.line_number(), "the id " + io::quoted(id) + " cannot be used: " + problem};
      }
    }
    hits.add(ids[0], ids[1], *evalue);
    ++out.hits;
  }
  if (lines.error()) return lines.error();
  return std::nullopt;
}

Pairing pair_hits(const Hits& hits, const Network& net0, const Network& net1, const io::IdMap* const maps[2]) {
  Pairing out;
  const Network* nets[2] = {&net0, &net1};
  // per id and species, the proteins it names
  std::vector<std::vector<int>> proteins[2];
  for (int l = 0; l < 2; ++l) proteins[l].resize(hits.ids.size());
  for (std::size_t x = 0; x < hits.ids.size(); ++x) {
    const std::string& id = hits.ids[x];
    bool named = false;
    for (int l = 0; l < 2; ++l) {
      std::vector<int>& list = proteins[l][x];
      if (maps[l] == nullptr) {
        const int p = nets[l]->find(id);
        if (p >= 0) list.push_back(p);
      } else {
        const auto found = maps[l]->names.find(id);
        if (found != maps[l]->names.end()) {
          for (const std::string& name : found->second) {
            const int p = nets[l]->find(name);
            if (p >= 0) list.push_back(p);
          }
        }
      }
      named = named || !list.empty();
    }
    ++out.ids;
    if (!proteins[0][x].empty()) ++out.ids_species0;
    if (!proteins[1][x].empty()) ++out.ids_species1;
    if (!named) {
      ++out.ids_neither;
      for (int l = 0; l < 2; ++l) {
        if (maps[l] != nullptr && maps[l]->names.find(id) == maps[l]->names.end()) ++out.not_in_map[l];
      }
    }
  }
  std::unordered_map<std::uint64_t, std::size_t> pair_index;
  const auto add = [&](int a, int b, double evalue) {
    const auto key = static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b);
    const auto [at, added] = pair_index.try_emplace(key, out.pairs.size());
    if (added) {
      out.pairs.push_back(Pairing::Pair{a, b, evalue});
    } else {
      double& best = out.pairs[at->second].evalue;
      best = std::min(best, evalue);
    }
  };
  for (const Hits::Hit& hit : hits.hits) {
    const auto q = static_cast<std::size_t>(hit.query);
    const auto s = static_cast<std::size_t>(hit.subject);
    bool paired = false;
    for (int a : proteins[0][q]) {
      for (int b : proteins[1][s]) {
        add(a, b, hit.evalue);
        paired = true;
      }
    }
    for (int a : proteins[0][s]) {
      for (int b : proteins[1][q]) {
        add(a, b, hit.evalue);
        paired = true;
      }
    }
    if (!paired) ++out.hits_left_out;
  }
  return out;
}

}  // namespace prep
