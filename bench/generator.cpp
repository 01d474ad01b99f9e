#include "generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "generator_parts.h"

namespace pgbench {

namespace {

// Purposes of the random streams.
enum : std::uint64_t {
  kFamilies = 1,
  kComplexes,
  kHub,
  kHomologs,
  kEvalues,
  kDegrees,
  kEdges0,
  kEdges1,
  kOrder,
};

std::string protein_name(int species, int index) {
  std::string name(1, species == 0 ? 'A' : 'B');
  name += std::to_string(index);
  return name;
}

[[noreturn]] void refuse(const std::string& why) { throw std::invalid_argument(why); }

struct Homolog {
  int a;  // species-0 protein
  int b;  // species-1 protein
  bool must;  // planted (complex or hub): always passes the threshold
};

class Generator {
 public:
  explicit Generator(const GenOptions& o) : o_(o) { resolve(); }

  GenOutput run() {
    GenOutput out;
    degree_weights_ = power_weights(o_.proteins, 1.0 + o_.proteins / 1000.0, 10.0 / (o_.gamma_tenths - 10));
    // Ranks of the degree weights are given to random proteins, separately per species.
    for (int l = 0; l < o_.species; ++l) {
      Rng rng(o_.seed, kDegrees + 100 * static_cast<std::uint64_t>(l));
      std::vector<int> rank_of = iota(o_.proteins);
      rng.shuffle(rank_of);
      std::vector<std::uint64_t> w(static_cast<std::size_t>(o_.proteins));
      for (int p = 0; p < o_.proteins; ++p) {
        w[p] = degree_weights_[rank_of[static_cast<std::size_t>(p)]];
      }
      samplers_.emplace_back(w);
    }

    plant_complexes();
    plant_hub();
    if (o_.species == 2) make_homologs(out);

    std::vector<Edge> background0;
    EdgeSet e0 = make_edges(0, nullptr, &background0);
    out.interactions[0] = e0.size();
    out.int0 = interaction_text(0, e0);
    if (o_.species == 2) {
      EdgeSet e1 = make_edges(1, &background0, nullptr);
      out.interactions[1] = e1.size();
      out.int1 = interaction_text(1, e1);
      out.blast = blast_text();
      out.params = "species 2\nbeta 0.8\nblast 1e-07\nfn0 0.5\nfn1 0.5\n";
      out.vertices = passing_;
      out.homolog_pairs = static_cast<long long>(homologs_.size());
    } else {
      out.params = "species 1\nbeta 0.8\nblast 1e-07\nfn0 0.5\n";
      out.vertices = o_.proteins;
    }
    out.complex_members = complex_members_;
    for (int l = 0; l < o_.species; ++l) out.planted[l] = planted_text(l);
    return out;
  }

 private:
  static std::vector<int> iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = i;
    return v;
  }

  void resolve() {
    if (o_.species != 1 && o_.species != 2) refuse("species must be 1 or 2");
    if (o_.proteins < 8) refuse("at least 8 proteins per species");
    if (o_.proteins > kMaxProteins) refuse("more than 30000 proteins per species (the tool's limit)");
    if (o_.interactions < 0) o_.interactions = 8LL * o_.proteins;
    if (o_.homologs < 0) o_.homologs = 6LL * o_.proteins;
    if (o_.complexes < 0) o_.complexes = o_.proteins / 100;
    if (o_.gamma_tenths <= 15 || o_.gamma_tenths > 50) refuse("gamma must be in (1.5, 5]");
    if (o_.family_exponent_tenths < 0 || o_.family_exponent_tenths > 50) refuse("family exponent must be in [0, 5]");
    if (o_.max_family < 1) refuse("largest family must be at least 1");
    if (o_.weak_permille < 0 || o_.weak_permille > 999) refuse("weak share must be in [0, 999] permille");
    if (o_.conserved_permille < 0 || o_.conserved_permille > 1000) refuse("conserved share must be in [0, 1000] permille");
    if (o_.hub < 0 || o_.hub >= o_.proteins) refuse("a hub needs fewer partners than proteins per species");
    if (o_.complexes < 0) refuse("negative number of complexes");
    const long long all_pairs = static_cast<long long>(o_.proteins) * (o_.proteins - 1) / 2;
    if (o_.interactions > all_pairs / 4) refuse("too dense: at most a quarter of all protein pairs may interact");
    if (o_.interactions < o_.proteins / 2) refuse("too few interactions for every protein to occur");
    if (o_.species == 2) {
      if (o_.homologs < 1) refuse("two species need homology pairs");
      if (o_.homologs > all_pairs / 4) refuse("too many homology pairs for the number of proteins");
      passing_ = o_.homologs - (o_.homologs * o_.weak_permille + 500) / 1000;
      if (passing_ > kMaxVertices) refuse("more than 200000 homology pairs pass the threshold (the tool's limit)");
    }
    // Complexes take up to 12 proteins each; a hub needs one protein outside them.
    if (12LL * o_.complexes + (o_.hub > 0 ? 1 : 0) > o_.proteins) {
      refuse("too many complexes for the number of proteins");
    }
  }

  // Planted complexes: 4 to 12 proteins per species, paired one to one across
  // the species, 90% of their pairs interacting with high confidence in each.
  void plant_complexes() {
    Rng rng(o_.seed, kComplexes);
    std::vector<int> order[2];
    for (int l = 0; l < o_.species; ++l) {
      order[l] = iota(o_.proteins);
      rng.shuffle(order[l]);
    }
    std::size_t next = 0;
    for (int c = 0; c < o_.complexes; ++c) {
      const int size = 4 + rng.below_int(9);
      std::vector<int> members[2];
      for (int i = 0; i < size; ++i, ++next) {
        for (int l = 0; l < o_.species; ++l) members[l].push_back(order[l][next]);
      }
      complexes_[0].push_back(members[0]);
      complexes_[1].push_back(members[1]);
      complex_members_ += size;
    }
    for (int l = 0; l < o_.species; ++l) {
      taken_[l].assign(static_cast<std::size_t>(o_.proteins), false);
      for (std::size_t i = 0; i < next; ++i) taken_[l][order[l][i]] = true;
    }
  }

  // One protein per species with `hub` partners; partner i of the species-0
  // hub is homologous to partner i of the species-1 hub.
  void plant_hub() {
    if (o_.hub == 0) return;
    Rng rng(o_.seed, kHub);
    for (int l = 0; l < o_.species; ++l) {
      std::vector<int> free;
      for (int p = 0; p < o_.proteins; ++p) {
        if (!taken_[l][p]) free.push_back(p);
      }
      // One protein outside the complexes is the hub; its partners are any others.
      hub_[l] = free[rng.below(free.size())];
      std::vector<int> others;
      for (int p = 0; p < o_.proteins; ++p) {
        if (p != hub_[l]) others.push_back(p);
      }
      rng.shuffle(others);
      others.resize(static_cast<std::size_t>(o_.hub));
      hub_partners_[l] = std::move(others);
    }
  }

  // The homology pairs: planted pairs first, then the pairs of matched paralog
  // families (family j of species 0 with family j of species 1, every protein
  // of one with every protein of the other), then random pairs if the families
  // give too few; exactly `homologs` distinct pairs, `passing_` of them below
  // the threshold.
  void make_homologs(GenOutput& out) {
    std::unordered_set<std::uint64_t> seen;
    auto add = [&](int a, int b, bool must) {
      if (!seen.insert(ordered_key(a, b)).second) return false;
      homologs_.push_back(Homolog{a, b, must});
      return true;
    };
    for (std::size_t c = 0; c < complexes_[0].size(); ++c) {
      for (std::size_t i = 0; i < complexes_[0][c].size(); ++i) add(complexes_[0][c][i], complexes_[1][c][i], true);
    }
    if (o_.hub > 0) {
      add(hub_[0], hub_[1], true);
      for (int i = 0; i < o_.hub; ++i) {
        add(hub_partners_[0][i], hub_partners_[1][i], true);
      }
    }
    const long long must = static_cast<long long>(homologs_.size());
    if (must > passing_) refuse("the planted complexes and hub need more passing homology pairs than asked for");

    // Paralog families.
    Rng rng(o_.seed, kFamilies);
    const std::vector<std::uint64_t> size_weights =
        power_weights(o_.max_family, 1.0, o_.family_exponent_tenths / 10.0);
    const WeightedSampler family_size(size_weights);
    std::vector<std::vector<int>> families[2];
    for (int l = 0; l < 2; ++l) {
      std::vector<int> order = iota(o_.proteins);
      rng.shuffle(order);
      std::size_t at = 0;
      while (at < order.size()) {
        const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(family_size.sample(rng)) + 1,
                                                       order.size() - at);
        families[l].emplace_back(order.begin() + static_cast<long>(at), order.begin() + static_cast<long>(at + size));
        at += size;
      }
    }
    std::vector<std::uint64_t> cross;
    const std::size_t matched = std::min(families[0].size(), families[1].size());
    for (std::size_t f = 0; f < matched; ++f) {
      for (int a : families[0][f]) {
        for (int b : families[1][f]) cross.push_back(ordered_key(a, b));
      }
    }
    Rng pick(o_.seed, kHomologs);
    pick.shuffle(cross);
    for (std::uint64_t key : cross) {
      if (static_cast<long long>(homologs_.size()) >= o_.homologs) break;
      if (add(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu), false)) ++out.cross_family_pairs;
    }
    while (static_cast<long long>(homologs_.size()) < o_.homologs) {
      add(pick.below_int(o_.proteins), pick.below_int(o_.proteins), false);
    }

    // Which pairs pass: every planted pair, and a random choice of the others.
    std::vector<std::size_t> optional;
    for (std::size_t i = static_cast<std::size_t>(must); i < homologs_.size(); ++i) optional.push_back(i);
    Rng ev(o_.seed, kEvalues);
    ev.shuffle(optional);
    passes_.assign(homologs_.size(), false);
    for (std::size_t i = 0; i < static_cast<std::size_t>(must); ++i) passes_[i] = true;
    for (long long i = 0; i < passing_ - must; ++i) passes_[optional[i]] = true;
    evalue_exponent_.resize(homologs_.size());
    evalue_mantissa_.resize(homologs_.size());
    for (std::size_t i = 0; i < homologs_.size(); ++i) {
      evalue_mantissa_[i] = 1 + ev.below_int(9);
      if (homologs_[i].must) evalue_exponent_[i] = 30 + ev.below_int(71);         // 1e-30 .. 9e-100
      else if (passes_[i]) evalue_exponent_[i] = 8 + ev.below_int(93);            // 1e-08 .. 9e-100
      else evalue_exponent_[i] = 4 + ev.below_int(3);                             // 1e-04 .. 9e-06
    }
    partners_in_1_.assign(static_cast<std::size_t>(o_.proteins), {});
    for (std::size_t i = 0; i < homologs_.size(); ++i) {
      if (passes_[i]) partners_in_1_[homologs_[i].a].push_back(homologs_[i].b);
    }
  }

  // One species' interactions: the planted complexes and hub; in species 1,
  // copies of species-0 edges onto homologous proteins (conserved
  // interactions); one interaction for every protein that has none yet; then
  // power-law (Chung-Lu) pairs until the count is reached.
  EdgeSet make_edges(int l, const std::vector<Edge>* species0_background, std::vector<Edge>* background) {
    Rng rng(o_.seed, l == 0 ? kEdges0 : kEdges1);
    EdgeSet edges(o_.proteins);
    for (const auto& members : complexes_[l]) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
          if (rng.chance(900)) edges.add(members[i], members[j], high_confidence(rng));
        }
      }
    }
    if (o_.hub > 0) {
      for (int p : hub_partners_[l]) edges.add(hub_[l], p, any_confidence(rng));
    }
    const long long planted = edges.size();
    if (planted > o_.interactions) refuse("more planted interactions than interactions asked for");
    if (species0_background != nullptr) {
      const long long budget = o_.interactions - planted - o_.proteins / 2;
      long long copied = 0;
      for (const Edge& e : *species0_background) {
        if (copied >= budget) break;
        if (!rng.chance(o_.conserved_permille)) continue;
        const auto& pa = partners_in_1_[e.a];
        const auto& pb = partners_in_1_[e.b];
        if (pa.empty() || pb.empty()) continue;
        const int a = pa[rng.below(pa.size())];
        const int b = pb[rng.below(pb.size())];
        if (edges.add(a, b, any_confidence(rng))) ++copied;
      }
    }
    const WeightedSampler& sampler = samplers_[l];
    for (int p = 0; p < o_.proteins && edges.size() < o_.interactions; ++p) {
      if (edges.degree(p) > 0) continue;
      while (!edges.add(p, sampler.sample(rng), any_confidence(rng))) {
      }
    }
    for (int p = 0; p < o_.proteins; ++p) {
      if (edges.degree(p) == 0) refuse("too few interactions for every protein to occur");
    }
    while (edges.size() < o_.interactions) edges.add(sampler.sample(rng), sampler.sample(rng), any_confidence(rng));
    if (background != nullptr) {
      background->assign(edges.edges().begin() + static_cast<long>(planted), edges.edges().end());
    }
    return edges;
  }

  std::string header() const {
    std::string text = "# pairgrove-gen";
    auto field = [&text](const char* name, long long value) {
      text += ' ';
      text += name;
      text += '=';
      text += std::to_string(value);
    };
    field("seed", static_cast<long long>(o_.seed));
    field("species", o_.species);
    field("proteins", o_.proteins);
    field("interactions", o_.interactions);
    if (o_.species == 2) {
      field("homologs", o_.homologs);
      field("weak-permille", o_.weak_permille);
      field("conserved-permille", o_.conserved_permille);
      field("family-exponent-tenths", o_.family_exponent_tenths);
      field("max-family", o_.max_family);
    }
    field("complexes", o_.complexes);
    field("hub", o_.hub);
    field("gamma-tenths", o_.gamma_tenths);
    text += '\n';
    return text;
  }

  std::string interaction_text(int l, EdgeSet& edges) const {
    Rng rng(o_.seed, kOrder + 100 * static_cast<std::uint64_t>(l));
    std::vector<Edge>& list = edges.edges();
    rng.shuffle(list);
    std::string text = header();
    text.reserve(text.size() + list.size() * 20);
    for (Edge e : list) {
      if (rng.chance(500)) std::swap(e.a, e.b);
      text += protein_name(l, e.a);
      text += ' ';
      text += protein_name(l, e.b);
      text += ' ';
      text += confidence_text(e.milli);
      text += '\n';
    }
    return text;
  }

  std::string planted_text(int l) const {
    std::string text;
    for (std::size_t c = 0; c < complexes_[l].size(); ++c) {
      text += 'c' + std::to_string(c + 1) + '\t' + std::to_string(complexes_[l][c].size());
      for (int p : complexes_[l][c]) text += '\t' + protein_name(l, p);
      text += '\n';
    }
    return text;
  }

  std::string blast_text() const {
    Rng rng(o_.seed, kOrder + 1000);
    std::vector<std::size_t> order(homologs_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    rng.shuffle(order);
    std::string text = header();
    text.reserve(text.size() + order.size() * 24);
    for (std::size_t i : order) {
      char evalue[16];
      std::snprintf(evalue, sizeof evalue, "%de-%02d", evalue_mantissa_[i], evalue_exponent_[i]);
      text += protein_name(0, homologs_[i].a);
      text += ' ';
      text += protein_name(1, homologs_[i].b);
      text += ' ';
      text += evalue;
      text += '\n';
    }
    return text;
  }

  GenOptions o_;
  long long passing_ = 0;
  long long complex_members_ = 0;
  std::vector<std::uint64_t> degree_weights_;
  std::vector<WeightedSampler> samplers_;
  std::vector<std::vector<int>> complexes_[2];
  std::vector<bool> taken_[2];
  int hub_[2] = {-1, -1};
  std::vector<int> hub_partners_[2];
  std::vector<Homolog> homologs_;
  std::vector<bool> passes_;
  std::vector<int> evalue_exponent_;
  std::vector<int> evalue_mantissa_;
  std::vector<std::vector<int>> partners_in_1_;
};

}  // namespace

GenOutput generate(const GenOptions& options) { return Generator(options).run(); }

}  // namespace pgbench
