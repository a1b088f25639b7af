#include "lzhuf_model.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lzhuf {

namespace {

// How many values of u have a code of each length, 3 to 8 bits, assigned in order of u as a
// canonical prefix code: 000, 0010, 0011, 0100, 01010, ... 11111111.
constexpr int codesOfLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};

struct PositionTables {
    std::array<BYTE, 64> code{}, bits{};
    std::array<BYTE, 256> high{}, length{};
};

constexpr PositionTables makePositionTables() {
    PositionTables t;
    int u = 0, code = 0;
    for (int n = 3; n <= 8; n++) {
        for (int k = 0; k < codesOfLength[n]; k++, u++, code++) {
            t.code[u] = (BYTE)code;
            t.bits[u] = (BYTE)n;
            // every byte that begins with this code decodes to u
            int first = code << (8 - n), count = 1 << (8 - n);
            for (int b = first; b < first + count; b++) {
                t.high[b] = (BYTE)u;
                t.length[b] = (BYTE)n;
            }
        }
        code <<= 1;
    }
    return t;
}

constexpr PositionTables tables = makePositionTables();
static_assert(tables.code[63] == 0xFF && tables.bits[63] == 8, "the position code is complete");

}  // namespace

const std::array<BYTE, 256> positionHigh = tables.high;
const std::array<BYTE, 256> positionCodeLength = tables.length;
const std::array<BYTE, 64> positionCode = tables.code;
const std::array<BYTE, 64> positionCodeBits = tables.bits;

void initModel(Model& m) {
    for (int i = 0; i < N_CHAR; i++) {
        m.nodeFreq[i] = 1;
        m.nodeChild[i] = (WORD)(i + T);
        m.nodeParent[i + T] = (WORD)i;
    }
    int i = 0;
    for (int j = N_CHAR; j <= R; j++, i += 2) {
        m.nodeFreq[j] = (WORD)(m.nodeFreq[i] + m.nodeFreq[i + 1]);
        m.nodeChild[j] = (WORD)i;
        m.nodeParent[i] = m.nodeParent[i + 1] = (WORD)j;
    }
    m.nodeFreq[T] = 0xFFFF;
    m.nodeParent[R] = 0;
    std::memset(m.covered, 0, sizeof m.covered);
    m.tableStale = true;
    m.coveredMoved = nullptr;
    m.table = nullptr;
}

// The classic rebuild inserts each new internal node behind every node of no greater
// frequency, shifting the rest: its sums never decrease and it reads only nodes below the
// insertion point, so the result is the merge of the leaves and the sums, a leaf first among
// equals, which one pass builds (the shifting cost more than the rest of the rebuild).
void rebuildTree(Model& m) {
    m.tableStale = true;
    // the leaves, in their order, with their frequencies halved (rounding up)
    WORD leafFreq[N_CHAR], leafChild[N_CHAR];
    int leaves = 0;
    for (int i = 0; i < T; i++) {
        if (m.nodeChild[i] >= T) {
            leafFreq[leaves] = (WORD)((m.nodeFreq[i] + 1) / 2);
            leafChild[leaves] = m.nodeChild[i];
            leaves++;
        }
    }
    // internal node n (0, 1, ...) joins the nodes at 2n and 2n + 1, both placed before it
    int leaf = 0, sum = 0;
    for (int at = 0; at < T; at++) {
        bool internalReady = 2 * sum + 1 < at;
        WORD f = internalReady ? (WORD)(m.nodeFreq[2 * sum] + m.nodeFreq[2 * sum + 1]) : 0;
        if (leaf < N_CHAR && (!internalReady || leafFreq[leaf] <= f)) {
            m.nodeFreq[at] = leafFreq[leaf];
            m.nodeChild[at] = leafChild[leaf];
            leaf++;
        } else {
            m.nodeFreq[at] = f;
            m.nodeChild[at] = (WORD)(2 * sum);
            sum++;
        }
    }
    for (int i = 0; i < T; i++) {
        int k = m.nodeChild[i];
        if (k >= T)
            m.nodeParent[k] = (WORD)i;
        else
            m.nodeParent[k] = m.nodeParent[k + 1] = (WORD)i;
    }
}

namespace {

// The node before `from` is below k: the last node of the run below k that it begins. The
// sentinel 0xFFFF ends every run. Runs of equal frequencies are long in poorly compressible
// data, so past the first few steps they are looked through eight at a time.
int lastBelow(const WORD* freq, int from, WORD k) {
    int l = from;
    // most runs are short: a few steps one at a time first
    for (int end = from + 4; l < end; l++)
        if (k <= freq[l]) return l - 1;
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi16((short)k);
    const __m128i zero = _mm_setzero_si128();
    while (l + 8 <= T + 1) {
        __m128i f = _mm_loadu_si128((const __m128i*)(freq + l));
        // k - f saturates to 0 exactly where k <= f
        unsigned stop = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(key, f), zero));
        if (stop) return l + __builtin_ctz(stop) / 2 - 1;
        l += 8;
    }
#endif
    while (k > freq[l]) l++;
    return l - 1;
}

}  // namespace

namespace {

// Node c's frequency has just become k, above the next node's: it trades places with the last
// node below k, children and all. Gives where c's subtree now is.
inline int moveUp(Model& m, int c, WORD k) {
    WORD* const freq = m.nodeFreq;
    WORD* const child = m.nodeChild;
    WORD* const parent = m.nodeParent;
    int l = lastBelow(freq, c + 2, k);
    freq[c] = freq[l];
    freq[l] = k;

    int i = child[c];
    parent[i] = (WORD)l;
    if (i < T) parent[i + 1] = (WORD)l;

    int j = child[l];
    child[l] = (WORD)i;
    parent[j] = (WORD)c;
    if (j < T) parent[j + 1] = (WORD)c;
    child[c] = (WORD)j;
    if (m.covered[c] | m.covered[l]) m.coveredMoved(m.table, c, l);
    return l;
}

// From node c to the root by the parents.
void climb(Model& m, int c) {
    do {
        WORD k = ++m.nodeFreq[c];
        // keep the frequencies in order: swap this node with the last one of lower frequency
        if (k > m.nodeFreq[c + 1]) c = moveUp(m, c, k);
        c = m.nodeParent[c];
    } while (c != 0);
}

}  // namespace

void updateModel(Model& m, int symbol) {
    if (m.nodeFreq[R] == MAX_FREQ) rebuildTree(m);
    climb(m, m.nodeParent[symbol + T]);
}

void moveAndClimb(Model& m, int c, WORD k) { climb(m, m.nodeParent[moveUp(m, c, k)]); }

}  // namespace lzhuf
