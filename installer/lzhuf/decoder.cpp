#include "decoder.h"

#include <cstring>

using namespace lzhuf;

namespace {

constexpr size_t INPUT_BLOCK = 65536;
constexpr size_t OUTPUT_BLOCK = 65536;
// A valid stream is never read more than two bytes past its end (the look-ahead of the 16-bit
// bit buffer the method was written for); a stream that needs 17 more is damaged or claims a
// length it does not hold.
constexpr uint64_t OVERRUN_LIMIT = 16;

}  // namespace

// The output is one block with the last N bytes written before it: a match is a copy from
// behind the write position, without the ring's wrap. The bits are a 64-bit buffer, most
// significant first, topped up to at least 56 bits before each symbol: a symbol takes at most
// 36 (the adaptive tree is a Huffman tree of at most 0x8000 weight, so no leaf lies deeper
// than 22, and a position takes 14).
struct LzhufDecoder::State {
    explicit State(LzhufInput& source) : input(source) {}
    LzhufInput& input;
    Model model;
    uint64_t bits = 0;
    int count = 0;               // valid bits at the top of `bits`; the rest are the next bits
    uint64_t fed = 0;            // bytes put into `bits`, zeros after the end included
    uint64_t taken = 0;          // bytes the input gave
    bool ended = false;
    const BYTE* inAt = in;
    const BYTE* inEnd = in;
    BYTE in[INPUT_BLOCK];        // read from inAt to inEnd
    BYTE out[N + OUTPUT_BLOCK + F + 8];
};

namespace {

using State = LzhufDecoder::State;

uint64_t loadBigEndian(const BYTE* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// Keeps the unread rest and reads behind it until 8 bytes are there or the input ends.
void topUp(State& s) {
    size_t rest = (size_t)(s.inEnd - s.inAt);
    std::memmove(s.in, s.inAt, rest);
    s.inAt = s.in;
    while (rest < 8) {
        size_t n = s.input.read(s.in + rest, INPUT_BLOCK - rest);
        if (n == 0) {
            s.ended = true;
            break;
        }
        rest += n;
        s.taken += n;
    }
    s.inEnd = s.in + rest;
}

void refill(State& s) {
    if (s.inEnd - s.inAt < 8 && !s.ended) topUp(s);
    if (s.inEnd - s.inAt >= 8) {
        // bits already below `count` are the same next bits again, so OR-ing keeps them
        s.bits |= loadBigEndian(s.inAt) >> s.count;
        int bytes = (63 - s.count) >> 3;
        s.inAt += bytes;
        s.fed += (uint64_t)bytes;
        s.count += bytes * 8;
        return;
    }
    while (s.count <= 56) {
        uint64_t b = s.inAt < s.inEnd ? *s.inAt++ : 0;
        s.bits |= b << (56 - s.count);
        s.count += 8;
        s.fed++;
    }
}

int takeByte(State& s) {
    if (s.inAt == s.inEnd && !s.ended) topUp(s);
    return s.inAt < s.inEnd ? *s.inAt++ : -1;
}

inline int symbol(State& s) {
    const WORD* child = s.model.nodeChild;
    uint64_t bits = s.bits;
    WORD path[N_CHAR];   // deep enough for any tree of N_CHAR leaves
    int used = 0;
    unsigned c = child[R];
    for (;;) {
        unsigned node = c + (unsigned)(bits >> 63);
        path[used++] = (WORD)node;
        bits <<= 1;
        c = child[node];
        if (c >= (unsigned)T) break;
    }
    s.bits = bits;
    s.count -= used;
    c -= T;
    updateModelAlong(s.model, (int)c, path, used);
    return (int)c;
}

// The upper six bits' code and the lower six bits: the next n + 6 bits of the stream.
inline int position(State& s) {
    unsigned b = (unsigned)(s.bits >> 56);
    int n = positionCodeLength[b] + 6;
    unsigned low = (unsigned)(s.bits >> (64 - n)) & 63;
    s.bits <<= n;
    s.count -= n;
    return positionHigh[b] * 64 + (int)low;
}

// Whether the stream, read as the 16-bit bit buffer reads it, would have needed more than
// OVERRUN_LIMIT bytes past its end by now.
bool ranDry(const State& s) {
    uint64_t consumed = s.fed * 8 - (uint64_t)s.count;
    uint64_t needed = consumed == 0 ? 2 : (consumed - 1) / 8 + 2;
    uint64_t body = s.taken >= 4 ? s.taken - 4 : 0;
    return needed > body + OVERRUN_LIMIT;
}

}  // namespace

LzhufDecoder::LzhufDecoder(LzhufInput& input) : s_(std::make_unique<State>(input)) {}

bool LzhufDecoder::ranPastEnd() const {
    uint64_t consumed = s_->fed * 8 - (uint64_t)s_->count;
    uint64_t body = s_->taken >= 4 ? s_->taken - 4 : 0;
    return consumed > body * 8;
}
LzhufDecoder::~LzhufDecoder() = default;

bool LzhufDecoder::readHeader(DWORD& length) {
    length = 0;
    for (int i = 0; i < 4; i++) {
        int b = takeByte(*s_);
        if (b < 0) {
            length = 0;
            return false;
        }
        length |= (DWORD)b << (8 * i);
    }
    return true;
}

uint64_t LzhufDecoder::expand(DWORD length, LzhufOutput& output) {
    if (length == 0) return 0;
    State& s = *s_;
    initModel(s.model);
    // the ring before the start: positions 4036..4095 never written, then 0..4035 spaces
    BYTE* const start = s.out + N;
    std::memset(s.out, 0, F);
    std::memset(s.out + F, FILL_BYTE, START_POSITION);
    BYTE* at = start;
    BYTE* const full = start + OUTPUT_BLOCK;
    uint64_t count = 0, mark = 0;
    while (count < length) {
        refill(s);
        int c = symbol(s);
        if (c < 256) {
            *at++ = (BYTE)c;
            count++;
        } else {
            int distance = position(s) + 1;
            int n = matchLength(c);
            const BYTE* from = at - distance;
            if (distance >= 8) {
                // whole words; the few bytes written past the match are overwritten later
                for (int k = 0; k < n; k += 8) std::memcpy(at + k, from + k, 8);
            } else {
                for (int k = 0; k < n; k++) at[k] = from[k];
            }
            at += n;
            count += (uint64_t)n;
        }
        if (count > mark) {
            output.progress(PROGRESS_STEP);
            mark += PROGRESS_STEP;
        }
        if (at >= full) {
            output.write(start, (size_t)(at - start));
            std::memmove(s.out, at - N, N);
            at = start;
        }
        if (s.ended && ranDry(s)) break;
    }
    if (at > start) output.write(start, (size_t)(at - start));
    return count;
}

int LzhufDecoder::readBit() {
    if (s_->count < 1) refill(*s_);
    int bit = (int)(s_->bits >> 63);
    s_->bits <<= 1;
    s_->count--;
    return bit;
}

int LzhufDecoder::readByte() {
    if (s_->count < 8) refill(*s_);
    int b = (int)(s_->bits >> 56);
    s_->bits <<= 8;
    s_->count -= 8;
    return b;
}

int LzhufDecoder::decodeSymbol() {
    refill(*s_);
    return symbol(*s_);
}

int LzhufDecoder::decodePosition() {
    refill(*s_);
    return position(*s_);
}
