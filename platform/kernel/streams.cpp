// Buffered streams of the DOS C run-time. Text mode drops CR bytes on reading, ends the file at a
// 0x1A byte, and writes LF as CR LF; binary mode passes bytes untouched.
#include <unistd.h>
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#endif

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dosrt.h"
#include "kernel_internal.h"

struct DOSFILE {
    FILE* host = nullptr;
    bool text = true;
    bool ctrlZ = false;   // text mode reached the 0x1A end mark
    char* readBuffer = nullptr;   // the host stream's buffer, for a stream only read: kFront
                                  // bytes in front of it are the stream's too
};

namespace {

constexpr int kCtrlZ = 0x1A;
// A stream only read takes its file in pieces of this size instead of the host's 4 KiB: a
// dictionary of 35 MB costs some 500 reads instead of 8,500.
constexpr size_t kReadBuffer = 64 * 1024;
constexpr size_t kFront = 16;   // readable bytes in front of a line that dos_fgetlineat gives

// In append text mode the run-time removes a 0x1A end mark left by an editor.
void dropTrailingCtrlZ(FILE* f) {
    if (fseek(f, -1, SEEK_END) != 0) return;
    if (fgetc(f) == kCtrlZ) {
        long at = ftell(f);
        if (at > 0 && ftruncate(fileno(f), at - 1) == 0) {
        }
    }
    fseek(f, 0, SEEK_END);
}

// The caller holds the stream's lock, so that a block costs one lock rather than one a byte.
int putLocked(DOSFILE* f, int c) {
    if (f->text && c == '\n' && putc_unlocked('\r', f->host) == EOF) return EOF;
    return putc_unlocked(c, f->host);
}

}  // namespace

DOSFILE* dos_fopen(const char* dosPath, const char* mode) {
    if (!dosPath || !mode || !strchr("rwa", mode[0])) return nullptr;
    bool plus = strchr(mode, '+') != nullptr;
    bool binary = strchr(mode, 'b') != nullptr;
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(dosPath, r)) return nullptr;
    if (mode[0] == 'r' && !r.exists) return nullptr;
    if (mode[0] != 'r' && !r.exists && !r.parentExists) return nullptr;
    std::string hostMode(1, mode[0]);
    if (plus) hostMode += '+';
    hostMode += 'b';
    FILE* host = fopen(r.host.c_str(), hostMode.c_str());
    if (!host) return nullptr;
    DOSFILE* f = new DOSFILE;
    f->host = host;
    f->text = !binary;
    if (mode[0] == 'r' && !plus) {
        if (char* room = (char*)malloc(kFront + kReadBuffer)) {
            memset(room, 0, kFront);
            f->readBuffer = room + kFront;
            setvbuf(host, f->readBuffer, _IOFBF, kReadBuffer);
        }
    }
    if (mode[0] == 'a' && f->text && plus) dropTrailingCtrlZ(host);
    else if (mode[0] == 'a' && f->text) {
        // A write-only append stream can't read back its end; look through a second stream.
        if (FILE* peek = fopen(r.host.c_str(), "r+b")) {
            dropTrailingCtrlZ(peek);
            fclose(peek);
        }
    }
    return f;
}

int dos_fclose(DOSFILE* f) {
    if (!f) return EOF;
    int rc = fclose(f->host);
    if (f->readBuffer) free(f->readBuffer - kFront);
    delete f;
    return rc == 0 ? 0 : EOF;
}

namespace {

// One byte of the stream as the program sees it; the caller holds the stream's lock, so that a
// line costs one lock rather than one a byte.
int getLocked(DOSFILE* f) {
    if (!f->text) return getc_unlocked(f->host);
    if (f->ctrlZ) return EOF;
    for (;;) {
        int c = getc_unlocked(f->host);
        if (c == '\r') continue;
        if (c == kCtrlZ) {
            f->ctrlZ = true;
            ungetc(c, f->host);   // the position stays in front of the mark
            return EOF;
        }
        return c;
    }
}

}  // namespace

int dos_fgetc(DOSFILE* f) {
    if (!f) return EOF;
    flockfile(f->host);
    int c = getLocked(f);
    funlockfile(f->host);
    return c;
}

namespace {

#if __has_include(<sys/single_threaded.h>)
// With one thread in the process there is no one to keep out of the stream: a line a call then
// costs no lock at all (the lock was a tenth of reading a dictionary's lines).
bool alone() { return __libc_single_threaded; }
#else
bool alone() { return false; }
#endif

#ifdef __GLIBC__
// The bytes the host stream holds in its buffer, not yet read: glibc's own getc takes them from
// there, and a line is taken from there as a whole.
const char* bufferedBytes(FILE* host, size_t& count) {
    count = (size_t)(host->_IO_read_end - host->_IO_read_ptr);
    return host->_IO_read_ptr;
}
void consumeBuffered(FILE* host, size_t count) { host->_IO_read_ptr += count; }
#else
const char* bufferedBytes(FILE*, size_t& count) {
    count = 0;
    return nullptr;
}
void consumeBuffered(FILE*, size_t) {}
#endif

// The first byte of bytes[0, count) at which copying a line stops: its end, and in text mode a
// CR (dropped) or the 0x1A end mark; null when there is none. In text mode sixteen bytes are
// tested at once where the processor has the instructions, else eight (a line's few dozen bytes
// cost less so than three scans for the three bytes). nul is set where a NUL byte may lie in
// front of the stop (a hint: it may be set for none).
const char* lineStop(const char* bytes, size_t count, bool text, bool& nul) {
    if (!text) {
        nul = true;
        return (const char*)memchr(bytes, '\n', count);
    }
    size_t i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), mark = _mm_set1_epi8(kCtrlZ);
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128((const __m128i*)(bytes + i));
        const unsigned stops = (unsigned)_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, mark)));
        const unsigned nuls = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
        if (stops) {
            nul |= (nuls & ((stops & (0 - stops)) - 1)) != 0;
            return bytes + i + __builtin_ctz(stops);
        }
        nul |= nuls != 0;
    }
#endif
    const uint64_t ones = 0x0101010101010101ull;
    // The high bit of each zero byte; a borrow can mark bytes above the lowest one, never below.
    auto zeros = [&](uint64_t w) { return (w - ones) & ~w & (0x80 * ones); };
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        memcpy(&w, bytes + i, 8);
        const uint64_t stops = zeros(w ^ ('\n' * ones)) | zeros(w ^ ('\r' * ones)) |
                               zeros(w ^ (kCtrlZ * ones));
        nul |= zeros(w) != 0;
        if (stops) return bytes + i + (__builtin_ctzll(stops) >> 3);
    }
    for (; i < count; i++) {
        if (bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == kCtrlZ) return bytes + i;
        nul |= bytes[i] == 0;
    }
    return nullptr;
}

// The next line where the stream's own buffer holds it as it is to be read: whole, with its LF,
// no CR or NUL in it, within size - 1 bytes, the stream's buffer ours (kFront bytes in front of
// it). Taken from the stream; null, nothing taken, for any other line.
const char* lineInBuffer(DOSFILE* f, int size, int& length) {
    size_t count;
    const char* bytes = bufferedBytes(f->host, count);
    if (!f->readBuffer || !f->text || f->ctrlZ || bytes < f->readBuffer ||
        bytes + count > f->readBuffer + kReadBuffer)
        return nullptr;
    if (count > (size_t)(size - 1)) count = (size_t)(size - 1);
    bool nul = false;
    const char* stop = lineStop(bytes, count, true, nul);
    if (!stop || *stop != '\n' || nul) return nullptr;
    length = (int)(stop + 1 - bytes);
    consumeBuffered(f->host, (size_t)length);
    return bytes;
}

// dos_fgets, and the length of what it read: up to its first NUL when asCString.
int readLine(char* buffer, int size, DOSFILE* f, bool asCString) {
    if (!f || !buffer || size <= 0) return -1;
    const int max = size - 1;
    int n = 0;
    bool nul = false;
    const bool lock = !alone();
    if (lock) flockfile(f->host);
    // Runs of the host's buffer are copied whole; a byte at a time only where the buffer is
    // empty (the next byte refills it) and at the bytes that stop a run.
    while (n < max && !(f->text && f->ctrlZ)) {
        size_t count;
        const char* bytes = bufferedBytes(f->host, count);
        if (count == 0) {
            int c = getLocked(f);
            if (c == EOF) break;
            buffer[n++] = (char)c;
            nul |= c == 0;
            if (c == '\n') break;
            continue;
        }
        if (count > (size_t)(max - n)) count = (size_t)(max - n);
        const char* stop = lineStop(bytes, count, f->text, nul);
        size_t run = stop ? (size_t)(stop - bytes) : count;
        memcpy(buffer + n, bytes, run);
        n += (int)run;
        consumeBuffered(f->host, run);
        if (!stop) continue;
        if (*stop == '\n') {
            buffer[n++] = '\n';
            consumeBuffered(f->host, 1);
            break;
        }
        if (*stop == '\r') {
            consumeBuffered(f->host, 1);
            continue;
        }
        f->ctrlZ = true;   // the end mark stays where it is, in front of the position
    }
    if (lock) funlockfile(f->host);
    buffer[n] = 0;
    if (n == 0 && size > 1) return -1;
    return asCString && nul ? (int)strlen(buffer) : n;
}

}  // namespace

char* dos_fgets(char* buffer, int size, DOSFILE* f) {
    return readLine(buffer, size, f, false) < 0 ? nullptr : buffer;
}

int dos_fgetline(char* buffer, int size, DOSFILE* f) { return readLine(buffer, size, f, true); }

const char* dos_fgetlineat(DOSFILE* f, char* buffer, int size, int* length) {
    if (!f || !buffer || size <= 0 || !length) return nullptr;
    const bool lock = !alone();
    if (lock) flockfile(f->host);
    const char* line = lineInBuffer(f, size, *length);
    if (lock) funlockfile(f->host);
    if (line) return line;
    return (*length = readLine(buffer, size, f, true)) < 0 ? nullptr : buffer;
}

int dos_fputc(int c, DOSFILE* f) {
    if (!f) return EOF;
    flockfile(f->host);
    int r = putLocked(f, (unsigned char)c);
    funlockfile(f->host);
    return r == EOF ? EOF : (unsigned char)c;
}

int dos_fputs(const char* s, DOSFILE* f) {
    if (!f || !s) return EOF;
    return dos_fwrite(s, 1, strlen(s), f) == strlen(s) ? 0 : EOF;
}

size_t dos_fread(void* buffer, size_t size, size_t count, DOSFILE* f) {
    if (!f || !buffer || size == 0 || count == 0) return 0;
    if (!f->text) return fread(buffer, size, count, f->host);
    size_t total = size * count, n = 0;
    char* out = (char*)buffer;
    flockfile(f->host);
    while (n < total) {
        int c = getLocked(f);
        if (c == EOF) break;
        out[n++] = (char)c;
    }
    funlockfile(f->host);
    return n / size;
}

size_t dos_fwrite(const void* buffer, size_t size, size_t count, DOSFILE* f) {
    if (!f || !buffer || size == 0 || count == 0) return 0;
    if (!f->text) return fwrite(buffer, size, count, f->host);
    const unsigned char* in = (const unsigned char*)buffer;
    size_t total = size * count, n = 0;
    flockfile(f->host);
    while (n < total && putLocked(f, in[n]) != EOF) ++n;
    funlockfile(f->host);
    return n / size;
}

int dos_feof(DOSFILE* f) { return f && (f->ctrlZ || feof(f->host)); }

int dos_ferror(DOSFILE* f) { return f && ferror(f->host); }

int dos_fflush(DOSFILE* f) { return f ? fflush(f->host) : fflush(nullptr); }

int dos_fseek(DOSFILE* f, long offset, int origin) {
    if (!f) return -1;
    if (fseek(f->host, offset, origin) != 0) return -1;
    f->ctrlZ = false;
    return 0;
}

long dos_ftell(DOSFILE* f) { return f ? ftell(f->host) : -1L; }

int dos_fprintf(DOSFILE* f, const char* format, ...) {
    if (!f || !format) return -1;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return -1;
    }
    std::string text((size_t)n + 1, '\0');
    vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize((size_t)n);
    return dos_fwrite(text.data(), 1, text.size(), f) == text.size() ? n : -1;
}
