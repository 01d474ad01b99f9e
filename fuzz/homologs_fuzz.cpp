// Fuzzes the homology reader with two species.
#include "common/fatal.h"
#include "common/notes.h"
#include "fuzz_support.h"
#include "input/homologs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pgfuzz::silence_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pgfuzz::write_file("f_blast", std::string_view(reinterpret_cast<const char*>(data), size));
  pg::Params params;
  params.species_count = 2;
  params.evalue_threshold = 1e-5;
  pg::HomologTables hom;
  pg::Notes notes(stdout);
  try {
    pg::read_homologs(params, hom, pgfuzz::scratch() + "/f", &notes);
  } catch (const pg::RunStopped&) {
  }
  // Every kept pair passed the threshold.
  for (int v = 0; v < hom.vertex_count; ++v) {
    const double e = hom.homologs[v].evalue;
    if (!(e <= params.evalue_threshold)) std::abort();
  }
  return 0;
}
