// A search in parts: the command line's choice and the header of a part file.
//
// A part file holds what one part of the roots found in the search passes of
// one stage (the randomised passes, or the real pass). It is text, one record
// a line, its fields separated by tabs; doubles are written with 17
// significant digits, which read back to the same double:
//
//   pairgrove-part  1                  the format and its version (kPartFormatVersion)
//   program         v1.15              the program that wrote it (kVersion)
//   inputs          <digest>           of the input files (their bytes and sizes)
//   mode            full | debug       a full run or -d
//   stage           null | real        the randomised passes, or the real pass
//   part            K/N
//   vertices        <count>            vertices of the alignment graph
//   thresholds      <16 numbers>       the real stage of a full run: the thresholds it searched with
//   pass            1 | 2 | real       then the roots of the pass that found something:
//   root            <v> <12 numbers>   randomised pass: the best score of sizes 4 to 15
//   root            <v> <complexes>    real pass: the number of complex lines that follow
//   complex         <weight> <members...>
//   stopped         <v>                -d: the part's growth stopped after root v
//   end                                the last line: the file is whole
#pragma once

#include <array>
#include <string>

#include "common/limits.h"

namespace pg {

inline constexpr int kPartFormatVersion = 1;
inline constexpr const char* kPartMagic = "pairgrove-part";

enum class SplitMode {
  kWhole,    // the run grows every root itself
  kPart,     // --part K/N: grows a share of the roots of a stage and writes what it found
  kCombine,  // --combine N: the run's outputs from the part files
};

enum class PartStage { kNull, kReal };

inline const char* stage_name(PartStage stage) { return stage == PartStage::kNull ? "null" : "real"; }

struct SplitFlags {
  SplitMode mode = SplitMode::kWhole;
  int part = 0;        // kPart: K
  int parts = 0;       // N
  std::string dir;     // --parts-dir
  PartStage stage = PartStage::kReal;  // kPart
};

// The most parts of a search (as many as the alignment graph may have vertices).
inline constexpr int kMaxParts = kMaxVertexCount;

struct PartHeader {
  int version = kPartFormatVersion;
  std::string program;  // kVersion of the writer
  std::string inputs;   // the digest of the input files
  bool debug = false;
  PartStage stage = PartStage::kReal;
  int part = 1;
  int parts = 1;
  int vertex_count = 0;
  bool has_thresholds = false;  // the real stage of a full run
  std::array<double, kMaxComplex + 1> thresholds{};
};

// The file of part K of N of a stage in the folder dir: dir/null-K-of-N.part
// or dir/real-K-of-N.part.
inline std::string part_file_name(const std::string& dir, PartStage stage, int part, int parts) {
  return dir + "/" + stage_name(stage) + "-" + std::to_string(part) + "-of-" + std::to_string(parts) + ".part";
}

}  // namespace pg
