#include "run/driver.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/context.h"
#include "common/limits.h"
#include "graph/alignment_graph.h"
#include "input/homologs.h"
#include "search/search_driver.h"
#include "significance/thresholds.h"
#include "input/interactions.h"
#include "run/params.h"

namespace pg {

namespace {

void print_banner() {
  std::printf("Pairgrove %s\n", kVersion);
  std::printf("A tool for finding conserved protein complexes across interaction networks\n");
  std::printf("Comparative network analysis\n");
  std::printf("\n");
}

void print_usage() {
  std::printf("Usage: -i <input prefix> -o <o_prefix> [-s] [-d]\n");
  std::printf(" See supplied readme for input files format documentation\n");
  std::printf(" -d: Debug mode: Stop after finding ~%d 1st clusters. Disable simulations\n",
              kDbgSolLimit);
}

void parse_options(RunContext& ctx, int argc, char** argv) {
  int option;
  while ((option = ::getopt(argc, argv, "i:o:sd")) != -1) {
    switch (option) {
      case 'i':
        ctx.run.i_prefix = optarg;
        break;
      case 'o':
        ctx.run.o_prefix = optarg;
        break;
      case 's':
        break;
      case 'd':
        ctx.run.simulation = 0;
        ctx.run.dbg_fast_results_opt = true;
        std::printf("WARNING: DBG mode, stopping after getting 1st %d clusters\n", kDbgSolLimit);
        std::printf("WARNING: Simulations disabled\n");
        break;
      default:  // getopt has reported it on standard error
        break;
    }
  }
}

void read_inputs(RunContext& ctx) {
  read_homologs(ctx, ctx.run.i_prefix);
  read_interactions(ctx, ctx.run.i_prefix);
}

}  // namespace

int run_main(int argc, char** argv) {
  print_banner();
  if (argc <= 1) {
    print_usage();
    return 0;
  }
  auto ctx = std::make_unique<RunContext>();
  parse_options(*ctx, argc, argv);

  read_params(*ctx, ctx->run.i_prefix);
  std::printf("STATUS: Reading data\n");
  ::srand48(static_cast<long>(kRandomSeed));
  read_inputs(*ctx);

  if (ctx->run.simulation != 0) {
    // Learn the thresholds from two searches over randomised data, then read
    // the inputs again to restore the real vertices and networks.
    std::printf("STATUS: Building graph for random runs\n");
    build_graph(*ctx, ctx->run.o_prefix);
    clear_samples(*ctx);
    for (int pass = 1; pass <= 2; ++pass) {
      std::printf("STATUS: Searching complexes in randomized graphs (i%d/%d)\n", pass, 2);
      bfs_search(*ctx, ctx->run.o_prefix);
    }
    compute_thresholds(*ctx);
    ctx->run.simulation = 0;
    read_inputs(*ctx);
  }

  std::printf("STATUS: Building graph\n");
  std::fflush(stdout);
  build_graph(*ctx, ctx->run.o_prefix);
  std::printf("STATUS: Searching for complexes\n");
  std::fflush(stdout);
  bfs_search(*ctx, ctx->run.o_prefix);
  std::printf("STATUS: Finished\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace pg
