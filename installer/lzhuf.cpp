#include "lzhuf.h"

#include "dosrt.h"
#include "progress.h"
#include "report.h"

DWORD decodeStream(LzhufInput& input, LzhufOutput& output) {
    LzhufDecoder decoder(input);
    DWORD length;
    if (!decoder.readHeader(length)) {
        askContinue("Unable to read");
        return 0;
    }
    decoder.expand(length, output);
    if (decoder.ranPastEnd()) askContinue("Unable to read: the stream ends before its %lu bytes", length);
    return length;
}

// ---- the installer's file driver ------------------------------------------------------------
namespace {

struct FileInput : LzhufInput {
    DOSFILE* f;
    explicit FileInput(DOSFILE* file) : f(file) {}
    size_t read(BYTE* buffer, size_t size) override { return dos_fread(buffer, 1, size, f); }
};
struct FileOutput : LzhufOutput {
    DOSFILE* f;
    explicit FileOutput(DOSFILE* file) : f(file) {}
    void write(const BYTE* bytes, size_t count) override { dos_fwrite(bytes, 1, count, f); }
    void progress(DWORD bytes) override { advanceProgress(bytes); }
};

}  // namespace

// The input is opened and its header read before the output is touched, so that a missing or
// empty compressed file never empties a file already installed. Every way an expansion can fail
// is reported, as the copies report theirs, so that a run that ends with "Install completed!"
// never leaves a file out without saying so.
DWORD expandFile(LPCSTR outputName, LPCSTR inputName) {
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
    LzhufDecoder decoder(input);
    DWORD length;
    if (!decoder.readHeader(length)) {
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
    decoder.expand(length, output);
    bool whole = !decoder.ranPastEnd();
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
