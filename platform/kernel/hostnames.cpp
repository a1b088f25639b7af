// The host's spelling of a DOS name: programs name files in Big5, the host's file managers show
// UTF-8. A name converts whole or not at all, so that a Big5 name with no Unicode form keeps
// its bytes instead of losing characters to '?'.
#include "kernel_internal.h"

namespace w16 {

std::string hostNameOf(const std::string& dosName) {
    int unconvertible = 0;
    std::string utf8 = big5ToUtf8(dosName, &unconvertible);
    return unconvertible ? dosName : utf8;
}

std::string dosNameOf(const std::string& hostName) {
    // A UTF-8 name whose characters all have a Big5 form; anything else is Big5 bytes already
    // (an earlier version's name) or a host name the programs see as it is.
    int unconvertible = 0;
    std::string big5 = utf8ToBig5(hostName, &unconvertible);
    return unconvertible ? hostName : big5;
}

}  // namespace w16
