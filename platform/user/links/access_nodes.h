// Between the two files of the accessibility link: the nodes of the window tree as the
// accessibility room knows them (access_tree.cpp), for the watch on what changes in them
// (access_watch.cpp).
#pragma once

#include <string>
#include <vector>

#include "access/access.h"
#include "user/core/core_internal.h"
#include "user/links/links_internal.h"

namespace w16user {

w16access::Role classify(Window* w);          // by the kind of its class, and its style
w16access::Role classifyControl(Window* w);   // a child window, asked with WM_GETDLGCODE
bool accessAlert(HWND hwnd);                  // a message box
void accessForgetWindow(HWND hwnd);
bool isAccessTable(Window* w);                // answers WM_ACCESSTABLE
w16access::TableSize accessTableSize(HWND table);
// The node a reader knows a window by (a table's cell windows are its cells); false for none.
bool accessKeyOf(HWND hwnd, w16access::Key& out);

// The room's hooks (w16access::Hooks).
std::vector<w16access::Key> accessTops();
std::vector<w16access::Key> accessChildren(const w16access::Key& k);
bool accessParent(const w16access::Key& k, w16access::Key& out);
bool accessDescribe(const w16access::Key& k, w16access::Info& info);
std::string accessText(const w16access::Key& k);
void accessSelection(const w16access::Key& k, int& start, int& end);
bool accessPress(const w16access::Key& k);
bool accessFocus(const w16access::Key& k);
bool accessReplace(const w16access::Key& k, int start, int end, const std::string& utf8);
bool accessClipboard(const w16access::Key& k, int start, int end, UINT message);
void accessValue(const w16access::Key& k, int& pos, int& min, int& max);
std::string accessColumnName(const w16access::Key& k, int column);

}  // namespace w16user
