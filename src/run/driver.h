// The run driver: banner, command line and the phases of a run in order.
#pragma once

namespace pg {

// Runs the tool with the given command line; returns the exit status, that
// of a fatal stop included (whose outputs are discarded).
int run_main(int argc, char** argv);

}  // namespace pg
