// Program Manager's one resource, its icon, registered before WinMain runs.
#include <cstddef>

#include "w16res.h"

extern const unsigned char w16img_progman[];
extern const size_t w16img_progman_size;

namespace {

const w16res::Resources resources = [] {
    w16res::Resources r;
    r.images.push_back({"PROGMAN", w16res::Image::Icon, w16img_progman, w16img_progman_size});
    return r;
}();
const w16res::Registrar registrar(&resources);

}  // namespace
