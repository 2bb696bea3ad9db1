// The main of every benchmark program that has none of its own (the linker takes it from the
// library only then).
#include "bench_report.h"

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }
