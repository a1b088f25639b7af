// The menus as the automation dump shows them: each item with its text (UTF-8), command, check
// and grey state, a popup with its items.
#include <nlohmann/json.hpp>

#include "host/host.h"
#include "menu_internal.h"
#include "menu_model.h"

namespace w16menu {

namespace {

// Key order as written, so that a dump reads in the order of its fields.
using Json = nlohmann::ordered_json;

Json menuItemsJson(HMENU h, int depth) {
    Json items = Json::array();
    Menu* m = menuOf(h);
    if (!m || depth > 16) return items;
    for (const Item& item : m->items) {
        if (item.separator()) {
            items.push_back(Json{{"separator", true}});
            continue;
        }
        Json j;
        j["separator"] = false;
        j["text"] = w16host::big5ToUtf8(item.text);
        j["id"] = item.isPopup() ? -1 : (int)item.id;
        j["checked"] = (item.flags & MF_CHECKED) != 0;
        j["grayed"] = item.inactive();
        if (item.isPopup()) {
            // "items" names the same list for readers that expect a popup's items under it.
            j["popup"] = menuItemsJson(item.id, depth + 1);
            j["items"] = j["popup"];
        }
        items.push_back(std::move(j));
    }
    return items;
}

}  // namespace

std::string menuJson(HMENU menu) {
    return menuItemsJson(menu, 0).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace w16menu
