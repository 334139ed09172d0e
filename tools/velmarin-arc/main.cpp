// tools/velmarin-arc/main.cpp: the archive tool's program (see arc_tool.cpp).
#include "arc_tool.h"

int main(int argc, char **argv) { return velmarin::ArcToolMain(argc, argv); }
