#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

// CPU time (ns) the process `pid` has run so far; 0 when it cannot be read.
inline long long processCpuNs(long long pid)
{
    if (pid <= 0)
        return 0;
    std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    f >> ns;
    return ns;
}

// Adds the server backend's CPU per iteration to a PostgreSQL benchmark's counters.
struct ServerCpu
{
    benchmark::State &state;
    long long pid;
    long long start;
    ServerCpu(benchmark::State &s, long long backend)
        : state(s)
        , pid(backend)
        , start(processCpuNs(backend))
    { }
    ~ServerCpu()
    {
        if (pid > 0 && state.iterations() > 0)
            state.counters["srv_cpu_us"] = double(processCpuNs(pid) - start) / 1000.0 / double(state.iterations());
    }
};
