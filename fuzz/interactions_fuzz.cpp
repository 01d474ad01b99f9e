// Fuzzes the interaction reader: the input holds both species' files,
// separated by a line "%%"; the homology file is a fixed small one.
#include <memory>

#include "common/fatal.h"
#include "common/input_data.h"
#include "common/notes.h"
#include "fuzz_support.h"
#include "input/homologs.h"
#include "input/interactions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pgfuzz::silence_stdout();
  pgfuzz::write_file("f_blast", "a1 b1 1e-10\na2 b2 1e-20\na3 b3 0\na1 b2 1e-8\np1 q1 1e-30\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto files = pgfuzz::parts(data, size, 2);
  pgfuzz::write_file("f0_int", files[0]);
  pgfuzz::write_file("f1_int", files[1]);
  pg::Params params;
  params.species_count = 2;
  params.evalue_threshold = 1e-5;
  params.true_factor[0] = params.true_factor[1] = 2.0;
  auto input = std::make_unique<pg::InputData>();
  pg::Notes notes(stdout);
  try {
    pg::read_homologs(params, input->hom, pgfuzz::scratch() + "/f", &notes);
    for (int l = 0; l < params.species_count; ++l) {
      const pg::SpeciesReading read = pg::read_species_interactions(params, *input, pgfuzz::scratch() + "/f", l, &notes);
      pg::estimate_probabilities(params, input->names.protein_counts[l], input->net, l, read.total_weight);
    }
    pg::require_vertices(pg::compact_vertices(params.species_count, input->hom));
  } catch (const pg::RunStopped&) {
    return 0;
  }
  // Every vertex has a protein in each species.
  for (int v = 0; v < input->hom.vertex_count; ++v) {
    for (int l = 0; l < 2; ++l) {
      const int p = input->hom.protein(v, l);
      if (p < 0 || p >= input->names.protein_counts[l]) std::abort();
    }
  }
  return 0;
}
