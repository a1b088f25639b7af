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
constexpr int STEP_BITS = 36;   // the most bits a symbol and its position take

// The first TABLE_BITS levels of the tree are decoded at once, by the next TABLE_BITS bits.
// Seven levels hold most symbols of text whole; more make each move near the root refill
// more of the table than the walk saves.
constexpr int TABLE_BITS = 7;

// Where the next TABLE_BITS bits lead from the root: the last node of the table they reach
// (its path from the root is kept with the node), and its child, a leaf (symbol + T) or the
// subtree the walk goes on in.
struct TableEntry {
    WORD node;
    WORD next;
    WORD length;
};

}  // namespace

// The output is one block with the last N bytes written before it: a match is a copy from
// behind the write position, without the ring's wrap. The bits are a 64-bit buffer, most
// significant first, topped up to at least 56 bits whenever fewer than a step's most are left:
// a symbol and its position take at most 36 (the adaptive tree is a Huffman tree of at most
// 0x8000 weight, so no leaf lies deeper than 22, and a position takes 14).
struct LzhufDecoder::State {
    explicit State(LzhufInput& source) : input(source) {}
    LzhufInput& input;
    Model model;
    TableEntry table[1 << TABLE_BITS];
    WORD prefixOf[T];   // of a covered node: the bits that lead to it from the root
    BYTE depthOf[T];    // and how many
    WORD pathOf[T][TABLE_BITS];   // and the nodes passed, the root's child first, itself last

    uint64_t bits = 0;
    int count = 0;               // valid bits at the top of `bits`; the rest are the next bits
    uint64_t fed = 0;            // bytes put into `bits`, zeros after the end included
    uint64_t taken = 0;          // bytes the input gave
    bool ended = false;
    // Since the last rebuild: symbols found within the table's levels and deeper. Where many are
    // deeper (binary: a flat tree whose moves are many and end the climb early), testing every
    // level of the table costs more than the loop it saves, so the table's symbols are counted
    // one level at a time until the next rebuild.
    uint32_t tableSymbols = 0, deepSymbols = 0;
    bool testAllLevels = true;
    const BYTE* inAt = in;
    const BYTE* inEnd = in;
    BYTE in[INPUT_BLOCK];        // read from inAt to inEnd
    BYTE out[N + OUTPUT_BLOCK + F + 8];   // room for a copy of F + 4 past the block's end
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

// Tops the bits up from 8 bytes of input that are there.
inline void load8(State& s) {
    // bits already below `count` are the same next bits again, so OR-ing keeps them
    s.bits |= loadBigEndian(s.inAt) >> s.count;
    int bytes = (63 - s.count) >> 3;
    s.inAt += bytes;
    s.fed += (uint64_t)bytes;
    s.count += bytes * 8;
}

void refill(State& s) {
    if (s.inEnd - s.inAt < 8 && !s.ended) topUp(s);
    if (s.inEnd - s.inAt >= 8) {
        load8(s);
        return;
    }
    while (s.count <= 56) {
        uint64_t b = s.inAt < s.inEnd ? *s.inAt++ : 0;
        s.bits |= b << (56 - s.count);
        s.count += 8;
        s.fed++;
    }
}

// A refill at every step, without the test of how many bits are left: that test went either
// way about as often and was one of the step's most mispredicted branches.
inline void fillFast(State& s) {
    if (s.inEnd - s.inAt >= 8)
        load8(s);
    else if (s.count < STEP_BITS)
        refill(s);
}

int takeByte(State& s) {
    if (s.inAt == s.inEnd && !s.ended) topUp(s);
    return s.inAt < s.inEnd ? *s.inAt++ : -1;
}

// Covers `node`, reached from the root by the `depth` bits of `prefix` over path[0 .. depth - 1)
// (the table reads it), and what lies below it within the table's levels, and fills the
// entries of every bit string that begins with that prefix.
void cover(State& s, unsigned node, unsigned prefix, int depth, WORD* path) {
    Model& m = s.model;
    path[depth - 1] = (WORD)node;
    std::memcpy(s.pathOf[node], path, sizeof s.pathOf[node]);
    for (int i = depth; i < TABLE_BITS; i++) s.pathOf[node][i] = (WORD)i;   // see PAD
    m.covered[node] = 1;
    s.prefixOf[node] = (WORD)prefix;
    s.depthOf[node] = (BYTE)depth;
    unsigned next = m.nodeChild[node];
    if (next < (unsigned)T && depth < TABLE_BITS) {
        cover(s, next, prefix << 1, depth + 1, path);
        cover(s, next + 1, prefix << 1 | 1, depth + 1, path);
        return;
    }
    TableEntry e = {(WORD)node, (WORD)next, (WORD)depth};
    int rest = TABLE_BITS - depth;
    for (unsigned k = prefix << rest, end = (prefix + 1) << rest; k < end; k++) s.table[k] = e;
}

// Uncovers the two nodes from `first` on and what lies below them, `levels` levels in all.
void uncover(State& s, unsigned first, int levels) {
    if (levels <= 0 || first >= (unsigned)T) return;
    for (unsigned node = first; node < first + 2; node++) {
        s.model.covered[node] = 0;
        uncover(s, s.model.nodeChild[node], levels - 1);
    }
}

void buildTable(State& s) {
    s.testAllLevels = s.deepSymbols * 2 < s.tableSymbols || s.tableSymbols + s.deepSymbols == 0;
    s.tableSymbols = s.deepSymbols = 0;
    std::memset(s.model.covered, 0, sizeof s.model.covered);
    WORD path[TABLE_BITS];
    cover(s, s.model.nodeChild[R], 0, 1, path);
    cover(s, s.model.nodeChild[R] + 1, 1, 1, path);
    s.model.tableStale = false;
}

// Nodes c and l have traded places with their subtrees, at least one of them covered: the
// subtree each brought along is uncovered to the depth it was covered to, and the entries
// below each covered place are filled again from what is there now. The nodes above a place
// have not moved, so the path kept with a place is still its own.
void coveredMoved(void* table, int c, int l) {
    State& s = *static_cast<State*>(table);
    const Model& m = s.model;
    int places[2] = {c, l}, depths[2];
    bool covered[2];
    for (int i = 0; i < 2; i++) {
        covered[i] = m.covered[places[i]] != 0;
        depths[i] = s.depthOf[places[i]];
    }
    // what was below c is below l now, and the other way round
    if (covered[0]) uncover(s, m.nodeChild[l], TABLE_BITS - depths[0]);
    if (covered[1]) uncover(s, m.nodeChild[c], TABLE_BITS - depths[1]);
    for (int i = 0; i < 2; i++) {
        if (!covered[i]) continue;
        int place = places[i], depth = depths[i];
        unsigned prefix = s.prefixOf[place];
        WORD path[TABLE_BITS];
        std::memcpy(path, s.pathOf[place], sizeof path);
        cover(s, (unsigned)place, prefix, depth, path);
    }
}

// The model's update for a symbol found within the table's levels, along the path the table
// keeps for it. A node moves when its count equals the next node's (the counts are in order,
// and no node on the path has been counted yet at the next place), so all levels are tested at
// once and, when none moves (most symbols of text), counted without a loop whose end depends on
// the depth: the entries past the depth (PAD) are any nodes, masked out of the test and counted
// by zero.
inline void updateWithinTable(Model& m, int symbol, const WORD* path, int depth) {
    if (m.nodeFreq[R] == MAX_FREQ) {
        updateModel(m, symbol);   // the rebuilt tree has other paths
        return;
    }
    WORD* const freq = m.nodeFreq;
    unsigned equal = 0;
#pragma GCC unroll 8
    for (int i = 0; i < TABLE_BITS; i++) {
        uint32_t pair;   // the node's count and the next node's
        std::memcpy(&pair, freq + path[i], 4);
        equal |= (unsigned)((pair ^ (pair >> 16)) << 16 == 0) << i;
    }
    equal &= (1u << depth) - 1;
    int first = equal ? 31 - __builtin_clz(equal) : -1;   // the deepest that moves
#pragma GCC unroll 8
    for (int i = 0; i < TABLE_BITS; i++) freq[path[i]] += (WORD)(i > first && i < depth);
    if (first < 0) {
        ++freq[R];
        return;
    }
    int c = path[first];
    moveAndClimb(m, c, ++freq[c]);
}

inline int symbol(State& s) {
    if (s.model.tableStale) buildTable(s);
    uint64_t bits = s.bits;
    const TableEntry& e = s.table[bits >> (64 - TABLE_BITS)];
    int used = e.length;
    bits <<= used;
    unsigned c = e.next;
    if (c >= (unsigned)T) {
        s.bits = bits;
        s.count -= used;
        c -= T;
        s.tableSymbols++;   // see testAllLevels
        if (s.testAllLevels)
            updateWithinTable(s.model, (int)c, s.pathOf[e.node], used);
        else
            updateModelAlong(s.model, (int)c, s.pathOf[e.node], used);
        return (int)c;
    }
    // deeper: one level at a time, then the update one level at a time (binary's moves are
    // many and end its climb early)
    s.deepSymbols++;
    const WORD* child = s.model.nodeChild;
    WORD path[N_CHAR];   // deep enough for any tree of N_CHAR leaves
    std::memcpy(path, s.pathOf[e.node], sizeof s.pathOf[e.node]);
    while (c < (unsigned)T) {
        unsigned node = c + (unsigned)(bits >> 63);
        path[used++] = (WORD)node;
        bits <<= 1;
        c = child[node];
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
    s.model.coveredMoved = coveredMoved;
    s.model.table = &s;
    // the ring before the start: positions 4036..4095 never written, then 0..4035 spaces
    BYTE* const start = s.out + N;
    std::memset(s.out, 0, F);
    std::memset(s.out + F, FILL_BYTE, START_POSITION);
    BYTE* at = start;
    BYTE* const full = start + OUTPUT_BLOCK;
    uint64_t count = 0, mark = 0;
    while (count < length) {
        fillFast(s);
        int c = symbol(s);
        if (c < 256) {
            *at++ = (BYTE)c;
            count++;
        } else {
            int distance = position(s) + 1;
            int n = matchLength(c);
            const BYTE* from = at - distance;
            if (distance >= F + 4) {
                // one fixed copy of the longest match: no loop end to mispredict
                std::memcpy(at, from, F + 4);
            } else if (distance >= 8) {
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
