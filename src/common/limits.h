// Fixed limits of the tool and the constants shared by several subsystems.
#pragma once

#include <cstdint>

namespace pg {

constexpr int kSpeciesSlots = 3;         // per-species tables have room for three species
constexpr int kMaxSpecies = 2;           // a run compares one or two species
constexpr int kMaxProteinsPerSpecies = 30000;  // proteins per species
constexpr int kMaxVertexCount = 200000;  // alignment-graph vertices
constexpr int kMinComplex = 4;           // smallest complex that is ever recorded
constexpr int kMaxComplex = 15;          // largest complex
constexpr int kRecordSlots = 16;         // members 0..14, count in slot 15
constexpr int kCountSlot = 15;
constexpr int kMaxSolutions = 1000000;   // solution records per pass
constexpr int kMaxComplexesPerVertex = 10000;  // complexes listed per vertex
constexpr int kDebugSolutionLimit = 200;       // debug mode stops past this many records
constexpr int kNeighbourListGrowth = 100;      // alignment adjacency list growth step
constexpr int kSampleRows = 15;          // rows of the sample table (sizes 1..15)
constexpr std::uint32_t kRandomSeed = 0xe3d92ab5u;
constexpr const char* kVersion = "v1.15";
constexpr double kDefaultFamilyJaccard = 0.3;  // of the result tables' families
constexpr double kDefaultCoreDensity = 0.8;    // the selected view: density a core is trimmed to
constexpr double kDefaultSelectJaccard = 0.15;  // the selected view: overlap a kept core stays below

// Exit statuses of fatal stops.
constexpr int kExitInput = 255;
constexpr int kExitFile = 253;
constexpr int kExitStop = 246;

}  // namespace pg
