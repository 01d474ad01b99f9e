#include "prepare/prepare.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "common/limits.h"
#include "io/fields.h"
#include "io/line_source.h"

namespace prep {

namespace {

InputFile open_input(const std::string& path) {
  InputFile file;
  file.path = path;
  if (path.empty()) return file;
  std::unique_ptr<io::LineSource> lines;
  file.open_error = io::open_lines(path, lines);
  if (!file.open_error) file.lines = std::make_unique<io::RewindableLines>(std::move(lines));
  return file;
}

Status read_one_network(InputFile& file, const NetworkOptions& options, NetworkRead& out) {
  if (file.open_error) return file.open_error;
  io::RewindableLines& lines = *file.lines;
  NetFormat format = options.format;
  if (format == NetFormat::kAuto) {
    lines.rewind();
    if (Status bad = detect_network_format(lines, format)) {
      lines.rewind_last();
      return io::prefer_damage_error(lines, bad);
    }
  }
  lines.rewind_last();
  return io::prefer_damage_error(lines, read_network(lines, format, options, out));
}

// "3 comment lines, 1 header line" from a tally.
std::string listing(const Tally& tally) {
  std::string text;
  for (const auto& [reason, count] : tally.items) {
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + " " + reason;
  }
  return text;
}

// Whether a pair passes the run's threshold as pairgrove reads it (E-values
// below 1e-100 count as 1e-100).
bool passes(double evalue, double threshold) { return std::max(evalue, 1e-100) <= threshold; }

}  // namespace

std::string network_text(const Network& net) {
  // Each pair as "smaller larger" in byte order, the lines sorted by those two
  // names: the same set of pairs gives the same file, however its lines and
  // their two names came ordered.
  struct Line {
    const std::string* first;
    const std::string* second;
    double confidence;
  };
  std::vector<Line> lines;
  lines.reserve(net.edges.size());
  for (const Network::Edge& e : net.edges) {
    const std::string* a = &net.proteins[e.a];
    const std::string* b = &net.proteins[e.b];
    if (*b < *a) std::swap(a, b);
    lines.push_back(Line{a, b, e.confidence});
  }
  std::sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) {
    return std::tie(*x.first, *x.second) < std::tie(*y.first, *y.second);
  });
  std::string text;
  for (const Line& line : lines) {
    text += *line.first;
    text += ' ';
    text += *line.second;
    text += ' ';
    text += io::number_text(line.confidence);
    text += '\n';
  }
  return text;
}

std::string homology_text(const Pairing& pairing, const Network& net0, const Network& net1) {
  // Sorted by the species-0 name, then the species-1 name (byte order).
  std::vector<const Pairing::Pair*> pairs;
  pairs.reserve(pairing.pairs.size());
  for (const Pairing::Pair& p : pairing.pairs) pairs.push_back(&p);
  const auto names = [&net0, &net1](const Pairing::Pair* p) {
    return std::tie(net0.proteins[p->a], net1.proteins[p->b]);
  };
  std::sort(pairs.begin(), pairs.end(),
            [&names](const Pairing::Pair* x, const Pairing::Pair* y) { return names(x) < names(y); });
  std::string text;
  for (const Pairing::Pair* p : pairs) {
    text += net0.proteins[p->a];
    text += ' ';
    text += net1.proteins[p->b];
    text += ' ';
    text += io::number_text(p->evalue);
    text += '\n';
  }
  return text;
}

std::string params_text(int species, const RunParams& params) {
  std::string text = "species " + std::to_string(species) + "\n";
  text += "beta " + io::number_text(params.beta) + "\n";
  text += "blast " + io::number_text(params.evalue) + "\n";
  text += "fn0 " + io::number_text(params.fn[0]) + "\n";
  if (species == 2) text += "fn1 " + io::number_text(params.fn[1]) + "\n";
  return text;
}

InputFiles open_inputs(const PrepareConfig& config) {
  InputFiles files;
  for (int l = 0; l < 2; ++l) files.nets[l] = open_input(config.nets[l]);
  for (const std::string& path : config.homology) files.homology.push_back(open_input(path));
  for (int l = 0; l < 2; ++l) files.maps[l] = open_input(config.maps[l]);
  return files;
}

Status read_inputs(const PrepareConfig& config, InputFiles& inputs, Prepared& out) {
  out.species = config.species();
  for (int l = 0; l < out.species; ++l) {
    out.net_names[l] = config.nets[l];
    if (Status bad = read_one_network(inputs.nets[l], config.net_options[l], out.nets[l])) return bad;
    inputs.nets[l].lines.reset();
  }
  if (out.species == 1) return std::nullopt;
  for (InputFile& file : inputs.homology) {
    if (file.open_error) return file.open_error;
    file.lines->rewind_last();
    out.homology_files.emplace_back();
    if (Status bad = io::prefer_damage_error(
            *file.lines, read_blast(*file.lines, config.homology_options, out.hits, out.homology_files.back()))) {
      return bad;
    }
    file.lines.reset();
  }
  const io::IdMap* maps[2] = {nullptr, nullptr};
  for (int l = 0; l < 2; ++l) {
    InputFile& file = inputs.maps[l];
    if (file.path.empty()) continue;
    if (file.open_error) return file.open_error;
    file.lines->rewind_last();
    if (Status bad = io::prefer_damage_error(*file.lines, io::read_id_map(*file.lines, out.maps[l]))) return bad;
    file.lines.reset();
    out.has_map[l] = true;
    maps[l] = &out.maps[l];
  }
  out.pairing = pair_hits(out.hits, out.nets[0].net, out.nets[1].net, maps);
  // Each pair that passes the threshold becomes a vertex of the run's graph.
  long passing = 0;
  for (const Pairing::Pair& pair : out.pairing.pairs) passing += passes(pair.evalue, config.params.evalue) ? 1 : 0;
  if (passing > pg::kMaxVertexCount) {
    return Error{config.out_prefix + "_blast", 0,
                 std::to_string(passing) + " protein pairs pass E <= " + io::number_text(config.params.evalue) +
                     ", each a vertex of pairgrove's alignment graph, which takes at most " +
                     std::to_string(pg::kMaxVertexCount) + " (a smaller --evalue keeps fewer)"};
  }
  return std::nullopt;
}

void print_summary(std::FILE* out, const PrepareConfig& config, const Prepared& prepared) {
  for (int l = 0; l < prepared.species; ++l) {
    const NetworkRead& read = prepared.nets[l];
    const Network& net = read.net;
    std::fprintf(out, "Network %d: %s (%s, %s)\n", l, prepared.net_names[l].c_str(), format_title(read.format),
                 read.layout.c_str());
    std::fprintf(out, "  lines: %ld", read.lines);
    if (read.skipped.total() > 0) std::fprintf(out, " (%s)", listing(read.skipped).c_str());
    std::fprintf(out, "\n  interactions read: %ld\n", read.kept);
    for (const auto& [reason, count] : read.dropped.items) {
      std::fprintf(out, "  left out, %s: %ld\n", reason.c_str(), count);
    }
    if (read.constant_confidence > 0) {
      std::fprintf(out, "  given the confidence %s (--confidence), having no score: %ld\n",
                   io::number_text(config.net_options[l].confidence).c_str(), read.constant_confidence);
    }
    if (net.self_interactions > 0) std::fprintf(out, "  self-interactions dropped: %ld\n", net.self_interactions);
    if (net.repeats > 0) {
      std::fprintf(out, "  repeats merged (a pair listed before, in either direction; highest confidence kept): %ld\n",
                   net.repeats);
    }
    std::fprintf(out, "  kept: %zu proteins, %zu interactions\n", net.proteins.size(), net.edges.size());
  }
  if (prepared.species == 2) {
    std::fprintf(out, "Homology:\n");
    for (const HomologyFileRead& file : prepared.homology_files) {
      std::fprintf(out, "  %s (BLAST tabular, %d columns): %ld lines", file.name.c_str(), file.columns, file.lines);
      if (file.skipped.total() > 0) std::fprintf(out, " (%s)", listing(file.skipped).c_str());
      std::fprintf(out, ", %ld hits\n", file.hits);
    }
    for (int l = 0; l < 2; ++l) {
      if (!prepared.has_map[l]) continue;
      std::fprintf(out, "  id map %d: %s: %zu ids, %ld entries\n", l, prepared.maps[l].name.c_str(),
                   prepared.maps[l].names.size(), prepared.maps[l].entries);
    }
    const Pairing& p = prepared.pairing;
    std::fprintf(out, "  distinct ids: %ld; naming proteins of network 0: %ld, of network 1: %ld, of neither: %ld\n",
                 p.ids, p.ids_species0, p.ids_species1, p.ids_neither);
    for (int l = 0; l < 2; ++l) {
      if (prepared.has_map[l] && p.not_in_map[l] > 0) {
        std::fprintf(out, "  not in id map %d: %ld (of the %ld ids naming neither)\n", l, p.not_in_map[l],
                     p.ids_neither);
      }
    }
    std::fprintf(out, "  distinct hit pairs: %zu; left out (a protein not in the networks, never a vertex): %ld\n",
                 prepared.hits.hits.size(), p.hits_left_out);
    std::fprintf(out, "  kept: %zu protein pairs, each once with its smallest E-value\n", p.pairs.size());
  }
  if (!prepared.written.empty()) {
    std::fprintf(out, "Wrote:");
    for (const std::string& name : prepared.written) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n");
  }

  const double threshold = config.params.evalue;
  const std::string th = io::number_text(threshold);
  std::fprintf(out, "For the run:\n");
  long passing = 0;
  std::vector<bool> has_homolog[2];
  for (int l = 0; l < prepared.species; ++l) has_homolog[l].assign(prepared.nets[l].net.proteins.size(), false);
  if (prepared.species == 2) {
    for (const Pairing::Pair& pair : prepared.pairing.pairs) {
      if (!passes(pair.evalue, threshold)) continue;
      ++passing;
      has_homolog[0][pair.a] = true;
      has_homolog[1][pair.b] = true;
    }
  }
  for (int l = 0; l < prepared.species; ++l) {
    const Network& net = prepared.nets[l].net;
    std::fprintf(out, "  species %d: %zu proteins", l, net.proteins.size());
    if (prepared.species == 2) {
      long without = 0;
      for (bool has : has_homolog[l]) without += has ? 0 : 1;
      std::fprintf(out, " (%ld with no homolog at E <= %s)", without, th.c_str());
    }
    std::fprintf(out, ", %zu interactions\n", net.edges.size());
  }
  if (prepared.species == 2) {
    std::fprintf(out, "  homology pairs: %zu, %ld passing E <= %s\n", prepared.pairing.pairs.size(), passing,
                 th.c_str());
    if (passing == 0) {
      std::fprintf(out, "  no pair passes: pairgrove would find no alignment-graph vertex (check the ids, the "
                        "id maps and --evalue)\n");
    }
  }
}

}  // namespace prep
