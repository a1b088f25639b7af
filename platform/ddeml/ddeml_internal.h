// Between the files of the DDE management library: instances, string and data handles, the
// socket channel with its frames, conversations, and the server's published names.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ddeml.h"

namespace w16dde {

// ---- instances -------------------------------------------------------------------------------
struct Instance {
    DWORD id = 0;
    PFNCALLBACK callback = nullptr;
    DWORD flags = 0;        // APPCMD_ and CBF_ flags as given
    UINT lastError = DMLERR_NO_ERROR;
    bool inTransaction = false;   // a synchronous transaction of this instance is waiting
};
Instance* instance(DWORD id);   // null when not initialised
void setError(DWORD id, UINT error);
// Calls the instance's callback unless the flags skip this notification; 0 without a callback.
HDDEDATA notify(Instance& inst, UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2,
                HDDEDATA data, DWORD data1, DWORD data2);

// ---- string handles (one table per process, matched without case) ---------------------------
HSZ internString(const std::string& text);   // a new reference
bool validString(HSZ hsz);
std::string stringOf(HSZ hsz);               // "" for 0 or an unknown handle
void releaseString(HSZ hsz);
bool sameName(const std::string& a, const std::string& b);   // ignoring case

// ---- data handles ----------------------------------------------------------------------------
HDDEDATA makeData(const uint8_t* bytes, size_t size, UINT fmt, bool appOwned);
std::vector<uint8_t>* dataBytes(HDDEDATA h);
bool dataAppOwned(HDDEDATA h);

// ---- the channel: one socket, buffered both ways, cut into frames -----------------------------
struct Frame {
    char type = 0;
    std::string payload;
};

class Channel {
public:
    explicit Channel(int fd = -1) : fd_(fd) {}
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    int fd() const { return fd_; }
    bool open() const { return fd_ >= 0 && !broken_; }
    // Reads what the socket has without blocking; false once the other end has gone.
    bool readAvailable();
    bool nextFrame(Frame& out);          // a complete frame from what was read
    void queueFrame(char type, const std::string& payload);
    // Writes what it can without blocking; false once the other end has gone.
    bool flush();
    // Writes everything, waiting at most timeoutMs for room; false on failure or time out.
    bool flushAll(int timeoutMs);
    bool pendingOutput() const { return !out_.empty(); }
    void close();

private:
    int fd_ = -1;
    bool broken_ = false;
    std::string in_, out_;
};

void putU16(std::string& s, uint16_t v);
void putU32(std::string& s, uint32_t v);
uint16_t getU16(const std::string& s, size_t at);
uint32_t getU32(const std::string& s, size_t at);

// Frame types; the wire protocol is described in wire.cpp.
constexpr char kConnect = 'C', kConnectAnswer = 'A', kExecute = 'X', kExecuteAnswer = 'R';

// ---- conversations ---------------------------------------------------------------------------
struct Reply {
    uint32_t transaction;
    uint16_t status;
};

struct Conversation {
    HCONV handle = 0;
    DWORD inst = 0;
    bool client = true;
    std::unique_ptr<Channel> channel;
    HSZ service = 0, topic = 0;    // references held for the conversation's life
    bool sameInstance = false;      // server and client are the same DDEML instance
    // Client side: answers read so far.
    bool answered = false, accepted = false;   // the connect answer
    std::vector<Reply> replies;
    uint32_t nextTransaction = 1;
    bool gone = false;              // the other end closed the socket
    bool busy = false;              // server side: a request is being served
};
using ConversationPtr = std::shared_ptr<Conversation>;

ConversationPtr conversation(HCONV h);
HCONV addConversation(ConversationPtr conv);     // gives it a handle
// Closes the socket and forgets the conversation; notifies the partner by the closing.
void dropConversation(HCONV h);
std::vector<HCONV> conversationsOf(DWORD inst);

// ---- names published by servers --------------------------------------------------------------
// The socket folder's name for a service (upper case, bytes outside A-Z 0-9 _ escaped).
std::string encodedService(const std::string& service);
bool registerService(Instance& inst, HSZ service);
bool unregisterService(Instance& inst, HSZ service);   // 0: every name of the instance
// Socket paths of live servers for the service ("" : every service), stale ones removed.
std::vector<std::string> serverSockets(const std::string& service);

}  // namespace w16dde
