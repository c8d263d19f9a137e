// Step timestamps of a benchmark build. Built with CFGPAGE_BENCH_TIMESTAMPS
// (only the benchmark's tree sets it), markStep notes the performance counter,
// in milliseconds, under a step's name, and writeStepMarks writes the notes,
// one "name milliseconds" line each, to the file named by the environment
// variable CFGPAGE_BENCH_TIMESTAMPS. The counter is the system's, so the
// benchmark driver can set the times against its own. In every other build
// both do nothing.
#pragma once

#ifdef CFGPAGE_BENCH_TIMESTAMPS
void markStep(const char *name);
void writeStepMarks();
#else
inline void markStep(const char *) {}
inline void writeStepMarks() {}
#endif
