// The adaptive model of the LZHUF method: the parameters, the Huffman tree of literals and match
// lengths that both sides grow in step, and the fixed code of the upper six bits of a position.
// The installer's decoder and the lzhuf tool's encoder share it, so they can never drift apart.
#pragma once

#include <array>

#include "windows.h"

namespace lzhuf {

constexpr int N = 4096;              // ring buffer size; positions are 12 bits
constexpr int F = 60;                // longest match
constexpr int THRESHOLD = 2;         // a match is at least THRESHOLD + 1 bytes long
constexpr int N_CHAR = 256 - THRESHOLD + F;   // 314: literals and match lengths 3..60
constexpr int T = N_CHAR * 2 - 1;    // 627 nodes of the tree
constexpr int R = T - 1;             // 626, the root
constexpr WORD MAX_FREQ = 0x8000;    // the root's frequency at which the tree is rebuilt
constexpr BYTE FILL_BYTE = 0x20;     // the ring's initial content before the start position
constexpr int START_POSITION = N - F;   // 4036, the first ring position written

// Symbol of a match of a given length, and back.
constexpr int matchSymbol(int length) { return 256 - THRESHOLD - 1 + length; }
constexpr int matchLength(int symbol) { return symbol - (256 - THRESHOLD - 1); }

struct Model {
    WORD nodeFreq[T + 1];        // [T] is a sentinel 0xFFFF
    WORD nodeChild[T];           // first child of an internal node (the second is the next); leaf: symbol + T
    WORD nodeParent[T + N_CHAR]; // parent of node i; [T + c] is the leaf node of symbol c
    // A decoder's table of the tree's first levels reads the nodes marked here: a move of one
    // of them is told to it (once the two nodes have traded places), and a rebuilt tree makes
    // the whole table stale. The encoder keeps no table and marks none.
    BYTE covered[T];
    bool tableStale;
    void (*coveredMoved)(void* table, int c, int l);
    void* table;
};

void initModel(Model& m);
void updateModel(Model& m, int symbol);
// Node c's count has just become k, above the next node's: it moves up, and the climb goes on
// from its new place by the parents.
void moveAndClimb(Model& m, int c, WORD k);

// The same as updateModel, given the nodes the walk from the root took to the symbol's leaf
// (the root's child first, the leaf last): the climb back needs no parent loads until a node
// moves. Inline, as the decoder's every symbol makes it.
inline void updateModelAlong(Model& m, int symbol, const WORD* path, int depth) {
    if (m.nodeFreq[R] == MAX_FREQ) {
        updateModel(m, symbol);   // the rebuilt tree has other paths
        return;
    }
    for (int i = depth - 1; i >= 0; i--) {
        int c = path[i];
        WORD k = ++m.nodeFreq[c];
        if (k > m.nodeFreq[c + 1]) {
            moveAndClimb(m, c, k);
            return;
        }
    }
    ++m.nodeFreq[R];
}
void rebuildTree(Model& m);

// Position code: u = the upper six bits of a 12-bit position, coded in 3 to 8 bits.
// Decoding, indexed by the next 8 bits of the stream: the u whose code is a prefix of them, and
// that code's length. Encoding, indexed by u: the code (right-aligned) and its length.
extern const std::array<BYTE, 256> positionHigh;
extern const std::array<BYTE, 256> positionCodeLength;
extern const std::array<BYTE, 64> positionCode;
extern const std::array<BYTE, 64> positionCodeBits;

}  // namespace lzhuf
