// String handles (one table per process, names matched without case, reference counted) and
// data handles (bytes owned by the library, or by the program with HDATA_APPOWNED).
#include <algorithm>
#include <cstring>
#include <map>

#include "ddeml/ddeml_internal.h"
#include "kernel/big5.h"

namespace w16dde {

namespace {

// The string table is two maps that change together: one entry here by handle and one in g_byName
// by upper-cased text. internString adds to both and releaseString removes from both when the last
// reference goes, so a name has at most one live handle.
struct StringEntry {
    std::string text;   // the first spelling given
    int refs = 0;
};
std::map<HSZ, StringEntry> g_strings;
std::map<std::string, HSZ> g_byName;   // upper-cased text to handle
HSZ g_nextString = 0xC000;             // atoms of the real platform start here too

// appOwned is only recorded for dataAppOwned to report; DdeFreeDataHandle removes the entry
// whatever its value.
struct DataEntry {
    std::vector<uint8_t> bytes;
    UINT fmt = 0;
    bool appOwned = false;
};
std::map<HDDEDATA, DataEntry> g_data;
HDDEDATA g_nextData = 0x100;           // above the small values callbacks return as flags

}  // namespace

bool sameName(const std::string& a, const std::string& b) { return w16::dosUpper(a) == w16::dosUpper(b); }

// Each call takes one reference, to be given back through releaseString. Interning "Data" and then
// "DATA" returns the same handle with refs at 2, and stringOf still gives "Data".
HSZ internString(const std::string& text) {
    std::string key = w16::dosUpper(text);
    auto it = g_byName.find(key);
    if (it != g_byName.end()) {
        ++g_strings[it->second].refs;
        return it->second;
    }
    HSZ h = g_nextString++;
    g_strings[h] = StringEntry{text, 1};
    g_byName[key] = h;
    return h;
}

bool validString(HSZ hsz) { return g_strings.count(hsz) != 0; }

// An unknown handle and 0 both read as empty text, so callers that must tell them apart ask
// validString first.
std::string stringOf(HSZ hsz) {
    auto it = g_strings.find(hsz);
    return it == g_strings.end() ? std::string() : it->second.text;
}

// Unknown handles are ignored, which lets servePending release a topic handle of 0 when the client
// named no topic.
void releaseString(HSZ hsz) {
    auto it = g_strings.find(hsz);
    if (it == g_strings.end()) return;
    if (--it->second.refs > 0) return;
    // The name goes first, because its key is computed from the text held in the entry that the
    // next line destroys.
    g_byName.erase(w16::dosUpper(it->second.text));
    g_strings.erase(it);
}

HDDEDATA makeData(const uint8_t* bytes, size_t size, UINT fmt, bool appOwned) {
    HDDEDATA h = g_nextData++;
    DataEntry& e = g_data[h];
    if (bytes) e.bytes.assign(bytes, bytes + size);
    else e.bytes.assign(size, 0);
    e.fmt = fmt;
    e.appOwned = appOwned;
    return h;
}

// The pointer holds until the handle is freed: adding other handles does not move entries of a
// std::map.
std::vector<uint8_t>* dataBytes(HDDEDATA h) {
    auto it = g_data.find(h);
    return it == g_data.end() ? nullptr : &it->second.bytes;
}

bool dataAppOwned(HDDEDATA h) {
    auto it = g_data.find(h);
    return it != g_data.end() && it->second.appOwned;
}

}  // namespace w16dde

using namespace w16dde;

HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR text, int codePage) {
    if (!instance(idInst)) return 0;
    // Code page 0 is accepted like CP_WINANSI. Other code pages and null text set the last error,
    // while empty text returns 0 without one.
    if (!text || (codePage != CP_WINANSI && codePage != 0)) {
        setError(idInst, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    if (!*text) return 0;   // the empty name is no name, as on the real platform
    return internString(text);
}

// The instance only has to be live. The table is shared by the process and does not record which
// instance took a reference.
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz) {
    if (!instance(idInst) || !validString(hsz)) return FALSE;
    releaseString(hsz);
    return TRUE;
}

BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz) {
    if (!instance(idInst) || !validString(hsz)) return FALSE;
    // Interning the handle's own text finds the same entry again, so this only adds a reference.
    internString(stringOf(hsz));
    return TRUE;
}

DWORD DdeQueryString(DWORD idInst, HSZ hsz, LPSTR buffer, DWORD cchMax, int codePage) {
    if (!instance(idInst) || !validString(hsz) || (codePage != CP_WINANSI && codePage != 0))
        return 0;
    std::string text = stringOf(hsz);
    if (!buffer) return (DWORD)text.size();
    if (cchMax == 0) return 0;
    // One place is kept for the terminator: "SYSTEM" with cchMax 4 stores "SYS" and a NUL and
    // returns 3. A cchMax of 0 has to be turned away above, or the subtraction would wrap.
    size_t n = std::min<size_t>(text.size(), cchMax - 1);
    memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return (DWORD)n;
}

int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2) {
    if (hsz1 == hsz2) return 0;
    // Handle 0 sorts before every other handle and is equal only to itself.
    if (!hsz1 || !hsz2) return hsz1 < hsz2 ? -1 : 1;
    int c = w16::dosUpper(stringOf(hsz1)).compare(w16::dosUpper(stringOf(hsz2)));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

HDDEDATA DdeCreateDataHandle(DWORD idInst, LPBYTE source, DWORD length, DWORD offset, HSZ item,
                             UINT fmt, UINT flags) {
    if (!instance(idInst)) return 0;
    // The new object holds offset bytes of zeros and then the source's length bytes.
    std::vector<uint8_t> bytes(offset, 0);
    // Without a source the handle still gets its full offset + length bytes, all zero, for the
    // program to fill through DdeAccessData.
    if (source) bytes.insert(bytes.end(), source, source + length);
    else bytes.resize(bytes.size() + length, 0);
    return makeData(bytes.data(), bytes.size(), fmt, (flags & HDATA_APPOWNED) != 0);
}

DWORD DdeGetData(HDDEDATA hdata, LPBYTE dest, DWORD max, DWORD offset) {
    std::vector<uint8_t>* bytes = dataBytes(hdata);
    // An offset equal to the size is allowed and yields 0 bytes; a larger one would make the
    // subtraction below wrap.
    if (!bytes || offset > bytes->size()) return 0;
    DWORD available = (DWORD)(bytes->size() - offset);
    // Without a destination the answer is what remains after offset, regardless of max: 10 bytes
    // at offset 4 give 6.
    if (!dest) return available;
    DWORD n = std::min(available, max);
    memcpy(dest, bytes->data() + offset, n);
    return n;
}

LPBYTE DdeAccessData(HDDEDATA hdata, DWORD* size) {
    std::vector<uint8_t>* bytes = dataBytes(hdata);
    if (!bytes) return nullptr;
    if (size) *size = (DWORD)bytes->size();
    // data() of an empty vector may be null, which a caller would take for a bad handle, so empty
    // data gets the address of this byte and a size of 0.
    static uint8_t empty = 0;
    return bytes->empty() ? &empty : bytes->data();
}

// No access count is kept, so this only reports whether the handle is live.
BOOL DdeUnaccessData(HDDEDATA hdata) { return dataBytes(hdata) != nullptr; }

BOOL DdeFreeDataHandle(HDDEDATA hdata) { return g_data.erase(hdata) != 0; }
