// The interaction networks of pairgrove-prepare: what the format readers fill,
// and the readers themselves. Every reader takes a line source and returns an
// error as a value; none ends the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "prepare/error.h"
#include "io/line_source.h"

namespace prep {

enum class NetFormat { kAuto, kEdgeList, kString, kBiogrid, kMitab };

// "auto", "edges", "string", "biogrid", "mitab".
const char* format_name(NetFormat format);
std::optional<NetFormat> format_from_name(std::string_view name);
// What the summary calls the format ("an edge list", ...).
const char* format_title(NetFormat format);

enum class HeaderRule { kAuto, kYes, kNo };
enum class BiogridId { kSystematic, kSymbol, kEntrez };

struct NetworkOptions {
  NetFormat format = NetFormat::kAuto;
  double confidence = 0.9;                  // for lines without a score of their own
  HeaderRule header = HeaderRule::kAuto;    // edge lists: is the first line column names
  int min_score = 0;                        // STRING: lines below this score (0-1000) are left out
  bool strip_taxon = false;                 // STRING: 4932.YAL001C -> YAL001C
  std::optional<long long> taxon;           // BioGRID, PSI-MITAB: both interactors of this organism
  BiogridId biogrid_id = BiogridId::kSystematic;
  bool biogrid_all_types = false;           // BioGRID: genetic interactions too
  bool keep_isoforms = false;               // PSI-MITAB: P12345-2 stays P12345-2
};

// Counts by reason, in order of first appearance.
struct Tally {
  std::vector<std::pair<std::string, long>> items;
  void add(const std::string& reason, long count = 1);
  long total() const;
};

// One species' network: proteins numbered in order of first appearance, each
// unordered pair once with its highest confidence.
struct Network {
  struct Edge {
    int a, b;
    double confidence;
  };
  std::vector<std::string> proteins;
  std::unordered_map<std::string, int> index;
  std::vector<Edge> edges;
  std::unordered_map<std::uint64_t, std::size_t> pair_index;  // smaller << 32 | larger -> edge
  long self_interactions = 0;                                 // lines naming one protein twice
  long repeats = 0;                                           // lines of a pair already listed

  // Adds one interaction line's pair.
  void add(std::string_view a, std::string_view b, double confidence);
  int find(const std::string& name) const;
};

// What reading one network file gave.
struct NetworkRead {
  NetFormat format = NetFormat::kAuto;  // the format read
  std::string layout;                   // e.g. "3 columns, header", for the summary
  long lines = 0;                       // every line of the file
  long kept = 0;                        // interaction lines used (before merging pairs)
  long constant_confidence = 0;         // of those, lines given the constant confidence
  Tally skipped;                        // comments, headers and blank lines, by kind
  Tally dropped;                        // interaction lines left out, by reason
  Network net;
};

// Tells the format from the first lines (an error names the line that fits no
// format).
Status detect_network_format(io::LineSource& lines, NetFormat& format);

// Reads a network file of the given format (kAuto: options.format, else
// detected by the caller) into out.
Status read_network(io::LineSource& lines, NetFormat format, const NetworkOptions& options, NetworkRead& out);

Status read_edge_list(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out);
Status read_string_links(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out);
Status read_biogrid_tab3(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out);
Status read_mitab(io::LineSource& lines, const NetworkOptions& options, NetworkRead& out);

// Why a protein id cannot be written as a name pairgrove reads (it holds white
// space or '|', or starts with '#'); empty when it can.
std::string name_problem(std::string_view id);

}  // namespace prep
