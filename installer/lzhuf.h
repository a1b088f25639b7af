// LZHUF expansion in the installer: the decoder over the installer's file streams, its failures
// reported in boxes, its progress on the bar.
#pragma once

#include "decoder.h"
#include "windows.h"

// Expands the compressed file inputName into outputName ("+NAME" appends to NAME). Gives the
// uncompressed length from the header, or 0 when nothing was expanded or the input ended before
// that length (reported; the output then holds what could be expanded). An existing output is
// left untouched unless the input opens and its header can be read.
DWORD expandFile(LPCSTR outputName, LPCSTR inputName);

// Expands a whole compressed stream, header included. Gives its length L, or 0 after an
// "Unable to read" report when the header is short. The output holds what LzhufDecoder::expand
// writes; a stream that ends before its length is reported ("Unable to read").
DWORD decodeStream(LzhufInput& input, LzhufOutput& output);
