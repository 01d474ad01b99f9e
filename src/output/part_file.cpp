/*
 * Writes a part file as tab-separated lines that each start with a keyword: header, passes with
 * their roots, then an end line. The stage decides the layout, as null roots carry one line of
 * best values and real roots carry their complexes.
 */
#include "output/part_file.h"

#include <cstdio>

#include "common/fatal.h"
#include "output/output_file.h"

namespace pg {

void write_part_file(const std::string& name, const PartHeader& header, const std::vector<SharedPass>& passes) {
  const bool null = header.stage == PartStage::kNull;
  // The null stage needs exactly two passes, any other stage one.
  PG_CHECK(passes.size() == (null ? 2u : 1u), "the passes of the stage");
  OutputFile file(name);
  std::FILE* out = file.get();
  std::fprintf(out, "%s\t%d\n", kPartMagic, header.version);
  std::fprintf(out, "program\t%s\n", header.program.c_str());
  std::fprintf(out, "inputs\t%s\n", header.inputs.c_str());
  std::fprintf(out, "mode\t%s\n", header.debug ? "debug" : "full");
  std::fprintf(out, "stage\t%s\n", stage_name(header.stage));
  std::fprintf(out, "part\t%d/%d\n", header.part, header.parts);
  std::fprintf(out, "vertices\t%d\n", header.vertex_count);
  if (header.has_thresholds) {
    std::fprintf(out, "thresholds");
    // Seventeen significant digits let a double be read back exactly.
    for (double t : header.thresholds) std::fprintf(out, "\t%.17g", t);
    std::fprintf(out, "\n");
  }
  for (std::size_t p = 0; p < passes.size(); ++p) {
    if (null) {
      std::fprintf(out, "pass\t%d\n", static_cast<int>(p) + 1);
    } else {
      std::fprintf(out, "pass\treal\n");
    }
    for (const RootFinding& finding : passes[p].found) {
      const GrowthResult& grown = finding.grown;
      if (null) {
        std::fprintf(out, "root\t%d", finding.root);
        // One column per size from kMinComplex to kMaxComplex, so the column position alone gives
        // the size.
        for (int size = kMinComplex; size <= kMaxComplex; ++size) std::fprintf(out, "\t%.17g", grown.best[size]);
        std::fprintf(out, "\n");
        continue;
      }
      // The count tells how many complex lines follow; a root with 0 has none.
      std::fprintf(out, "root\t%d\t%d\n", finding.root, grown.count);
      for (int k = 0; k < grown.count; ++k) {
        const GrownComplex& complex = grown.complexes[k];
        std::fprintf(out, "complex\t%.17g", complex.weight);
        for (int m = 0; m < member_count(complex.record); ++m) std::fprintf(out, "\t%d", complex.record[m]);
        std::fprintf(out, "\n");
      }
    }
    // A negative stopped_at writes no line; 0 is written.
    if (passes[p].stopped_at >= 0) std::fprintf(out, "stopped\t%d\n", passes[p].stopped_at);
  }
  // Written last, so a file cut short lacks it.
  std::fprintf(out, "end\n");
  file.close();
}

}  // namespace pg
