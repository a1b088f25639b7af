// The installer's LZHUF decoder on any bytes, from memory to memory. Whatever the bytes, it
// never reads past its tables or its ring (the sanitizers watch), asks for input once after
// its end, and stops: at most 59 bytes past the length its header claims, and a
// length the input cannot back is cut a few bytes after the input runs out. The same bytes,
// compressed by the lzhuf tool's encoder, expand back to exactly themselves.
#include <algorithm>
#include <string>
#include <vector>

#include "encoder.h"
#include "fuzz_root.h"
#include "lzhuf.h"

namespace {

struct MemoryInput : LzhufInput {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    size_t pastEnd = 0;   // asked for input after it ended: once is enough
    MemoryInput(const uint8_t* d, size_t n) : data(d), size(n) {}
    size_t read(BYTE* buffer, size_t n) override {
        if (at == size) pastEnd++;
        n = std::min(n, size - at);
        std::copy(data + at, data + at + n, buffer);
        at += n;
        return n;
    }
};

struct BoundedOutput : LzhufOutput {
    std::vector<uint8_t> bytes;
    size_t limit;
    explicit BoundedOutput(size_t max) : limit(max) {}
    void write(const BYTE* b, size_t count) override {
        FUZZ_CHECK(bytes.size() + count <= limit, "output past " + std::to_string(limit) + " bytes");
        bytes.insert(bytes.end(), b, b + count);
    }
};

uint32_t headerLength(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    return (uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 |
           (uint32_t)data[3] << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    w16fuzz::root();   // "Unable to read" is answered, not shown

    // Each symbol takes at least one bit and gives at most 60 bytes; the decoder may read 16
    // made-up zero bytes (plus its two-byte look-ahead) before it gives up on a short stream.
    const uint32_t claimed = headerLength(data, size);
    const uint64_t backed = 60ull * 8 * (size + 16 + 2);
    const uint64_t limit = std::min<uint64_t>((uint64_t)claimed + 59, backed);
    MemoryInput input(data, size);
    BoundedOutput output((size_t)limit);
    DWORD length = decodeStream(input, output);
    FUZZ_CHECK(length == claimed, "");
    FUZZ_CHECK(input.pastEnd <= 1, std::to_string(input.pastEnd));
    if (size >= 4 && output.bytes.size() < claimed)
        FUZZ_CHECK(input.at == size, "stopped early with input left");

    std::vector<unsigned char> packed;
    FUZZ_CHECK(compressBytes(data, size, packed), "");
    MemoryInput again(packed.data(), packed.size());
    BoundedOutput back(size + 1);
    FUZZ_CHECK(decodeStream(again, back) == size, "");
    FUZZ_CHECK(back.bytes == std::vector<uint8_t>(data, data + size), "round trip differs");
    return 0;
}
