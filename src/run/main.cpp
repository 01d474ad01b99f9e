/*
 * Hands the command line to pg::run_main and returns its status as the process's exit status.
 */
#include "run/driver.h"

int main(int argc, char** argv) { return pg::run_main(argc, argv); }
