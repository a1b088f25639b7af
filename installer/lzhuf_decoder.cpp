#include <cstdint>

#include "dosrt.h"
#include "lzhuf.h"
#include "lzhuf_model.h"
#include "progress_hook.h"
#include "report.h"

using namespace lzhuf;

namespace {

// A valid stream is never read more than two bytes past its end (the bit buffer's look-ahead);
// a stream that needs many more is damaged or claims a length it does not hold.
constexpr int OVERRUN_LIMIT = 16;
constexpr DWORD PROGRESS_STEP = 16384;

struct Decoder {
    Model model;
    BYTE ring[N];
    WORD bitBuffer;
    BYTE bitCount;
    int overrun;        // bytes made up as zeros after the input ended
    LzhufInput* input;
    LzhufOutput* output;
};

Decoder state;

void refill() {
    while (state.bitCount <= 8) {
        int b = state.input ? state.input->next() : -1;
        if (b < 0) {
            b = 0;
            if (state.overrun <= OVERRUN_LIMIT) state.overrun++;
        }
        state.bitBuffer = (WORD)(state.bitBuffer | (b << (8 - state.bitCount)));
        state.bitCount = (BYTE)(state.bitCount + 8);
    }
}

bool readHeader(DWORD& length) {
    length = 0;
    for (int i = 0; i < 4; i++) {
        int b = state.input ? state.input->next() : -1;
        if (b < 0) {
            length = 0;
            return false;
        }
        length |= (DWORD)b << (8 * i);
    }
    return true;
}

// Counts are kept in 64 bits so that neither the output count nor the progress mark can wrap
// near a length of 4 GB. False when the stream ended before the length: the decoder had to use
// bits past its last byte (a whole stream never does; its last byte carries the padding).
bool expandBody(DWORD length) {
    if (length == 0) return true;
    initModel(state.model);
    for (int i = 0; i < START_POSITION; i++) state.ring[i] = FILL_BYTE;
    int r = START_POSITION;
    uint64_t count = 0, mark = 0;
    while (count < length && state.overrun <= OVERRUN_LIMIT) {
        int c = decodeSymbol();
        if (c < 256) {
            state.output->put((BYTE)c);
            state.ring[r] = (BYTE)c;
            r = (r + 1) & (N - 1);
            count++;
        } else {
            int i = (r - decodePosition() - 1) & (N - 1);
            int n = matchLength(c);
            for (int k = 0; k < n; k++) {
                BYTE b = state.ring[(i + k) & (N - 1)];
                state.output->put(b);
                state.ring[r] = b;
                r = (r + 1) & (N - 1);
                count++;
            }
        }
        if (count > mark) {
            advanceProgress(PROGRESS_STEP);
            mark += PROGRESS_STEP;
        }
    }
    return state.overrun * 8 <= state.bitCount;
}

}  // namespace

void resetDecoder(LzhufInput* input, LzhufOutput* output) {
    state.bitBuffer = 0;
    state.bitCount = 0;
    state.overrun = 0;
    state.input = input;
    state.output = output;
}

int readBit() {
    refill();
    int bit = state.bitBuffer >> 15;
    state.bitBuffer = (WORD)(state.bitBuffer << 1);
    state.bitCount--;
    return bit;
}

int readByte() {
    refill();
    int b = state.bitBuffer >> 8;
    state.bitBuffer = (WORD)(state.bitBuffer << 8);
    state.bitCount = (BYTE)(state.bitCount - 8);
    return b;
}

int decodeSymbol() {
    int c = state.model.nodeChild[R];
    while (c < T) c = state.model.nodeChild[c + readBit()];
    c -= T;
    updateModel(state.model, c);
    return c;
}

int decodePosition() {
    int b = readByte();
    int u = positionHigh[b];
    int n = positionCodeLength[b];
    for (n -= 2; n > 0; n--) b = b * 2 + readBit();
    return u * 64 + (b & 63);
}

DWORD decodeStream(LzhufInput& input, LzhufOutput& output) {
    resetDecoder(&input, &output);
    DWORD length;
    if (!readHeader(length)) {
        askContinue("Unable to read");
        return 0;
    }
    if (!expandBody(length)) askContinue("Unable to read: the stream ends before its %lu bytes", length);
    return length;
}

// ---- the installer's file driver ------------------------------------------------------------
namespace {

struct FileInput : LzhufInput {
    DOSFILE* f;
    explicit FileInput(DOSFILE* file) : f(file) {}
    int next() override { return dos_fgetc(f); }
};
struct FileOutput : LzhufOutput {
    DOSFILE* f;
    explicit FileOutput(DOSFILE* file) : f(file) {}
    void put(BYTE b) override { dos_fputc(b, f); }
};

}  // namespace

// The input is opened and its header read before the output is touched, so that a missing or
// empty compressed file never empties a file already installed. Every way an expansion can fail
// is reported, as the copies report theirs, so that a run that ends with "Install completed!"
// never leaves a file out without saying so.
DWORD expandFile(LPCSTR outputName, LPCSTR inputName) {
    resetDecoder(nullptr, nullptr);
    bool append = outputName[0] == '+';
    LPCSTR target = append ? outputName + 1 : outputName;

    // an output that exists but can't be written (read-only, or in use) is left as it is
    OFSTRUCT of;
    if (OpenFile(target, &of, OF_EXIST) != HFILE_ERROR) {
        HFILE h = _lopen(target, OF_WRITE | OF_SHARE_DENY_WRITE);
        if (h == HFILE_ERROR) {
            askContinue("can't open file %s", target);
            return 0;
        }
        _lclose(h);
    }

    DOSFILE* in = dos_fopen(inputName, "rb");
    if (!in) {
        askContinue("can't open file %s", inputName);
        return 0;
    }
    FileInput input(in);
    resetDecoder(&input, nullptr);
    DWORD length;
    if (!readHeader(length)) {
        askContinue("Unable to read");
        dos_fclose(in);
        return 0;
    }

    DOSFILE* out = dos_fopen(target, append ? "a+b" : "wb");
    if (!out) {
        askContinue("can't open file %s", target);
        dos_fclose(in);
        return 0;
    }
    FileOutput output(out);
    state.output = &output;
    bool whole = expandBody(length);
    state.input = nullptr;
    state.output = nullptr;
    dos_fclose(in);
    bool written = !dos_ferror(out);
    if (dos_fclose(out) != 0) written = false;
    if (!written) {
        // a full disk: what could not be written is missing from the file
        askContinue("can't write file %s", target);
        return 0;
    }
    if (!whole) {
        askContinue("Unable to read %s: it ends before its %lu bytes", inputName, length);
        return 0;
    }
    return length;
}
