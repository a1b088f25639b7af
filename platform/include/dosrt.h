// The C run-time's file and DOS services, as a DOS program calls them: every path is a DOS path
// (C:\DIR\FILE.EXT), mapped through the platform's drive map like every other path.
#pragma once

#include <cstddef>

// The run-time heap: a block of bytes bytes (null for 0, or when there is no memory), its
// contents not cleared, on a boundary fit for anything it can hold (its size's up to 8 bytes, 16
// for a block above 512 bytes); each block is freed on its own (null is ignored).
void* dos_malloc(size_t bytes);
void dos_free(void* block);

struct DOSFILE;   // a buffered stream; text mode drops CR bytes on reading and stops at 0x1A

// mode as for fopen: "r", "w", "a", "r+", "w+", "a+", each with "b" (binary) or "t"/nothing (text)
DOSFILE* dos_fopen(const char* dosPath, const char* mode);
int dos_fclose(DOSFILE* f);
int dos_fgetc(DOSFILE* f);                       // EOF (-1) at the end
char* dos_fgets(char* buffer, int size, DOSFILE* f);   // reads at most size - 1 bytes, as fgets
// As dos_fgets, and gives the length of the text it leaves (as strlen would: up to a NUL byte
// read in it), or -1 where dos_fgets gives null.
int dos_fgetline(char* buffer, int size, DOSFILE* f);
// As dos_fgetline, with the length in *length, but where the stream's buffer holds the line as
// it is to be read, gives its place there instead of copying it into buffer (not NUL-terminated;
// valid until the stream is next used; 16 readable bytes in front of it, as the caller gives in
// front of buffer). Null where dos_fgets gives null.
const char* dos_fgetlineat(DOSFILE* f, char* buffer, int size, int* length);
int dos_fputc(int c, DOSFILE* f);
int dos_fputs(const char* s, DOSFILE* f);
size_t dos_fread(void* buffer, size_t size, size_t count, DOSFILE* f);
size_t dos_fwrite(const void* buffer, size_t size, size_t count, DOSFILE* f);
int dos_feof(DOSFILE* f);
int dos_ferror(DOSFILE* f);
int dos_fflush(DOSFILE* f);
int dos_fseek(DOSFILE* f, long offset, int origin);
long dos_ftell(DOSFILE* f);
int dos_fprintf(DOSFILE* f, const char* format, ...);

struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};
// drive: 0 the current drive, 1 A:, 2 B:, 3 C: ... Returns 0 on success. The four numbers are
// chosen so that avail_clusters * sectors_per_cluster * bytes_per_sector, computed in 64 bits, is
// the free space (clamped where it would not fit).
unsigned _dos_getdiskfree(unsigned drive, diskfree_t* out);
// Free bytes of a drive (1 A:, 3 C: ...) in 64 bits; -1 when it can't be read.
long long dos_freebytes(unsigned drive);

int dos_chdir(const char* dosPath);     // 0 on success, -1 on failure; also sets the drive's folder
int dos_mkdir(const char* dosPath);     // 0 on success, -1 on failure
int dos_rmdir(const char* dosPath);
int dos_remove(const char* dosPath);
int dos_rename(const char* from, const char* to);
// Makes size bytes the whole of the file in one step (written beside it, flushed to the disk, then
// renamed over it), so that another program reads the old contents or the new, never a part.
// 0 on success; -1 on failure, which leaves the old file as it was.
int dos_replace(const char* dosPath, const void* bytes, size_t size);
int dos_access(const char* dosPath, int mode);   // 0 when it exists (mode 0) / is writable (2)
char* dos_getcwd(char* buffer, int size);        // "C:\DIR" of the current drive
// The one name of an existing file or folder, as DOS's TRUENAME gives it: every spelling of it,
// and every drive letter that stands for the same folder, gives the same text. 0 on success, -1
// when it does not exist or the name does not fit in size bytes.
int dos_truename(const char* dosPath, char* buffer, int size);
int dos_getdrive();                               // 1 A:, 3 C: ...
int dos_setdrive(int drive);

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
