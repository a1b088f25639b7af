// Icons as a person finds them on a screen: an icon of the source tree as it looks on white,
// and every place where it stands in a picture.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "input.h"
#include "program_support.h"

namespace e2e {

// Where a 32x32 block of pixels stands in the picture, every place.
inline int placesOf(const e2e::Picture& pic, const std::vector<uint32_t>& block) {
    int found = 0;
    for (int y = 0; y + 32 <= pic.height; ++y)
        for (int x = 0; x + 32 <= pic.width; ++x) {
            bool same = true;
            for (int i = 0; i < 32 * 32 && same; ++i) same = pic.at(x + i % 32, y + i / 32) == block[i];
            found += same;
        }
    return found;
}

// An icon as it looks on white, drawn on this process's own screen.
inline std::vector<uint32_t> onWhite(HICON icon) {
    HDC dc = GetDC(0);
    RECT r{0, 0, 32, 32};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawIcon(dc, 0, 0, icon);
    ReleaseDC(0, dc);
    std::vector<uint32_t> px;
    for (int i = 0; i < 32 * 32; ++i) px.push_back(w16test::pixel(i % 32, i / 32) & 0xFFFFFF);
    return px;
}

inline HICON iconOfPicture(const std::string& file) {
    std::string bytes = w16test::readFile(std::string(W16_SOURCE_DIR) + "/" + file);
    if (bytes.empty()) throw std::runtime_error("missing picture " + file);
    return w16gdi::iconFromBmp((const unsigned char*)bytes.data(), bytes.size());
}

}  // namespace e2e
