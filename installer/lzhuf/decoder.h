// The LZHUF decoder: a 4-byte little-endian length, then the bit stream of the LZHUF method
// (LZSS over a 4096-byte ring, literals and lengths in an adaptive Huffman code). It reads and
// writes in blocks and knows nothing of files or boxes: the installer and the lzhuf tool give
// it their streams and report what goes wrong in their own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lzhuf_model.h"

// Where the decoder takes its bytes from.
struct LzhufInput {
    virtual size_t read(BYTE* buffer, size_t size) = 0;   // bytes given; 0 at the end
};

// Where it puts them, and how far it has got.
struct LzhufOutput {
    virtual void write(const BYTE* bytes, size_t count) = 0;
    // Once for every 16,384 bytes of output begun, as the installer's progress counts them.
    virtual void progress(DWORD bytes) {}
};

class LzhufDecoder {
public:
    static constexpr DWORD PROGRESS_STEP = 16384;

    explicit LzhufDecoder(LzhufInput& input);
    ~LzhufDecoder();
    LzhufDecoder(const LzhufDecoder&) = delete;
    LzhufDecoder& operator=(const LzhufDecoder&) = delete;

    // The length of the header; false when the input ends within its 4 bytes.
    bool readHeader(DWORD& length);
    // Expands the body into output. It holds `length` bytes (up to 59 more when a damaged stream
    // ends in a match); a stream that ends early stops a few bytes past its end instead of making
    // up the rest of a length it cannot back. Gives the number of bytes written.
    uint64_t expand(DWORD length, LzhufOutput& output);
    // Whether the expansion took bits past the input's last byte: a whole stream never does (its
    // last byte carries the padding), so the stream was cut or claims more than it holds.
    bool ranPastEnd() const;

    // The steps, one at a time; missing input reads as zero bits.
    int readBit();          // 0 or 1
    int readByte();         // 0..255
    int decodeSymbol();     // 0..313, the model updated
    int decodePosition();   // 0..4095

    struct State;   // the model, the buffers and the bits, in decoder.cpp

private:
    std::unique_ptr<State> s_;
};
