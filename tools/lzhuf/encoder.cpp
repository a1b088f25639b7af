#include "encoder.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "lzhuf_model.h"

using namespace lzhuf;

namespace {

constexpr int NIL = N;   // "no node" in the search tree

class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char>& out) : out_(out) {}
    // the low n bits of value (n <= 8), most significant first
    void put(unsigned value, int n) {
        buffer_ = (buffer_ << n) | (value & ((1u << n) - 1));
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            out_.push_back((unsigned char)(buffer_ >> count_));
        }
        buffer_ &= (1u << count_) - 1;
    }
    void finish() {
        if (count_ > 0) out_.push_back((unsigned char)(buffer_ << (8 - count_)));
        buffer_ = 0;
        count_ = 0;
    }

private:
    std::vector<unsigned char>& out_;
    unsigned buffer_ = 0;
    int count_ = 0;
};

class Encoder {
public:
    Encoder(const unsigned char* data, size_t size, std::vector<unsigned char>& out)
        : data_(data), size_(size), bits_(out) {}
    void run();

private:
    int nextInput() { return read_ < size_ ? data_[read_++] : -1; }
    void insertNode(int r);
    void deleteNode(int p);
    void takePlace(int q, int p);
    void encodeChar(int c);
    void encodePosition(int p);

    const unsigned char* data_;
    size_t size_, read_ = 0;
    BitWriter bits_;
    Model model_;
    // the ring, with its first F - 1 bytes repeated behind it so strings never wrap
    unsigned char text_[N + F - 1];
    // the tree of the strings that begin at each ring position: one tree per first byte, rooted
    // at rson_[N + 1 + byte]
    int lson_[N + 1], rson_[N + 257], dad_[N + 1];
    int matchPosition_ = 0, matchLength_ = 0;
};

// Puts the string at r into its tree and finds, on the way down, the longest earlier string
// that shares its beginning (the nearest one among equals). A string equal for all F bytes
// takes the older one's place.
void Encoder::insertNode(int r) {
    const unsigned char* key = &text_[r];
    int cmp = 1;
    int p = N + 1 + key[0];
    rson_[r] = lson_[r] = NIL;
    matchLength_ = 0;
    for (;;) {
        if (cmp >= 0) {
            if (rson_[p] == NIL) {
                rson_[p] = r;
                dad_[r] = p;
                return;
            }
            p = rson_[p];
        } else {
            if (lson_[p] == NIL) {
                lson_[p] = r;
                dad_[r] = p;
                return;
            }
            p = lson_[p];
        }
        int i = 1;
        for (; i < F; i++)
            if ((cmp = key[i] - text_[p + i]) != 0) break;
        if (i > THRESHOLD) {
            int position = ((r - p) & (N - 1)) - 1;   // what the decoder counts back from r
            if (i > matchLength_) {
                matchPosition_ = position;
                matchLength_ = i;
                if (i >= F) break;
            } else if (i == matchLength_ && position < matchPosition_) {
                matchPosition_ = position;
            }
        }
    }
    lson_[r] = lson_[p];
    rson_[r] = rson_[p];
    dad_[lson_[p]] = r;
    dad_[rson_[p]] = r;
    takePlace(r, p);
}

// q hangs where p hung under p's parent, and p leaves its tree.
void Encoder::takePlace(int q, int p) {
    dad_[q] = dad_[p];
    if (rson_[dad_[p]] == p)
        rson_[dad_[p]] = q;
    else
        lson_[dad_[p]] = q;
    dad_[p] = NIL;
}

void Encoder::deleteNode(int p) {
    if (dad_[p] == NIL) return;   // not in a tree
    int q;
    if (rson_[p] == NIL) {
        q = lson_[p];
    } else if (lson_[p] == NIL) {
        q = rson_[p];
    } else {
        // the greatest string below p on the left takes p's place
        q = lson_[p];
        if (rson_[q] != NIL) {
            do q = rson_[q];
            while (rson_[q] != NIL);
            rson_[dad_[q]] = lson_[q];
            dad_[lson_[q]] = dad_[q];
            lson_[q] = lson_[p];
            dad_[lson_[p]] = q;
        }
        rson_[q] = rson_[p];
        dad_[rson_[p]] = q;
    }
    takePlace(q, p);
}

// The code of a symbol is its path from the root to its leaf: 0 for a first child, 1 for a
// second. It is gathered leaf first, so it is sent back to front.
void Encoder::encodeChar(int c) {
    unsigned char path[T];
    int depth = 0;
    for (int k = model_.nodeParent[c + T]; k != R; k = model_.nodeParent[k]) {
        int parent = model_.nodeParent[k];
        path[depth++] = (unsigned char)(k - model_.nodeChild[parent]);
    }
    while (depth > 0) bits_.put(path[--depth], 1);
    updateModel(model_, c);
}

void Encoder::encodePosition(int p) {
    int u = p >> 6;
    bits_.put(positionCode[u], positionCodeBits[u]);
    bits_.put((unsigned)p & 63, 6);
}

void Encoder::run() {
    initModel(model_);
    for (int i = N + 1; i <= N + 256; i++) rson_[i] = NIL;
    for (int i = 0; i < N; i++) dad_[i] = NIL;

    int s = 0, r = START_POSITION;
    std::memset(text_, FILL_BYTE, (size_t)r);
    int len = 0;
    for (int c; len < F && (c = nextInput()) >= 0; len++) text_[r + len] = (unsigned char)c;
    if (len == 0) return;
    // the strings just before the start are all spaces running into the first bytes, so that
    // a file beginning with spaces can match the ring's fill
    for (int i = 1; i <= F; i++) insertNode(r - i);
    insertNode(r);
    do {
        if (matchLength_ > len) matchLength_ = len;
        int advance;
        if (matchLength_ <= THRESHOLD) {
            advance = 1;
            encodeChar(text_[r]);
        } else {
            advance = matchLength_;
            encodeChar(matchSymbol(matchLength_));
            encodePosition(matchPosition_);
        }
        int i = 0;
        for (int c; i < advance && (c = nextInput()) >= 0; i++) {
            deleteNode(s);
            text_[s] = (unsigned char)c;
            if (s < F - 1) text_[s + N] = (unsigned char)c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            insertNode(r);
        }
        for (; i < advance; i++) {   // the input has ended: the look-ahead shrinks
            deleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) insertNode(r);
        }
    } while (len > 0);
    bits_.finish();
}

}  // namespace

bool compressBytes(const unsigned char* data, size_t size, std::vector<unsigned char>& out) {
    if ((uint64_t)size > 0xFFFFFFFFull) return false;
    for (int i = 0; i < 4; i++) out.push_back((unsigned char)((uint64_t)size >> (8 * i)));
    auto encoder = std::make_unique<Encoder>(data, size, out);
    encoder->run();
    return true;
}
