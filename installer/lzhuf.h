// LZHUF expansion: a 4-byte little-endian length, then the bit stream of the LZHUF method
// (LZSS over a 4096-byte ring, literals and lengths in an adaptive Huffman code).
#pragma once

#include "windows.h"

// Where the decoder takes its bytes from and where it puts them: the installer's file streams,
// or anything else that hands out bytes one at a time.
struct LzhufInput {
    virtual int next() = 0;   // 0..255, or -1 at the end
};
struct LzhufOutput {
    virtual void put(BYTE b) = 0;
};

// Expands the compressed file inputName into outputName ("+NAME" appends to NAME). Gives the
// uncompressed length from the header, or 0 when nothing was expanded or the input ended before
// that length (reported; the output then holds what could be expanded). An existing output is
// left untouched unless the input opens and its header can be read.
DWORD expandFile(LPCSTR outputName, LPCSTR inputName);

// Expands a whole compressed stream, header included. Gives its length L, or 0 after an
// "Unable to read" report when the header is short. The output holds L bytes (up to 59 more
// when a damaged stream ends in a match); a stream that ends before its length is reported
// ("Unable to read"), stopping a few bytes past its end instead of making up the rest.
DWORD decodeStream(LzhufInput& input, LzhufOutput& output);

// The decoder's steps, over the one decoder state of the program.
void resetDecoder(LzhufInput* input, LzhufOutput* output);
int readBit();          // 0 or 1; missing input reads as zero bits
int readByte();         // 0..255
int decodeSymbol();     // 0..313
int decodePosition();   // 0..4095
