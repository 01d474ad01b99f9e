#include "enrich/answer.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace pg::enrich {

std::vector<int> answer_sets(const SetView& view) {
  std::vector<int> sets;
  std::unordered_set<int> families;
  for (std::size_t s = 0; s < view.sets.size(); ++s) {
    const int family = view.sets[s].family;
    const bool founder = view.kind == ViewKind::kSelected || family == 0 || families.insert(family).second;
    if (founder) sets.push_back(static_cast<int>(s));
  }
  return sets;
}

Answer compute_answer(const SetView& view, const ViewEnrichment& result,
                      const std::vector<const SpeciesAnnotation*>& species) {
  Answer answer;
  std::vector<int> row_of(view.sets.size(), -1);
  for (int set : answer_sets(view)) {
    row_of[set] = static_cast<int>(answer.rows.size());
    answer.rows.push_back(AnswerRow{set, {}, {}, false});
  }
  const double limit = result.log_p_limit;
  // The tests come by set, best first within a set (smallest p, then species,
  // namespace and GO id): the first that passes is the best of its group.
  for (const Test& test : result.tests) {
    const int row = row_of[test.set];
    if (row < 0 || test.log_p > limit) continue;
    const auto space = static_cast<Namespace>(test.space);
    if (space == Namespace::kMolecularFunction) continue;
    AnswerRow& out = answer.rows[row];
    AnswerTerm& term = space == Namespace::kCellularComponent ? out.component[test.species] : out.process[test.species];
    if (term.term < 0) term = AnswerTerm{test.term, test.log_p, result.discovery.log_q(test.log_p)};
  }
  // A shared component term need not be among the tests kept per set: the
  // two species' passing terms are worked out again in full.
  if (species.size() == 2 && species[0] != nullptr && species[1] != nullptr) {
    for (AnswerRow& row : answer.rows) {
      const ProteinSet& set = view.sets[row.set];
      const std::size_t cc = static_cast<std::size_t>(Namespace::kCellularComponent);
      const std::vector<int> first = passing_terms(species[0]->spaces[cc], set.proteins[0], limit);
      const std::vector<int> second = passing_terms(species[1]->spaces[cc], set.proteins[1], limit);
      std::vector<int> shared;
      std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(shared));
      row.same_component = !shared.empty();
    }
  }
  return answer;
}

}  // namespace pg::enrich
