// The hand-made runs of pairgrove-report's tests, and helpers to read pages.
//
// The two-species run (9 vertices, 3 complexes). Species 0 proteins A..H,
// species 1 proteins S..Z. Vertex C|Y and C|Z share C; E|U and F|U share U.
//   complex 1 (A|W B|X C|Y C|Z): A|W-B|X both; A|W-C|Y species 0, shared
//     neighbour in 1; B|X-C|Y species 1 only; C|Y-C|Z species 1, same protein
//     in 0; B|X-C|Z species 0 only.
//   complex 2 (A|W B|X D|V E|U F|U): A|W-B|X both; D|V-E|U both; D|V-A|W
//     species 1, shared neighbour in 0; E|U-B|X species 0, shared neighbour in
//     1; E|U-F|U species 0, same protein in 1.
//   complex 3 (A|W D|V G|T H|S): G|T-H|S both; H|S-A|W species 0 only.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support.h"

namespace report_fixtures {

using Json = nlohmann::json;

inline const char* const kComplexes =
    "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\t"
    "species1_protein_count\tspecies1_interactions\tspecies1_proteins\tfamily\n"
    "1\t50.500000\t30.000000\t4\t3\t3\tA,B,C\t4\t4\tW,X,Y,Z\t1\n"
    "2\t40.250000\t35.000000\t5\t5\t4\tA,B,D,E,F\t4\t3\tU,V,W,X\t2\n"
    "3\t31.125000\t30.000000\t4\t4\t2\tA,D,G,H\t4\t1\tS,T,V,W\t1\n";

inline const char* const kNodes =
    "name\tspecies0_protein\tspecies1_protein\tcomplexes\tbest_complex\tbest_score\n"
    "A|W\tA\tW\t1,2,3\t1\t50.500000\n"
    "B|X\tB\tX\t1,2\t1\t50.500000\n"
    "C|Y\tC\tY\t1\t1\t50.500000\n"
    "C|Z\tC\tZ\t1\t1\t50.500000\n"
    "D|V\tD\tV\t2,3\t2\t40.250000\n"
    "E|U\tE\tU\t2\t2\t40.250000\n"
    "F|U\tF\tU\t2\t2\t40.250000\n"
    "G|T\tG\tT\t3\t3\t31.125000\n"
    "H|S\tH\tS\t3\t3\t31.125000\n";

inline const char* const kEdges =
    "source\ttarget\tcomplex\tspecies0_relation\tspecies0_confidence\tspecies1_relation\tspecies1_confidence\n"
    "A|W\tB|X\t1\tinteraction\t0.9\tinteraction\t0.8\n"
    "A|W\tC|Y\t1\tinteraction\t0.9\tshared neighbour\t\n"
    "B|X\tC|Y\t1\tnone\t\tinteraction\t0.7\n"
    "C|Y\tC|Z\t1\tsame protein\t\tinteraction\t0.9\n"
    "B|X\tC|Z\t1\tinteraction\t0.5\tnone\t\n"
    "A|W\tB|X\t2\tinteraction\t0.9\tinteraction\t0.8\n"
    "D|V\tE|U\t2\tinteraction\t0.9\tinteraction\t0.9\n"
    "D|V\tA|W\t2\tshared neighbour\t\tinteraction\t0.9\n"
    "E|U\tB|X\t2\tinteraction\t0.6\tshared neighbour\t\n"
    "E|U\tF|U\t2\tinteraction\t0.9\tsame protein\t\n"
    "G|T\tH|S\t3\tinteraction\t0.9\tinteraction\t0.9\n"
    "H|S\tA|W\t3\tinteraction\t0.9\tnone\t\n";

// A full run's standard output for the same complexes (learned thresholds),
// written to out/run: 8 proteins of each species in complexes (A..H, S..Z)
// after the overlap filter, more before.
inline const char* const kLog =
    "Pairgrove v1.15\n"
    "Params: data/toy out/run beta=0.8 factor=2,2,-1 th=1e-07\n"
    "STATUS: Reading data\n"
    "Uniq homologs pairs = 12\n"
    "40 interactions for species 0 on 20 genes\n"
    "35 interactions for species 1 on 18 genes\n"
    "Finished building graph on 99 edges, 11 vertices\n"
    "NET_TH: 0 0 0 0 29.5 33.25 36 40 44 48 52 56 60 64 68 72.5 \n"
    "17 interactions for species 0 on 20 genes\n"
    "Finished building graph on 30 edges, 10 vertices\n"
    "species 0: 10 distinct proteins in complexes\n"
    "species 1: 9 distinct proteins in complexes\n"
    "before filtering 7 sols\n"
    "found 5 significant networks\n"
    "found 3 filtered networks\n"
    "Complex 1 score: 50.500000\n"
    "Complex 2 score: 40.250000\n"
    "Complex 3 score: 31.125000\n"
    "species 0: 8 distinct proteins in complexes\n"
    "species 1: 8 distinct proteins in complexes\n"
    "STATUS: Finished\n";

// The same complexes of a one-species run.
inline const char* const kComplexes1 =
    "complex\tscore\tthreshold\tvertices\tspecies0_protein_count\tspecies0_interactions\tspecies0_proteins\tfamily\n"
    "1\t20.000000\t10.000000\t4\t4\t4\tP,Q,R,S\t1\n";
inline const char* const kNodes1 =
    "name\tspecies0_protein\tcomplexes\tbest_complex\tbest_score\n"
    "P\tP\t1\t1\t20.000000\nQ\tQ\t1\t1\t20.000000\nR\tR\t1\t1\t20.000000\nS\tS\t1\t1\t20.000000\n";
inline const char* const kEdges1 =
    "source\ttarget\tcomplex\tspecies0_relation\tspecies0_confidence\n"
    "P\tQ\t1\tinteraction\t0.9\nP\tR\t1\tinteraction\t0.9\nQ\tR\t1\tinteraction\t0.9\nR\tS\t1\tinteraction\t0.9\n";

inline pgtest::RunResult run_report(const std::vector<std::string>& args, const std::string& cwd) {
  return pgtest::run_program(PAIRGROVE_REPORT_EXE, args, cwd);
}

// The part of text from the first occurrence of start to the next end (inclusive).
inline std::string between(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t a = text.find(start);
  if (a == std::string::npos) return "";
  const std::size_t b = text.find(end, a);
  return b == std::string::npos ? "" : text.substr(a, b + end.size() - a);
}

inline std::string figure(const std::string& page, int number) {
  return between(page, "<figure class=\"complex\" id=\"complex-" + std::to_string(number) + "\"", "</figure>");
}

// The vertices of a drawing, by their data-v attributes.
inline std::vector<std::string> drawn_vertices(const std::string& figure_html) {
  std::vector<std::string> names;
  const std::string key = "class=\"node vertex\" data-v=\"";
  for (std::size_t at = figure_html.find(key); at != std::string::npos; at = figure_html.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    names.push_back(figure_html.substr(start, figure_html.find('"', start) - start));
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The page's data: the JSON of its data element (null when there is none).
inline Json page_data(const std::string& page) {
  const std::string start = "<script type=\"application/json\" id=\"pairgrove-data\">";
  const std::size_t a = page.find(start);
  if (a == std::string::npos) return Json();
  const std::size_t b = page.find("</script>", a);
  std::string text = page.substr(a + start.size(), b - a - start.size());
  for (std::size_t at = text.find("<\\/"); at != std::string::npos; at = text.find("<\\/", at)) text.erase(at + 1, 1);
  return Json::parse(text);
}

// The proteins of a member list of the page's data: each protein is a number
// in the species' dictionary, written with data["width"] letters of
// 0-9, A-Z, a-z, '-', '_' (most significant first).
inline std::vector<std::string> decoded_members(const Json& data, int species, const std::string& code) {
  const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
  const std::size_t width = data["width"].get<std::size_t>();
  std::vector<std::string> ids;
  for (std::size_t k = 0; k + width <= code.size(); k += width) {
    std::size_t value = 0;
    for (std::size_t j = 0; j < width; ++j) value = value * 64 + letters.find(code[k + j]);
    ids.push_back(data["proteins"][species][value][0].get<std::string>());
  }
  return ids;
}

// The figure with that HTML id ("complex-3", "selected-1").
inline std::string figure_by_id(const std::string& page, const std::string& id) {
  return between(page, "<figure class=\"complex\" id=\"" + id + "\"", "</figure>");
}

}  // namespace report_fixtures
