// The decoder against the method as written: a reference that takes one byte at a time into a
// 16-bit bit buffer, walks and updates the adaptive tree step by step with its own copy of the
// model, and writes each byte into the ring. Both must give the same bytes, and stop at the
// same byte, on valid streams of every kind and on damaged and random ones.
#include "installer_test.h"
#include "lzhuf_model.h"

using namespace insttest;
using namespace lzhuf;

namespace {

struct ReferenceModel {
    WORD freq[T + 1], child[T], parent[T + N_CHAR];

    void init() {
        for (int i = 0; i < N_CHAR; i++) {
            freq[i] = 1;
            child[i] = (WORD)(i + T);
            parent[i + T] = (WORD)i;
        }
        for (int i = 0, j = N_CHAR; j <= R; j++, i += 2) {
            freq[j] = (WORD)(freq[i] + freq[i + 1]);
            child[j] = (WORD)i;
            parent[i] = parent[i + 1] = (WORD)j;
        }
        freq[T] = 0xFFFF;
        parent[R] = 0;
    }
    void rebuild() {
        int j = 0;
        for (int i = 0; i < T; i++)
            if (child[i] >= T) {
                freq[j] = (WORD)((freq[i] + 1) / 2);
                child[j] = child[i];
                j++;
            }
        for (int i = 0, j = N_CHAR; j < T; j++, i += 2) {
            WORD f = (WORD)(freq[i] + freq[i + 1]);
            int k = j - 1;
            while (f < freq[k]) k--;
            k++;
            for (int m = j; m > k; m--) {
                freq[m] = freq[m - 1];
                child[m] = child[m - 1];
            }
            freq[k] = f;
            child[k] = (WORD)i;
        }
        for (int i = 0; i < T; i++) {
            int k = child[i];
            parent[k] = (WORD)i;
            if (k < T) parent[k + 1] = (WORD)i;
        }
    }
    void update(int symbol) {
        if (freq[R] == MAX_FREQ) rebuild();
        int c = parent[symbol + T];
        do {
            WORD k = ++freq[c];
            if (k > freq[c + 1]) {
                int l = c + 1;
                while (k > freq[l]) l++;
                l--;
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
                c = l;
            }
            c = parent[c];
        } while (c != 0);
    }
};

// Gives up once 17 bytes past the end have been made up as zeros.
std::string referenceExpand(const std::string& stream) {
    size_t at = 0;
    int overrun = 0;
    auto next = [&]() -> int { return at < stream.size() ? (BYTE)stream[at++] : -1; };
    if (stream.size() < 4) return "";
    DWORD length = 0;
    for (int i = 0; i < 4; i++) length |= (DWORD)next() << (8 * i);
    WORD buffer = 0;
    int count = 0;
    auto refill = [&] {
        while (count <= 8) {
            int b = next();
            if (b < 0) {
                b = 0;
                if (overrun <= 16) overrun++;
            }
            buffer = (WORD)(buffer | (b << (8 - count)));
            count += 8;
        }
    };
    auto bit = [&] {
        refill();
        int b = buffer >> 15;
        buffer = (WORD)(buffer << 1);
        count--;
        return b;
    };
    auto byte = [&] {
        refill();
        int b = buffer >> 8;
        buffer = (WORD)(buffer << 8);
        count -= 8;
        return b;
    };
    static ReferenceModel m;
    m.init();
    BYTE ring[N] = {};
    for (int i = 0; i < START_POSITION; i++) ring[i] = FILL_BYTE;
    int r = START_POSITION;
    std::string out;
    while (out.size() < length && overrun <= 16) {
        int c = m.child[R];
        while (c < T) c = m.child[c + bit()];
        c -= T;
        m.update(c);
        if (c < 256) {
            out.push_back((char)c);
            ring[r] = (BYTE)c;
            r = (r + 1) & (N - 1);
            continue;
        }
        int b = byte();
        int u = positionHigh[b];
        for (int n = positionCodeLength[b] - 2; n > 0; n--) b = b * 2 + bit();
        int i = (r - (u * 64 + (b & 63)) - 1) & (N - 1);
        for (int k = 0; k < matchLength(c); k++) {
            BYTE x = ring[(i + k) & (N - 1)];
            out.push_back((char)x);
            ring[r] = x;
            r = (r + 1) & (N - 1);
        }
    }
    return out;
}

class LzhufAgainstReference : public InstallerTest {
protected:
    void expectSame(const std::string& stream) {
        std::string expected = referenceExpand(stream);
        // odd pieces, so that the decoder's input blocks end anywhere in its words
        for (size_t piece : {(size_t)1 << 20, (size_t)4093}) {
            MemoryInput in(stream, piece);
            MemoryOutput out;
            decodeStream(in, out);
            ASSERT_EQ(out.bytes.size(), expected.size()) << "piece " << piece;
            EXPECT_TRUE(out.bytes == expected) << "piece " << piece << ": expanded bytes differ";
        }
    }
};

TEST_F(LzhufAgainstReference, ValidStreamsOfEveryKind) {
    std::string mixed = sampleText(300000) + sampleBinary(300000, 11) + std::string(70000, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text, rebuilt many times", sampleText(2 << 20)},
        {"binary", sampleBinary(2 << 20, 3)},
        {"text, binary and zeros", mixed},
        {"matches of every distance", [] {
             std::string s = sampleBinary(5000, 1);
             for (int d = 1; d < 4096; d += 7) s += s.substr(s.size() - (size_t)d, 40);
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSame(compressWithTool(c.bytes));
    }
    for (const char* name : {"a100", "gpl2", "text200k", "zeros64k"}) {
        SCOPED_TRACE(name);
        expectSame(testdata(std::string(name) + ".lzf"));
    }
}

// Streams cut anywhere, with their real length or one far too long, and random bytes: the same
// bytes up to the same point where the input gave out.
TEST_F(LzhufAgainstReference, DamagedAndRandomStreams) {
    std::string whole = compressWithTool(sampleText(400000) + sampleBinary(200000, 4));
    for (size_t cut : {5, 6, 7, 13, 1000, 99999, 150001}) {
        SCOPED_TRACE(cut);
        expectSame(whole.substr(0, cut));
        expectSame(std::string("\xff\xff\xff\x7f", 4) + whole.substr(4, cut));
    }
    for (unsigned seed = 1; seed <= 300; seed++) {
        SCOPED_TRACE(seed);
        expectSame(sampleBinary(4 + seed * 53 % 5000, seed));
    }
}

}  // namespace
