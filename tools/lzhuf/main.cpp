// lzhuf: makes and checks the installation disk's compressed files.
//   lzhuf compress IN OUT   compresses the host file IN into OUT
//   lzhuf expand IN OUT     expands IN into OUT with the installer's own decoder
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "encoder.h"
#include "decoder.h"

namespace {

// Appends to bytes without clearing it. fread gives 0 both at the end and on an error, so ferror
// tells them apart; after a failure bytes may hold part of the file.
bool readWhole(const char* path, std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Borrows its FILE*: expand opens it and closes it, after the decoder's last read.
struct StdioInput : LzhufInput {
    FILE* f;
    size_t read(BYTE* buffer, size_t size) override { return std::fread(buffer, 1, size, f); }
};
// write returns nothing, so a short fwrite shows only in the stream's error flag, which stays set
// until expand tests it.
struct StdioOutput : LzhufOutput {
    FILE* f;
    void write(const BYTE* bytes, size_t count) override { std::fwrite(bytes, 1, count, f); }
};

// Opens OUT only once the compressed bytes are complete in memory, so an unreadable or too long IN
// leaves an existing OUT as it was.
int compress(const char* inPath, const char* outPath) {
    std::vector<unsigned char> in, out;
    if (!readWhole(inPath, in)) {
        std::fprintf(stderr, "lzhuf: can't read %s\n", inPath);
        return 1;
    }
    if (!compressBytes(in.data(), in.size(), out)) {
        std::fprintf(stderr, "lzhuf: %s is too long (4 GB at most)\n", inPath);
        return 1;
    }
    FILE* f = std::fopen(outPath, "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose flushes what stdio still buffers, so a full disk may show only here; it runs even
    // after a short fwrite, to release the file.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "lzhuf: can't write %s\n", outPath);
        return 1;
    }
    return 0;
}

int expand(const char* inPath, const char* outPath) {
    StdioInput input;
    input.f = std::fopen(inPath, "rb");
    if (!input.f) {
        std::fprintf(stderr, "lzhuf: can't read %s\n", inPath);
        return 1;
    }
    StdioOutput output;
    output.f = std::fopen(outPath, "wb");
    if (!output.f) {
        std::fclose(input.f);
        std::fprintf(stderr, "lzhuf: can't write %s\n", outPath);
        return 1;
    }
    // the decoder hands over whole 64 KiB blocks: each one system call, not split by stdio
    std::setvbuf(output.f, nullptr, _IONBF, 0);
    LzhufDecoder decoder(input);
    DWORD length;
    // length has no value until the header is read, so it is used only when header is true.
    bool header = decoder.readHeader(length);
    bool whole = header;
    if (!header) std::fprintf(stderr, "lzhuf: %s: Unable to read\n", inPath);
    else decoder.expand(length, output);
    if (header && decoder.ranPastEnd()) {
        std::fprintf(stderr, "lzhuf: %s: it ends before its %lu bytes\n", inPath, (unsigned long)length);
        whole = false;
    }
    std::fclose(input.f);
    // Asked before fclose, after which the stream may no longer be used.
    bool ok = !std::ferror(output.f);
    if (std::fclose(output.f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "lzhuf: can't write %s\n", outPath);
    return ok && whole ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Four arguments: the program's name, the command and two paths.
    if (argc == 4 && std::strcmp(argv[1], "compress") == 0) return compress(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "expand") == 0) return expand(argv[2], argv[3]);
    std::fprintf(stderr, "usage: lzhuf compress IN OUT\n       lzhuf expand IN OUT\n");
    return 2;
}
