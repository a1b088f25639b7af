// The request frames of the instance sockets on any bytes, as another program could send them:
// the checks never fail on a frame, a request they accept names a known operation with every
// number in its range and a window where it takes one, and one encoded again reads back the
// same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "user/links/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes((const char*)data, size);
    if (bytes.size() < 4) return 0;
    const unsigned char* h = data;
    uint32_t len = h[0] | (h[1] << 8) | (h[2] << 16) | ((uint32_t)h[3] << 24);
    if (len > w16user::kMaxFramePayload || len != bytes.size() - 4) return 0;
    w16user::Fields fields = w16user::splitPayload(bytes.substr(4));
    w16user::Request request;
    std::string why;
    if (!w16user::parseRequest(fields, request, why)) {
        if (why.empty()) abort();
        return 0;
    }
    // Only the requests about all of a program's windows name none.
    bool aboutAll = request.op == w16user::Request::Find || request.op == w16user::Request::Tops;
    if (!aboutAll && request.hwnd == 0) abort();
    std::string again = w16user::encodeFrame(fields);
    if (again != bytes) abort();
    w16user::Request reread;
    if (!w16user::parseRequest(w16user::splitPayload(again.substr(4)), reread, why)) abort();
    if (reread.op != request.op || reread.hwnd != request.hwnd || reread.className != request.className ||
        reread.title != request.title)
        abort();
    for (int i = 0; i < 6; ++i)
        if (reread.args[i] != request.args[i]) abort();
    return 0;
}
