#include "lzhuf_model.h"

#include <cstring>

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
}

void rebuildTree(Model& m) {
    // the leaves, in their order, with their frequencies halved (rounding up)
    int j = 0;
    for (int i = 0; i < T; i++) {
        if (m.nodeChild[i] >= T) {
            m.nodeFreq[j] = (WORD)((m.nodeFreq[i] + 1) / 2);
            m.nodeChild[j] = m.nodeChild[i];
            j++;
        }
    }
    // the internal nodes, each inserted where its frequency keeps the order
    int i = 0;
    for (j = N_CHAR; j < T; j++, i += 2) {
        WORD f = (WORD)(m.nodeFreq[i] + m.nodeFreq[i + 1]);
        int k = j - 1;
        while (k >= 0 && f < m.nodeFreq[k]) k--;
        k++;
        std::memmove(&m.nodeFreq[k + 1], &m.nodeFreq[k], (size_t)(j - k) * sizeof(WORD));
        m.nodeFreq[k] = f;
        std::memmove(&m.nodeChild[k + 1], &m.nodeChild[k], (size_t)(j - k) * sizeof(WORD));
        m.nodeChild[k] = (WORD)i;
    }
    for (i = 0; i < T; i++) {
        int k = m.nodeChild[i];
        if (k >= T)
            m.nodeParent[k] = (WORD)i;
        else
            m.nodeParent[k] = m.nodeParent[k + 1] = (WORD)i;
    }
}

void updateModel(Model& m, int symbol) {
    if (m.nodeFreq[R] == MAX_FREQ) rebuildTree(m);
    int c = m.nodeParent[symbol + T];
    do {
        WORD k = ++m.nodeFreq[c];
        // keep the frequencies in order: swap this node with the last one of lower frequency
        if (k > m.nodeFreq[c + 1]) {
            int l = c + 1;
            while (k > m.nodeFreq[l]) l++;
            l--;
            m.nodeFreq[c] = m.nodeFreq[l];
            m.nodeFreq[l] = k;

            int i = m.nodeChild[c];
            m.nodeParent[i] = (WORD)l;
            if (i < T) m.nodeParent[i + 1] = (WORD)l;

            int j = m.nodeChild[l];
            m.nodeChild[l] = (WORD)i;
            m.nodeParent[j] = (WORD)c;
            if (j < T) m.nodeParent[j + 1] = (WORD)c;
            m.nodeChild[c] = (WORD)j;

            c = l;
        }
        c = m.nodeParent[c];
    } while (c != 0);
}

}  // namespace lzhuf
