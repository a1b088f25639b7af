// The table of conversations of this process, client and server ends alike.
#include <map>

#include "ddeml/ddeml_internal.h"
#include "host/host.h"

namespace w16dde {

namespace {
// Conversations are found by handles counted up from 0x1000, and shared ownership lets code that
// is still waiting on one keep it after dropConversation has removed it from the table.
std::map<HCONV, ConversationPtr> g_conversations;
HCONV g_nextConversation = 0x1000;
}  // namespace

ConversationPtr conversation(HCONV h) {
    auto it = g_conversations.find(h);
    return it == g_conversations.end() ? nullptr : it->second;
}

HCONV addConversation(ConversationPtr conv) {
    HCONV h = g_nextConversation++;
    conv->handle = h;
    g_conversations[h] = std::move(conv);
    return h;
}

void dropConversation(HCONV h) {
    auto it = g_conversations.find(h);
    if (it == g_conversations.end()) return;
    ConversationPtr conv = it->second;
    g_conversations.erase(it);
    if (conv->channel) {
        // The watch ends before the close, as the system may give a closed descriptor's number to
        // another file.
        if (conv->channel->fd() >= 0) w16host::unwatchFd(conv->channel->fd());
        conv->channel->close();
    }
    // A wait in progress that still holds the conversation sees this and ends, for instance when a
    // served message calls DdeDisconnect.
    conv->gone = true;
    releaseString(conv->service);
    releaseString(conv->topic);
    conv->service = conv->topic = 0;
}

std::vector<HCONV> conversationsOf(DWORD inst) {
    std::vector<HCONV> out;
    for (auto& [h, conv] : g_conversations)
        if (conv->inst == inst) out.push_back(h);
    return out;
}

}  // namespace w16dde

using namespace w16dde;

BOOL DdeDisconnect(HCONV hconv) {
    ConversationPtr conv = conversation(hconv);
    if (!conv) return FALSE;
    dropConversation(hconv);
    return TRUE;
}
