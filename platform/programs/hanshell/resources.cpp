// The shell's one resource, its icon, registered before WinMain runs.
#include <cstddef>

#include "w16res.h"

extern const unsigned char w16img_hanshell[];
extern const size_t w16img_hanshell_size;

namespace {

const w16res::Resources resources = [] {
    w16res::Resources r;
    r.images.push_back({"HANSHELL", w16res::Image::Icon, w16img_hanshell, w16img_hanshell_size});
    return r;
}();
const w16res::Registrar registrar(&resources);

}  // namespace
