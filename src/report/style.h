// The colours and line styles of the report, one set for the whole page: the
// drawings, their legend and the plot use these.
#pragma once

#include <string>
#include <utility>

namespace report {

// Okabe-Ito colours, told apart with the common colour-vision deficiencies.
constexpr const char* kSpeciesColour[2] = {"#D55E00", "#0072B2"};
constexpr const char* kConservedColour = "#2b2b2b";
constexpr const char* kOtherColour = "#9a9a9a";

// How an edge of a drawing is drawn: the species whose network lists the
// interaction (both, 0 or 1) and, when only one does, what the other species
// has for the pair.
enum class EdgeKind {
  kConserved,         // an interaction in both species
  kOnly0,             // interaction in species 0; nothing in species 1
  kOnly1,
  kNeighbour0,        // interaction in species 0; a shared neighbour in species 1
  kNeighbour1,
  kSameProtein0,      // interaction in species 0; the same protein in species 1
  kSameProtein1,
  kSingleSpecies,     // one-species run: an interaction
  kOther,             // no interaction in either species (not written by pairgrove)
};

constexpr int kEdgeKinds = 9;

struct EdgeStyle {
  const char* id;           // class suffix: "rel_<id>" in the drawings, "kind_<id>" in the counts
  const char* colour;
  const char* line_style;   // "solid", "dashed", "dotted" (CSS border style of the counts' samples)
  const char* dasharray;    // its SVG stroke-dasharray ("" for solid)
  double width;             // pen width
  const char* legend;       // text of the legend; {0} and {1} stand for the species' names
};

inline const EdgeStyle& edge_style(EdgeKind kind) {
  static const EdgeStyle kStyles[kEdgeKinds] = {
      {"conserved", kConservedColour, "solid", "", 2.6, "interaction in both species"},
      {"only0", kSpeciesColour[0], "solid", "", 1.4, "interaction in {0} only"},
      {"only1", kSpeciesColour[1], "solid", "", 1.4, "interaction in {1} only"},
      {"neighbour0", kSpeciesColour[0], "dashed", "5,2", 1.4,
       "interaction in {0}, shared neighbour in {1}"},
      {"neighbour1", kSpeciesColour[1], "dashed", "5,2", 1.4,
       "interaction in {1}, shared neighbour in {0}"},
      {"same0", kSpeciesColour[0], "dotted", "1,5", 2.0, "interaction in {0}, same protein in {1}"},
      {"same1", kSpeciesColour[1], "dotted", "1,5", 2.0, "interaction in {1}, same protein in {0}"},
      {"single", kSpeciesColour[0], "solid", "", 1.4, "interaction"},
      {"other", kOtherColour, "dashed", "5,2", 1.0, "no direct interaction"},
  };
  return kStyles[static_cast<int>(kind)];
}

// The legend of an edge kind with the species' names in place of {0} and {1}.
inline std::string legend_text(const EdgeStyle& style, const std::string& name0, const std::string& name1) {
  std::string text = style.legend;
  for (const auto& [token, name] : {std::pair{std::string("{0}"), &name0}, std::pair{std::string("{1}"), &name1}}) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + name->size())) {
      text.replace(at, token.size(), *name);
    }
  }
  return text;
}

}  // namespace report
