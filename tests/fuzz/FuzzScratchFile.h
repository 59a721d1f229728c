#pragma once
// The input's bytes as a file, written again for each input: the readers
// that take a path (or run a reader program on it) read them there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

struct FuzzScratchFile {
    std::string path;
    FuzzScratchFile()
    {
        char name[] = "/tmp/fuzz-merge-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        path = name;
    }
    ~FuzzScratchFile() { unlink(path.c_str()); }
    FuzzScratchFile(const FuzzScratchFile&) = delete;
    FuzzScratchFile& operator=(const FuzzScratchFile&) = delete;
    void Write(const std::uint8_t* data, std::size_t size) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
            std::abort();
    }
};
