// The table that answers what a run found: one row per selected core (per
// family founder when the run has no selected view), best first, with per
// species its best enriched cellular-component and biological-process terms
// and whether both species' proteins are enriched for one same
// cellular-component term (a conserved complex rather than two related ones).
#pragma once

#include <array>
#include <vector>

#include "enrich/enrichment.h"
#include "enrich/ontology.h"
#include "enrich/sets.h"

namespace pg::enrich {

// One term of a row: the test of the smallest p among the set's tests of a
// species and namespace whose p is at most the view's limit (q at most the
// summary's threshold); of equal p, the smaller GO id. `term` -1: none.
struct AnswerTerm {
  int term = -1;
  double log_p = 0.0;
  double log_q = 0.0;
};

struct AnswerRow {
  int set = 0;  // in the view
  std::array<AnswerTerm, kMaxSpecies> component;
  std::array<AnswerTerm, kMaxSpecies> process;
  // With two species: a cellular-component term whose test passes the
  // view's limit in both.
  bool same_component = false;
};

struct Answer {
  std::vector<AnswerRow> rows;
};

// The sets a view's answer has rows for, in the view's order: every core of a
// selected view; of a complexes view, the first complex of each family (its
// founder: the families are made in rank order), every complex when the table
// has no family column.
std::vector<int> answer_sets(const SetView& view);

// The answer of one view from its enrichment: `species[l]` the propagated
// annotations of species l (null without annotations: no terms).
Answer compute_answer(const SetView& view, const ViewEnrichment& result,
                      const std::vector<const SpeciesAnnotation*>& species);

}  // namespace pg::enrich
