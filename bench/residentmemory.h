#pragma once

#include <cstdio>
#include <cstring>

// The process's resident memory from /proc/self/status, in MiB: now (VmRSS) and the peak so far
// (VmHWM). 0 where the file cannot be read.
struct ResidentMemory {
    double nowMiB = 0;
    double peakMiB = 0;

    static ResidentMemory Read() {
        ResidentMemory memory;
        std::FILE* status = std::fopen("/proc/self/status", "r");
        if (status == nullptr) {
            return memory;
        }
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            long kib = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) {
                memory.nowMiB = static_cast<double>(kib) / 1024.0;
            } else if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
                memory.peakMiB = static_cast<double>(kib) / 1024.0;
            }
        }
        std::fclose(status);
        return memory;
    }
};
