// The wire between a DDE client and a server: one Unix stream socket per conversation.
//
// A server instance publishes each of its service names as a listening socket
//     <runtime folder>/dde-<SERVICE>-<pid>-<instance>.sock
// (SERVICE upper-cased, bytes outside A-Z 0-9 _ written %XX, cut at 40 bytes; the full name is
// checked when a client connects). A client connects to one socket per conversation and the
// two ends exchange frames:
//     u32 length (little-endian, of what follows), u8 type, payload
//
//   client -> server
//     'C' connect   u32 client pid, u32 client instance, service NUL, topic NUL
//                   (an empty topic asks for any topic)
//     'X' execute   u32 transaction number, u16 clipboard format, the command bytes
//   server -> client
//     'A' answer to 'C'   u8 1 accepted, 0 refused (the server then closes the socket)
//     'R' answer to 'X'   u32 transaction number, u16 status (DDE_FACK, DDE_FBUSY or 0)
//
// Closing the socket ends the conversation; the other end sees XTYP_DISCONNECT. A client that
// gave up waiting ignores an answer whose number is not the one it waits for.
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ddeml/ddeml_internal.h"

namespace w16dde {

namespace {
constexpr uint32_t kMaxFrame = 16u << 20;   // a larger length is taken for a broken peer
}

void putU16(std::string& s, uint16_t v) {
    s += (char)(v & 0xFF);
    s += (char)(v >> 8);
}

void putU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += (char)((v >> (8 * i)) & 0xFF);
}

uint16_t getU16(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;
    return (uint16_t)((unsigned char)s[at] | ((unsigned char)s[at + 1] << 8));
}

uint32_t getU32(const std::string& s, size_t at) {
    if (at + 4 > s.size()) return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | (unsigned char)s[at + i];
    return v;
}

Channel::~Channel() { close(); }

void Channel::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    broken_ = true;
}

bool Channel::readAvailable() {
    if (fd_ < 0 || broken_) return false;
    char buf[4096];
    for (;;) {
        ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            in_.append(buf, (size_t)n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        broken_ = true;   // end of file or a reset
        return false;
    }
}

bool Channel::nextFrame(Frame& out) {
    if (in_.size() < 5) return false;
    uint32_t length = getU32(in_, 0);
    if (length == 0 || length > kMaxFrame) {
        broken_ = true;
        in_.clear();
        return false;
    }
    if (in_.size() < 4 + (size_t)length) return false;
    out.type = in_[4];
    out.payload.assign(in_, 5, length - 1);
    in_.erase(0, 4 + (size_t)length);
    return true;
}

void Channel::queueFrame(char type, const std::string& payload) {
    putU32(out_, (uint32_t)(payload.size() + 1));
    out_ += type;
    out_ += payload;
}

bool Channel::flush() {
    while (!out_.empty()) {
        if (fd_ < 0 || broken_) return false;
        ssize_t n = send(fd_, out_.data(), out_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            out_.erase(0, (size_t)n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        broken_ = true;
        return false;
    }
    return fd_ >= 0 && !broken_;
}

bool Channel::flushAll(int timeoutMs) {
    for (;;) {
        if (!flush()) return false;
        if (out_.empty()) return true;
        pollfd p{fd_, POLLOUT, 0};
        int n = poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
    }
}

}  // namespace w16dde
