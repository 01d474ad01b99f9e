#include "species_set.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "generator_parts.h"

namespace pgbench {

namespace {

// Purposes of the random streams (apart from the two-species generator's).
enum : std::uint64_t {
  kSetComplexes = 101,
  kSetDivergence,
  kSetAncestors,
  kSetCopies,     // + 100 x species
  kSetMutations,  // + 100 x species
  kSetAncestralEdges,
  kSetDegrees,  // + 100 x species
  kSetEdges,    // + 100 x species
  kSetOrder,    // + 100 x species; + 1000 + 10 x pair for the homology files
};

constexpr int kMaxSetSpecies = 6;
constexpr int kMaxSetProteins = 30000;
constexpr long long kMaxSetVertices = 200000;
constexpr int kAminoAcids = 20;
const char kResidues[] = "ACDEFGHIKLMNPQRSTVWY";
constexpr int kShortest = 100;  // residues of an ancestral protein: 100 to 400
constexpr int kLongest = 400;
constexpr int kComplexSmallest = 4;
constexpr int kComplexLargest = 12;

[[noreturn]] void refuse(const std::string& why) { throw std::invalid_argument(why); }

std::vector<int> iota(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[i] = i;
  return v;
}

// A protein of one species: the ancestral protein it descends from (-1: the
// species' own) and which copy it is (0: the species' copy; 1, 2, ...:
// paralogs, further mutated).
struct Protein {
  int family = -1;
  int copy = 0;
};

class SetGenerator {
 public:
  explicit SetGenerator(const SetOptions& o) : o_(o) { resolve(); }

  SetOutput run() {
    SetOutput out;
    for (int l = 0; l < o_.species; ++l) out.names.push_back(std::string(1, static_cast<char>('A' + l)));
    names_ = out.names;
    plant_complexes();
    divergences();
    for (int l = 0; l < o_.species; ++l) choose_proteins(l);
    sequences();
    ancestral_edges();
    for (int l = 0; l < o_.species; ++l) {
      EdgeSet edges = make_edges(l, out.conserved[l]);
      out.interactions[l] = edges.size();
      out.network.push_back(network_text(l, edges));
      out.fasta.push_back(fasta_text(l));
    }
    for (int a = 0; a < o_.species; ++a) {
      for (int b = a + 1; b < o_.species; ++b) out.pairs.push_back(pair_files(a, b));
    }
    for (const Complex& c : complexes_) {
      PlantedSet planted;
      planted.id = "c" + std::to_string(&c - complexes_.data() + 1);
      planted.species = c.species;
      for (int l : c.species) {
        std::vector<std::string> members;
        for (int f : c.families) members.push_back(name(l, complex_member_[static_cast<std::size_t>(l)][f]));
        planted.proteins.push_back(members);
      }
      out.planted.push_back(planted);
    }
    out.truth = truth_text(out.planted);
    for (int l = 0; l < o_.species; ++l) {
      std::vector<int> family;
      for (const Protein& p : proteins_[l]) family.push_back(p.family);
      out.family.push_back(family);
    }
    return out;
  }

 private:
  struct Complex {
    std::vector<int> families;
    std::vector<int> species;  // ascending
  };

  void resolve() {
    if (o_.species < 3 || o_.species > kMaxSetSpecies) refuse("a set has 3 to 6 species");
    if (o_.proteins < 100) refuse("a set needs at least 100 proteins per species");
    if (o_.proteins > kMaxSetProteins) refuse("more than 30000 proteins per species (pairgrove's limit)");
    if (o_.interactions < 0) o_.interactions = 3LL * o_.proteins;
    const long long all_pairs = static_cast<long long>(o_.proteins) * (o_.proteins - 1) / 2;
    if (o_.interactions > all_pairs / 4) refuse("too dense: at most a quarter of all protein pairs may interact");
    if (o_.interactions < o_.proteins / 2) refuse("too few interactions for every protein to occur");
    if (o_.complexes_by_span.empty()) o_.complexes_by_span.assign(static_cast<std::size_t>(o_.species), o_.proteins / 250);
    if (static_cast<int>(o_.complexes_by_span.size()) != o_.species) {
      refuse("the complexes by span need one count for each number of species, 1 to " + std::to_string(o_.species));
    }
    long long complexes = 0;
    for (int count : o_.complexes_by_span) {
      if (count < 0) refuse("negative number of complexes");
      complexes += count;
    }
    // Each complex takes up to 12 ancestral proteins; half of them at most go to complexes.
    if (2 * kComplexLargest * complexes > o_.proteins) refuse("too many complexes for the number of proteins");
    for (int permille : {o_.conserved_permille, o_.loss_permille, o_.distant_permille, o_.orphan_permille}) {
      if (permille < 0 || permille > 1000) refuse("a share must be in [0, 1000] permille");
    }
    if (o_.loss_permille > 900) refuse("a species cannot lose more than 90% of the ancestral proteins");
    if (o_.orphan_permille > 500) refuse("at most half of a species' proteins may be its own");
    if (o_.max_copies < 1 || o_.max_copies > 30) refuse("most copies must be in [1, 30]");
    if (o_.copies_exponent_tenths < 0 || o_.copies_exponent_tenths > 50) refuse("copies exponent must be in [0, 5]");
    if (o_.gamma_tenths <= 15 || o_.gamma_tenths > 50) refuse("gamma must be in (1.5, 5]");
  }

  // Complexes: the ancestral proteins of each are drawn from one shuffled
  // order, the species it spans are a random choice of that many; the
  // complexes of most species come first (c1, c2, ...).
  void plant_complexes() {
    Rng rng(o_.seed, kSetComplexes);
    std::vector<int> order = iota(o_.proteins);
    rng.shuffle(order);
    std::size_t next = 0;
    complex_of_.assign(static_cast<std::size_t>(o_.proteins), -1);
    for (int span = o_.species; span >= 1; --span) {
      for (int k = 0; k < o_.complexes_by_span[static_cast<std::size_t>(span - 1)]; ++k) {
        Complex c;
        const int size = kComplexSmallest + rng.below_int(kComplexLargest - kComplexSmallest + 1);
        for (int i = 0; i < size; ++i, ++next) {
          c.families.push_back(order[next]);
          complex_of_[order[next]] = static_cast<int>(complexes_.size());
        }
        std::vector<int> species = iota(o_.species);
        rng.shuffle(species);
        c.species.assign(species.begin(), species.begin() + span);
        std::sort(c.species.begin(), c.species.end());
        complexes_.push_back(c);
      }
    }
  }

  // How far each ancestral protein's copies drift from it, in permille of
  // residues changed per species: 5% to 25% in complexes, 40% to 55% in the
  // distant families, 5% to 35% otherwise.
  void divergences() {
    Rng rng(o_.seed, kSetDivergence);
    divergence_.resize(static_cast<std::size_t>(o_.proteins));
    for (int f = 0; f < o_.proteins; ++f) {
      const bool distant = rng.chance(o_.distant_permille);
      if (complex_of_[f] >= 0) divergence_[f] = 50 + rng.below_int(201);
      else if (distant) divergence_[f] = 400 + rng.below_int(151);
      else divergence_[f] = 50 + rng.below_int(301);
    }
  }

  bool spans(int complex, int l) const {
    const auto& s = complexes_[static_cast<std::size_t>(complex)].species;
    return std::binary_search(s.begin(), s.end(), l);
  }

  // The proteins of species l, exactly `proteins` of them: the copy of each
  // complex member in the species its complex spans; then, in random order,
  // the copies of the ancestral proteins the species kept (1 to max_copies
  // each, P(k) ~ k^-x), as many as fit beside the species' own proteins; then
  // its own proteins. Their order (and so their names) is shuffled.
  void choose_proteins(int l) {
    Rng rng(o_.seed, kSetCopies + 100 * static_cast<std::uint64_t>(l));
    const WeightedSampler copies(power_weights(o_.max_copies, 1.0, o_.copies_exponent_tenths / 10.0));
    std::vector<Protein> kept;
    std::vector<Protein> optional;
    for (int f = 0; f < o_.proteins; ++f) {
      const int count = copies.sample(rng) + 1;
      const bool member = complex_of_[f] >= 0 && spans(complex_of_[f], l);
      const bool lost = rng.chance(o_.loss_permille);
      if (member) kept.push_back(Protein{f, 0});
      else if (lost) continue;
      for (int k = member ? 1 : 0; k < count; ++k) optional.push_back(Protein{f, k});
    }
    rng.shuffle(optional);
    const long long own = static_cast<long long>(o_.proteins) * o_.orphan_permille / 1000;
    const long long room = std::max(0LL, o_.proteins - own - static_cast<long long>(kept.size()));
    for (std::size_t i = 0; i < optional.size() && static_cast<long long>(i) < room; ++i) kept.push_back(optional[i]);
    while (static_cast<int>(kept.size()) < o_.proteins) kept.push_back(Protein{-1, 0});
    rng.shuffle(kept);
    proteins_[l] = kept;
    auto& member = complex_member_[static_cast<std::size_t>(l)];
    member.assign(static_cast<std::size_t>(o_.proteins), -1);
    copies_of_[l].assign(static_cast<std::size_t>(o_.proteins), {});
    for (int p = 0; p < o_.proteins; ++p) {
      const Protein& protein = kept[static_cast<std::size_t>(p)];
      if (protein.family < 0) continue;
      copies_of_[l][protein.family].push_back(p);
      if (protein.copy == 0 && complex_of_[protein.family] >= 0 && spans(complex_of_[protein.family], l)) {
        member[protein.family] = p;
      }
    }
  }

  static std::string random_sequence(Rng& rng, int length) {
    std::string s(static_cast<std::size_t>(length), 'A');
    for (char& c : s) c = kResidues[rng.below(kAminoAcids)];
    return s;
  }

  // Each changed residue becomes one of the 19 others.
  static std::string mutate(Rng& rng, const std::string& from, int permille) {
    std::string s = from;
    for (char& c : s) {
      if (!rng.chance(permille)) continue;
      const int at = static_cast<int>(std::find(kResidues, kResidues + kAminoAcids, c) - kResidues);
      c = kResidues[(at + 1 + rng.below_int(kAminoAcids - 1)) % kAminoAcids];
    }
    return s;
  }

  // An ancestral sequence per ancestral protein; per species its copy,
  // mutated from the ancestor by the family's divergence; a paralog, mutated
  // 10% to 20% further from the species' copy; the species' own proteins,
  // random.
  void sequences() {
    Rng ancestors(o_.seed, kSetAncestors);
    std::vector<std::string> ancestral;
    for (int f = 0; f < o_.proteins; ++f) {
      ancestral.push_back(random_sequence(ancestors, kShortest + ancestors.below_int(kLongest - kShortest + 1)));
    }
    for (int l = 0; l < o_.species; ++l) {
      Rng rng(o_.seed, kSetMutations + 100 * static_cast<std::uint64_t>(l));
      std::vector<std::string>& seq = sequence_[l];
      seq.assign(static_cast<std::size_t>(o_.proteins), std::string());
      for (int f = 0; f < o_.proteins; ++f) {
        const auto& copies = copies_of_[l][static_cast<std::size_t>(f)];
        if (copies.empty()) continue;
        const std::string species_copy = mutate(rng, ancestral[f], divergence_[f]);
        for (int p : copies) {
          const int copy = proteins_[l][static_cast<std::size_t>(p)].copy;
          seq[p] = copy == 0 ? species_copy : mutate(rng, species_copy, 100 + rng.below_int(101));
        }
      }
      for (int p = 0; p < o_.proteins; ++p) {
        if (proteins_[l][static_cast<std::size_t>(p)].family < 0) {
          seq[p] = random_sequence(rng, kShortest + rng.below_int(kLongest - kShortest + 1));
        }
      }
    }
  }

  // The ancestral network: as many distinct pairs of ancestral proteins as a
  // species has interactions, drawn by a Chung-Lu power law.
  void ancestral_edges() {
    Rng rng(o_.seed, kSetAncestralEdges);
    const std::vector<std::uint64_t> by_rank =
        power_weights(o_.proteins, 1.0 + o_.proteins / 1000.0, 10.0 / (o_.gamma_tenths - 10));
    std::vector<int> rank_of = iota(o_.proteins);
    rng.shuffle(rank_of);
    std::vector<std::uint64_t> weights(static_cast<std::size_t>(o_.proteins));
    for (int f = 0; f < o_.proteins; ++f) weights[f] = by_rank[rank_of[static_cast<std::size_t>(f)]];
    const WeightedSampler sampler(weights);
    std::unordered_set<std::uint64_t> seen;
    while (static_cast<long long>(ancestral_.size()) < o_.interactions) {
      const int f = sampler.sample(rng);
      const int g = sampler.sample(rng);
      if (f != g && seen.insert(pair_key(f, g)).second) ancestral_.push_back(Edge{f, g, 0});
    }
  }

  // Species l's interactions: its complexes (90% of their pairs, confidence
  // above 0.6); a conserved share of the ancestral interactions, each between
  // a random copy of its two proteins where the species kept both (room left
  // for one interaction per protein); one interaction for every protein still
  // without one; then power-law pairs of the species until the count.
  EdgeSet make_edges(int l, long long& conserved) {
    Rng rng(o_.seed, kSetEdges + 100 * static_cast<std::uint64_t>(l));
    EdgeSet edges(o_.proteins);
    for (std::size_t c = 0; c < complexes_.size(); ++c) {
      if (!spans(static_cast<int>(c), l)) continue;
      const auto& families = complexes_[c].families;
      for (std::size_t i = 0; i < families.size(); ++i) {
        for (std::size_t j = i + 1; j < families.size(); ++j) {
          if (rng.chance(900)) {
            edges.add(complex_member_[static_cast<std::size_t>(l)][families[i]],
                      complex_member_[static_cast<std::size_t>(l)][families[j]], high_confidence(rng));
          }
        }
      }
    }
    if (edges.size() > o_.interactions) refuse("more planted interactions than interactions asked for");
    const long long budget = o_.interactions - edges.size() - o_.proteins / 2;
    conserved = 0;
    const auto& copies = copies_of_[l];
    for (const Edge& e : ancestral_) {
      if (conserved >= budget) break;
      if (!rng.chance(o_.conserved_permille)) continue;
      const auto& pa = copies[static_cast<std::size_t>(e.a)];
      const auto& pb = copies[static_cast<std::size_t>(e.b)];
      if (pa.empty() || pb.empty()) continue;
      if (edges.add(pa[rng.below(pa.size())], pb[rng.below(pb.size())], any_confidence(rng))) ++conserved;
    }
    Rng degrees(o_.seed, kSetDegrees + 100 * static_cast<std::uint64_t>(l));
    const std::vector<std::uint64_t> by_rank =
        power_weights(o_.proteins, 1.0 + o_.proteins / 1000.0, 10.0 / (o_.gamma_tenths - 10));
    std::vector<int> rank_of = iota(o_.proteins);
    degrees.shuffle(rank_of);
    std::vector<std::uint64_t> weights(static_cast<std::size_t>(o_.proteins));
    for (int p = 0; p < o_.proteins; ++p) weights[p] = by_rank[rank_of[static_cast<std::size_t>(p)]];
    const WeightedSampler sampler(weights);
    for (int p = 0; p < o_.proteins && edges.size() < o_.interactions; ++p) {
      if (edges.degree(p) > 0) continue;
      while (!edges.add(p, sampler.sample(rng), any_confidence(rng))) {
      }
    }
    for (int p = 0; p < o_.proteins; ++p) {
      if (edges.degree(p) == 0) refuse("too few interactions for every protein to occur");
    }
    while (edges.size() < o_.interactions) edges.add(sampler.sample(rng), sampler.sample(rng), any_confidence(rng));
    return edges;
  }

  std::string name(int l, int p) const { return names_[static_cast<std::size_t>(l)] + std::to_string(p); }

  std::string header() const {
    std::string text = "# pairgrove-gen";
    auto field = [&text](const char* key, long long value) {
      text += ' ';
      text += key;
      text += '=';
      text += std::to_string(value);
    };
    field("seed", static_cast<long long>(o_.seed));
    field("species", o_.species);
    field("proteins", o_.proteins);
    field("interactions", o_.interactions);
    text += " complexes-by-span=";
    for (std::size_t s = 0; s < o_.complexes_by_span.size(); ++s) {
      text += (s == 0 ? "" : ",") + std::to_string(o_.complexes_by_span[s]);
    }
    field("conserved-permille", o_.conserved_permille);
    field("loss-permille", o_.loss_permille);
    field("distant-permille", o_.distant_permille);
    field("orphan-permille", o_.orphan_permille);
    field("copies-exponent-tenths", o_.copies_exponent_tenths);
    field("max-copies", o_.max_copies);
    field("gamma-tenths", o_.gamma_tenths);
    text += '\n';
    return text;
  }

  std::string network_text(int l, EdgeSet& edges) const {
    Rng rng(o_.seed, kSetOrder + 100 * static_cast<std::uint64_t>(l));
    std::vector<Edge>& list = edges.edges();
    rng.shuffle(list);
    std::string text = header();
    for (Edge e : list) {
      if (rng.chance(500)) std::swap(e.a, e.b);
      text += name(l, e.a) + ' ' + name(l, e.b) + ' ' + confidence_text(e.milli) + '\n';
    }
    return text;
  }

  std::string fasta_text(int l) const {
    std::string text;
    for (int p = 0; p < o_.proteins; ++p) {
      text += '>' + name(l, p) + '\n';
      const std::string& seq = sequence_[l][static_cast<std::size_t>(p)];
      for (std::size_t at = 0; at < seq.size(); at += 60) text += seq.substr(at, 60) + '\n';
    }
    return text;
  }

  // The homology file of species a and b: every pair of their proteins that
  // descend from one ancestral protein and whose sequences give an E-value
  // of at most 1e-03, in random order.
  SpeciesPair pair_files(int a, int b) {
    SpeciesPair pair;
    pair.first = a;
    pair.second = b;
    pair.name = names_[static_cast<std::size_t>(a)] + "-" + names_[static_cast<std::size_t>(b)];
    pair.params = "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n";
    std::vector<std::string> lines;
    for (int f = 0; f < o_.proteins; ++f) {
      for (int x : copies_of_[a][static_cast<std::size_t>(f)]) {
        for (int y : copies_of_[b][static_cast<std::size_t>(f)]) {
          const std::string& sx = sequence_[a][static_cast<std::size_t>(x)];
          const std::string& sy = sequence_[b][static_cast<std::size_t>(y)];
          int identical = 0;
          for (std::size_t i = 0; i < sx.size(); ++i) identical += sx[i] == sy[i];
          const std::string evalue = set_evalue(identical, static_cast<int>(sx.size()));
          if (evalue.empty()) continue;
          lines.push_back(name(a, x) + ' ' + name(b, y) + ' ' + evalue + '\n');
          pair.passing_pairs += std::strtod(evalue.c_str(), nullptr) <= 1e-7;
        }
      }
    }
    if (pair.passing_pairs > kMaxSetVertices) {
      refuse("more than 200000 homology pairs of " + pair.name + " pass the threshold (pairgrove's limit)");
    }
    pair.homolog_pairs = static_cast<long long>(lines.size());
    Rng rng(o_.seed, kSetOrder + 1000 + 10 * static_cast<std::uint64_t>(a * kMaxSetSpecies + b));
    rng.shuffle(lines);
    pair.blast = header();
    for (const std::string& line : lines) pair.blast += line;
    return pair;
  }

  std::string truth_text(const std::vector<PlantedSet>& planted) const {
    std::string text = "complex\tspecies_count\tspecies\tproteins\n";
    for (const PlantedSet& c : planted) {
      for (std::size_t i = 0; i < c.species.size(); ++i) {
        text += c.id + '\t' + std::to_string(c.species.size()) + '\t' + names_[static_cast<std::size_t>(c.species[i])] + '\t';
        for (std::size_t k = 0; k < c.proteins[i].size(); ++k) text += (k == 0 ? "" : ",") + c.proteins[i][k];
        text += '\n';
      }
    }
    return text;
  }

  SetOptions o_;
  std::vector<std::string> names_;
  std::vector<Complex> complexes_;
  std::vector<int> complex_of_;  // per ancestral protein: its complex, or -1
  std::vector<int> divergence_;  // per ancestral protein, permille
  std::vector<Protein> proteins_[kMaxSetSpecies];
  std::vector<std::vector<int>> copies_of_[kMaxSetSpecies];    // per species and ancestral protein: its copies
  std::vector<int> complex_member_[kMaxSetSpecies];            // per species and ancestral protein: its complex member
  std::vector<std::string> sequence_[kMaxSetSpecies];
  std::vector<Edge> ancestral_;
};

}  // namespace

// A rough BLAST statistic for an ungapped alignment: score 5 per identical
// residue and -1 per other (about BLOSUM62's averages), bit score
// (0.267 S + ln 1/0.041) / ln 2, E = 1e8 x 2^-bits (a search space of about
// 1,500 proteins of 250 residues against one of 250); all in thousandths, in
// integers, so that every platform writes the same digits.
std::string set_evalue(int identical, int length) {
  const long long score = 6LL * identical - length;
  const long long bits_milli = (267 * score + 3190) * 1000 / 693;
  long long exponent_milli = bits_milli * 301 / 1000 - 8000;  // -log10(E) x 1000
  if (exponent_milli < 3000) return std::string();
  exponent_milli = std::min(exponent_milli, 180000LL);
  const long long exponent = (exponent_milli + 999) / 1000;
  const long long rest = exponent * 1000 - exponent_milli;  // log10(mantissa) x 1000, 0..999
  static const int kLog10Milli[] = {0, 301, 477, 602, 699, 778, 845, 903, 954};
  int mantissa = 1;
  while (mantissa < 9 && kLog10Milli[mantissa] <= rest) ++mantissa;
  char text[24];
  std::snprintf(text, sizeof text, "%de-%02lld", mantissa, exponent);
  return text;
}

SetOutput generate_set(const SetOptions& options) { return SetGenerator(options).run(); }

}  // namespace pgbench
