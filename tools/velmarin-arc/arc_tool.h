// tools/velmarin-arc/arc_tool.h: the archive tool as a function, so that its
// tests and the fuzzers run it in their own process.
#pragma once

namespace velmarin {

// The whole command line of velmarin-arc (argv[0] is the program's name);
// returns the exit code.
int ArcToolMain(int argc, char **argv);

}  // namespace velmarin
