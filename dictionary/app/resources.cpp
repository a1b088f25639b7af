// The program's own resources, registered before WinMain runs.
#include <cstddef>

#include "app/resource_set.h"

extern const unsigned char w16img_tvicon[];
extern const size_t w16img_tvicon_size;

namespace {

const w16res::Resources kResources = tarvolexResources(w16img_tvicon, w16img_tvicon_size);
const w16res::Registrar kRegistrar(&kResources);

}  // namespace
