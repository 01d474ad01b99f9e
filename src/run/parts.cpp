/*
 * Checks and merges the files left by the parts of a split search, and computes the digest that
 * ties them to one set of input files. read_stage_parts takes the parts from 1 to N: a PartReader
 * turns the tab-separated lines of each into a PartRead, its header is compared with the run's
 * own, and its findings join those of the earlier parts. Only after the last part are the merged
 * findings sorted and searched for a root found twice. Refusals travel as text in an optional, so
 * an empty result means success, and a refusal can leave the output partly filled.
 */
#include "run/parts.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/fields.h"
#include "io/line_source.h"

namespace pg {

namespace {

// Adds the file's bytes to the two checksums; the size to total.
FileStatus add_file(const std::string& path, uLong& crc, uLong& adler, unsigned long long& total) {
  // The type is checked before the file is opened, since opening a pipe for reading can block
  // until a writer comes.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileError{path, 0, std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) {
    return FileError{path, 0, "not a regular file: a search in parts reads its inputs once per part"};
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return FileError{path, 0, std::strerror(errno)};
  std::vector<unsigned char> buffer(1 << 16);
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    // Both checksums continue from the values passed in, so the files form one stream and their
    // order matters to the digest.
    crc = ::crc32(crc, buffer.data(), static_cast<uInt>(got));
    adler = ::adler32(adler, buffer.data(), static_cast<uInt>(got));
    total += got;
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
  if (std::ferror(file.get())) return FileError{path, 0, std::strerror(errno)};
  return std::nullopt;
}

// One part file as read.
struct PartRead {
  PartHeader header;
  std::vector<SharedPass> passes;
};

// Parses one part file line by line: next() splits a line into fields_, and the other methods
// judge those fields. The layout is the magic with the version, the header lines, then per pass a
// pass line with its roots and an optional stop line, and last the end line.
class PartReader {
 public:
  PartReader(std::string path) : path_(std::move(path)) {}

  // Reads the header and, when reading whole, the passes; the refusal or nothing.
  std::optional<std::string> read(PartRead& part) {
    std::unique_ptr<io::LineSource> lines;
    if (const FileStatus bad = io::open_lines(path_, lines)) return bad->text();
    lines_ = lines.get();
    if (!next()) return complaint("empty: not a pairgrove part file");
    if (fields_.size() != 2 || fields_[0] != kPartMagic) return complaint("not a pairgrove part file");
    const auto version = io::to_integer(fields_[1]);
    if (!version) return complaint("not a pairgrove part file");
    part.header.version = static_cast<int>(*version);
    // Judged before the other header lines, so a file of another version is refused for its
    // version and not for the first line that differs.
    if (*version != kPartFormatVersion) {
      return path_ + ": part file format version " + std::string(fields_[1]) + "; this pairgrove reads version " +
             std::to_string(kPartFormatVersion);
    }
    if (auto bad = header(part.header)) return bad;
    const bool null = part.header.stage == PartStage::kNull;
    part.passes.resize(null ? 2 : 1);
    // Counts the passes begun: the current one is p - 1, and 0 means that none has begun.
    std::size_t p = 0;
    while (next()) {
      const std::string_view key = fields_[0];
      if (key == "end") {
        if (p != part.passes.size()) return complaint("lacks a pass");
        if (next()) return complaint("a line after the end");
        // next() also returns false on a read error, so the error must be asked for before the
        // file counts as complete.
        if (lines_->error()) return lines_->error()->text();
        return std::nullopt;
      }
      if (key == "pass") {
        // A null part has the passes 1 and 2 in that order, a real part the single pass real. A
        // second real line equals want again, and only the comparison of p with the number of
        // passes refuses it.
        const std::string want = null ? std::to_string(p + 1) : "real";
        if (fields_.size() != 2 || fields_[1] != want || p == part.passes.size()) return complaint("a pass out of order");
        ++p;
        continue;
      }
      if (p == 0) return complaint("a line before the first pass");
      SharedPass& pass = part.passes[p - 1];
      if (key == "root") {
        // A stop closes its pass: roots may come before it but not after it, and a second stop
        // line is refused below.
        if (pass.stopped_at >= 0) return complaint("a root after the stop");
        if (auto bad = root(part.header, null, pass)) return bad;
      } else if (key == "stopped") {
        const auto v = fields_.size() == 2 ? io::to_integer(fields_[1]) : std::nullopt;
        if (!v || *v < 0 || *v >= part.header.vertex_count || pass.stopped_at >= 0) return complaint("a bad stop line");
        pass.stopped_at = static_cast<int>(*v);
      } else {
        return complaint("an unknown line");
      }
    }
    // Reached when the lines run out without an end line, either through a read error or because
    // the file was cut short.
    if (lines_->error()) return lines_->error()->text();
    return path_ + ": ends before its last line: a part that did not finish, or a damaged file";
  }

 private:
  // Moves to the next line. fields_ holds views, not copies, so callers convert or copy what they
  // need before calling this again.
  bool next() {
    std::string_view line;
    if (!lines_->next(line)) return false;
    io::split_tabs(line, fields_);
    return !fields_.empty();
  }

  std::string complaint(const std::string& what) const {
    return path_ + ":" + std::to_string(lines_->line_number()) + ": " + what;
  }

  // The header's lines in their order.
  std::optional<std::string> header(PartHeader& h) {
    // Each call consumes a line even when it does not match, so the order of the calls below is
    // the order of lines in the file.
    auto expect = [&](const char* key, std::size_t fields) {
      return next() && fields_[0] == key && fields_.size() == fields;
    };
    if (!expect("program", 2)) return complaint("expected the program line");
    h.program = std::string(fields_[1]);
    if (!expect("inputs", 2)) return complaint("expected the inputs line");
    h.inputs = std::string(fields_[1]);
    if (!expect("mode", 2) || (fields_[1] != "full" && fields_[1] != "debug")) return complaint("expected the mode line");
    h.debug = fields_[1] == "debug";
    if (!expect("stage", 2) || (fields_[1] != "null" && fields_[1] != "real")) return complaint("expected the stage line");
    h.stage = fields_[1] == "null" ? PartStage::kNull : PartStage::kReal;
    if (!expect("part", 2)) return complaint("expected the part line");
    const std::string_view kn = fields_[1];
    // Without a slash both numbers stay empty and the line is refused. 2/4 gives part 2 of 4,
    // while 0/4 and 5/4 fail the range check.
    const std::size_t slash = kn.find('/');
    const auto k = slash == std::string_view::npos ? std::nullopt : io::to_integer(kn.substr(0, slash));
    const auto n = slash == std::string_view::npos ? std::nullopt : io::to_integer(kn.substr(slash + 1));
    if (!k || !n || *k < 1 || *k > *n || *n > kMaxParts) return complaint("expected the part line");
    h.part = static_cast<int>(*k);
    h.parts = static_cast<int>(*n);
    if (!expect("vertices", 2)) return complaint("expected the vertices line");
    const auto vertices = io::to_integer(fields_[1]);
    if (!vertices || *vertices < 0 || *vertices > kMaxVertexCount) return complaint("expected the vertices line");
    h.vertex_count = static_cast<int>(*vertices);
    // Only a real part of a full run has a thresholds line. Elsewhere the next line already
    // belongs to the passes, and expecting thresholds would consume it.
    h.has_thresholds = h.stage == PartStage::kReal && !h.debug;
    if (h.has_thresholds) {
      if (!expect("thresholds", h.thresholds.size() + 1)) return complaint("expected the thresholds line");
      for (std::size_t s = 0; s < h.thresholds.size(); ++s) {
        const auto t = io::to_number(fields_[s + 1]);
        if (!t) return complaint("expected the thresholds line");
        h.thresholds[s] = *t;
      }
    }
    return std::nullopt;
  }

  // Reads the current root line and, in a real part, the complex lines after it. The finding joins
  // the pass only when all of its lines were accepted.
  std::optional<std::string> root(const PartHeader& h, bool null, SharedPass& pass) {
    RootFinding finding;
    const auto v = fields_.size() >= 2 ? io::to_integer(fields_[1]) : std::nullopt;
    // Roots must rise strictly within a pass: after root 7, both 7 and 5 are refused. So a root
    // that turns up twice in the merged findings comes from two different parts.
    if (!v || *v < 0 || *v >= h.vertex_count || (!pass.found.empty() && *v <= pass.found.back().root)) {
      return complaint("a bad root line");
    }
    finding.root = static_cast<int>(*v);
    GrowthResult& grown = finding.grown;
    if (null) {
      // The key, the root and one best value per size: kMinComplex stands in field 2, the next
      // size in field 3, and so on up to kMaxComplex.
      if (fields_.size() != 2 + kMaxComplex - kMinComplex + 1) return complaint("a bad root line");
      for (int size = kMinComplex; size <= kMaxComplex; ++size) {
        const auto best = io::to_number(fields_[2 + size - kMinComplex]);
        if (!best) return complaint("a bad root line");
        grown.best[size] = *best;
      }
    } else {
      const auto count = fields_.size() == 3 ? io::to_integer(fields_[2]) : std::nullopt;
      // The upper bound keeps the index k below inside the fixed set of complexes. A root without
      // a complex has no line of its own here, so 0 is refused.
      if (!count || *count < 1 || *count > static_cast<long long>(grown.complexes.size())) return complaint("a bad root line");
      for (long long k = 0; k < *count; ++k) {
        if (!next() || fields_[0] != "complex") return complaint("expected a complex line");
        // With a lone key this subtraction wraps around to a huge number, but weight is then empty
        // and the line is refused.
        const std::size_t members = fields_.size() - 2;
        const auto weight = fields_.size() >= 2 ? io::to_number(fields_[1]) : std::nullopt;
        if (!weight || members < kMinComplex || members > kMaxComplex) return complaint("a bad complex line");
        GrownComplex& complex = grown.complexes[static_cast<std::size_t>(k)];
        complex.weight = *weight;
        for (std::size_t m = 0; m < members; ++m) {
          const auto member = io::to_integer(fields_[m + 2]);
          if (!member || *member < 0 || *member >= h.vertex_count) return complaint("a bad complex line");
          complex.record[m] = static_cast<int>(*member);
        }
        complex.record[kCountSlot] = static_cast<int>(members);
      }
      grown.count = static_cast<int>(*count);
    }
    pass.found.push_back(finding);
    return std::nullopt;
  }

  std::string path_;
  // Borrowed from the source that read() owns, so next() and complaint() work only while read() is
  // running.
  io::LineSource* lines_ = nullptr;
  std::vector<std::string_view> fields_;
};

std::string part_text(int part, int parts) { return std::to_string(part) + "/" + std::to_string(parts); }

}  // namespace

FileStatus inputs_digest(const std::string& input_prefix, int species_count, std::string& digest) {
  // With two species the order is _params, _blast, 0_int, 1_int; with one it is _params, 0_int.
  std::vector<std::string> files{input_prefix + "_params"};
  if (species_count == 2) files.push_back(input_prefix + "_blast");
  for (int l = 0; l < species_count; ++l) files.push_back(input_prefix + std::to_string(l) + "_int");
  // Called with a null buffer, these return the starting values of the checksums, which for
  // Adler-32 is 1 and not 0.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  uLong adler = ::adler32(0L, Z_NULL, 0);
  unsigned long long total = 0;
  for (const std::string& file : files) {
    if (FileStatus bad = add_file(file, crc, adler, total)) return bad;
    // The boundary between two files counts: moving bytes from one to the next changes the digest.
    const std::string size = std::to_string(total);
    // The running total goes in, not the file's own size: files of 10 and 5 bytes add the digits
    // 10 and then 15. Adler-32 covers the contents only.
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(size.data()), static_cast<uInt>(size.size()));
  }
  char text[64];
  std::snprintf(text, sizeof text, "%08lx%08lx-%llu", static_cast<unsigned long>(crc), static_cast<unsigned long>(adler),
                total);
  digest = text;
  return std::nullopt;
}

std::optional<std::string> read_stage_parts(const std::string& dir, const PartHeader& expected, StageParts& parts) {
  const bool null = expected.stage == PartStage::kNull;
  const std::size_t pass_count = null ? 2 : 1;
  parts.passes.assign(pass_count, {});
  // INT_MAX stands for no stop and leaves the std::min below unaffected.
  parts.complete_through.assign(pass_count, INT_MAX);
  const std::string stage = stage_name(expected.stage);
  for (int k = 1; k <= expected.parts; ++k) {
    const std::string path = part_file_name(dir, expected.stage, k, expected.parts);
    const std::string which = "part " + part_text(k, expected.parts) + " of stage " + stage;
    struct stat st {};
    // Only a file that does not exist gets the hint on how to make it; after any other stat
    // failure the reader still tries to open it. In a -d run the hint for a real part leaves out
    // --stage.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
      return which + " is missing: " + path + " does not exist" +
             (null ? " (run it with --part " + part_text(k, expected.parts) + " --stage null)"
                   : " (run it with --part " + part_text(k, expected.parts) + (expected.debug ? "" : " --stage real") + ")");
    }
    PartRead read;
    if (auto bad = PartReader(path).read(read)) return *bad;
    const PartHeader& h = read.header;
    if (h.program != expected.program) {
      return path + ": written by pairgrove " + h.program + ", this is " + expected.program +
             ": every part and the combining run must be the same pairgrove";
    }
    if (h.inputs != expected.inputs) {
      return path + ": made from other input files than this run's (its digest " + h.inputs + ", theirs " +
             expected.inputs + ")";
    }
    if (h.debug != expected.debug) {
      return path + std::string(": a part of ") + (h.debug ? "a -d run" : "a full run") + ", this run is " +
             (expected.debug ? "a -d run" : "a full run");
    }
    // Must come before the merge: a real part has one pass, so where null is expected, passes[1]
    // would lie outside its vector.
    if (h.stage != expected.stage) return path + ": holds stage " + stage_name(h.stage) + ", not stage " + stage;
    if (h.part != k || h.parts != expected.parts) {
      return path + ": holds part " + part_text(h.part, h.parts) + ", not part " + part_text(k, expected.parts) +
             " (a part copied or renamed: every part must be there once)";
    }
    if (h.vertex_count != expected.vertex_count) {
      return path + ": made on an alignment graph of " + std::to_string(h.vertex_count) + " vertices, this run has " +
             std::to_string(expected.vertex_count);
    }
    // The comparison is exact, without a tolerance. Mode and stage are checked first, since they
    // decide whether the part has thresholds at all.
    if (expected.has_thresholds && h.thresholds != expected.thresholds) {
      return path + ": searched with other thresholds than the null parts in " + dir +
             " give: the null parts were made again after it; make the real parts again";
    }
    for (std::size_t p = 0; p < pass_count; ++p) {
      std::vector<RootFinding>& merged = parts.passes[p];
      merged.insert(merged.end(), read.passes[p].found.begin(), read.passes[p].found.end());
      // The earliest stop wins: parts that stop at 40 and 25 and one that does not stop give 25.
      // Findings with later roots stay in the merged list.
      if (read.passes[p].stopped_at >= 0) {
        parts.complete_through[p] = std::min(parts.complete_through[p], read.passes[p].stopped_at);
      }
    }
  }
  for (std::size_t p = 0; p < pass_count; ++p) {
    std::vector<RootFinding>& merged = parts.passes[p];
    // Sorting puts equal roots side by side, so comparing neighbours is enough to find a root that
    // two parts both hold.
    std::stable_sort(merged.begin(), merged.end(), [](const RootFinding& a, const RootFinding& b) { return a.root < b.root; });
    for (std::size_t j = 1; j < merged.size(); ++j) {
      if (merged[j].root == merged[j - 1].root) {
        return "the parts of stage " + stage + " in " + dir + " hold root " + std::to_string(merged[j].root) +
               " twice: they were not made as parts of one split";
      }
    }
  }
  return std::nullopt;
}

}  // namespace pg
