// Menus as objects: built from resources, changed item by item, checked by position or command.
#include <gtest/gtest.h>

#include "dialog_testkit.h"
#include "user/menus/menu_internal.h"
#include "menu_resources.h"

namespace {

// Gives each test its own loaded copy of the dictionary's bar: File, Edit, Subject and Help at
// positions 0 to 3. The tests fetch popups from it by these positions and rely on the item order
// in the resource.
struct Menus : ::testing::Test {
    HMENU bar = 0;
    void SetUp() override {
        w16test::freshRoot();
        // Must come before LoadMenu, which looks the menu up by name. The table is a
        // function-local static, so the pointer stays valid from one test to the next.
        w16res::registerResources(&kit::menuResources());
        // The resource is registered as TVTOOLMENU, so this lower-case name also checks that the
        // lookup ignores case.
        bar = LoadMenu(w16::programInstance(), "tvtoolmenu");
        ASSERT_NE(bar, 0);
    }
    // Destroying the bar frees its popups too. A test that destroys the bar itself sets the handle
    // to 0 first.
    void TearDown() override { DestroyMenu(bar); }
};

TEST_F(Menus, LoadMenuBuildsTheBarAndItsPopups) {
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    HMENU edit = GetSubMenu(bar, 1);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(GetMenuItemCount(edit), 7);
    EXPECT_EQ(GetMenuItemID(edit, 0), 201);
    EXPECT_EQ(GetMenuItemID(edit, 6), (UINT)-1) << "a popup item has no command";
    // Position 7 is one past the last of the seven items, and gives the same -1 as the popup at
    // position 6.
    EXPECT_EQ(GetMenuItemID(edit, 7), (UINT)-1);
    EXPECT_EQ(GetSubMenu(edit, 0), 0);
    char text[64];
    // The result counts characters without the terminator: 7 for Cut(&T), 1 for the tab and 6 for
    // Ctrl+X make 14.
    EXPECT_EQ(GetMenuString(edit, 202, text, sizeof text, MF_BYCOMMAND), 14);
    EXPECT_STREQ(text, "Cut(&T)\tCtrl+X");
    // A buffer of 5 holds four characters and the terminator, so the text is cut to Subj and 4 is
    // returned.
    EXPECT_EQ(GetMenuString(bar, 2, text, 5, MF_BYPOSITION), 4);
    EXPECT_STREQ(text, "Subj");
    EXPECT_EQ(GetMenuState(edit, 4, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(edit, 205, MF_BYCOMMAND), (UINT)MF_GRAYED);
    // A popup item tells its number of items in the high byte.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (UINT)(MF_POPUP | (7 << 8)));
    EXPECT_EQ(LoadMenu(w16::programInstance(), "NOSUCHMENU"), 0);
}

TEST_F(Menus, CheckMenuItemByPositionAndByCommandGivesThePreviousState) {
    HMENU subjects = GetSubMenu(bar, 2);
    AppendMenu(subjects, MF_STRING, 3001, "Physics");
    struct Step {
        HMENU menu;
        UINT item;
        UINT flags;
        // -1 means that no item was found. It cannot be mistaken for a previous state of
        // MF_UNCHECKED, which is 0.
        int previous;
        // In the two rows that fail, this names an existing item, to show that the failed call
        // left its check mark alone.
        UINT id;   // the command whose state then shows
        bool checked;
    } steps[] = {
        {subjects, 0, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, 3000, true},
        {subjects, 0, MF_BYPOSITION | MF_CHECKED, MF_CHECKED, 3000, true},
        {subjects, 1, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, 3001, true},
        {subjects, 3001, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, 3001, false},
        // By command the search goes down through the popups of the bar.
        {bar, 3000, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, 3000, false},
        {bar, 305, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, 305, true},
        {bar, 3999, MF_BYCOMMAND | MF_CHECKED, -1, 3000, false},
        {subjects, 5, MF_BYPOSITION | MF_CHECKED, -1, 3001, false},
    };
    // The rows run in order on one menu and build on each other: the first checks 3000, so the
    // second, and later the one through the bar, get MF_CHECKED as the previous state.
    for (const Step& s : steps) {
        EXPECT_EQ(CheckMenuItem(s.menu, s.item, s.flags), s.previous) << s.item;
        EXPECT_EQ((GetMenuState(bar, s.id, MF_BYCOMMAND) & MF_CHECKED) != 0, s.checked) << s.item;
    }
    // Compared whole, since -1 has all bits set and masking it with MF_CHECKED would make a
    // missing item look checked.
    EXPECT_EQ(GetMenuState(bar, 3999, MF_BYCOMMAND), (UINT)-1);
}

TEST_F(Menus, EnableMenuItemGivesThePreviousState) {
    // 205 is grayed in the resource and lies in the Edit popup, so the call on the bar has to
    // search downwards. Each call returns the state the one before it left.
    EXPECT_EQ(EnableMenuItem(bar, 205, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 205, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(bar, 205, MF_BYCOMMAND), (UINT)MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
}

TEST_F(Menus, ItemsAreInsertedChangedAndTakenOut) {
    HMENU help = GetSubMenu(bar, 3);
    // Help starts as 401, a separator and 402. By command, the new item goes in front of the one
    // named, so 403 lands between the separator and 402.
    ASSERT_TRUE(InsertMenu(help, 402, MF_BYCOMMAND | MF_STRING, 403, "Tips"));
    ASSERT_TRUE(InsertMenu(help, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 400, "First"));
    // Position -1 appends at the end.
    ASSERT_TRUE(InsertMenu(help, (UINT)-1, MF_BYPOSITION | MF_STRING, 404, "Last"));
    std::vector<UINT> ids;
    // A separator reports the ID 0, which is the 0 in the expected list.
    for (int i = 0; i < GetMenuItemCount(help); ++i) ids.push_back(GetMenuItemID(help, i));
    EXPECT_EQ(ids, (std::vector<UINT>{400, 401, 0, 403, 402, 404}));
    EXPECT_EQ(GetMenuState(help, 400, MF_BYCOMMAND), (UINT)MF_CHECKED);

    // The item is found by its old command and takes the new one while keeping position 3. Looking
    // for 403 again therefore fails below.
    ASSERT_TRUE(ModifyMenu(bar, 403, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 405, "Hints"));
    char text[32];
    GetMenuString(help, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Hints");
    EXPECT_EQ(GetMenuItemID(help, 3), 405);
    EXPECT_FALSE(ModifyMenu(bar, 403, MF_BYCOMMAND, 406, "gone"));

    // RemoveMenu keeps a popup alive for its new owner; DeleteMenu destroys it.
    HMENU edit = GetSubMenu(bar, 1);
    // Taken before the removal, because afterwards Edit no longer leads to this popup.
    HMENU more = GetSubMenu(edit, 6);
    ASSERT_TRUE(RemoveMenu(edit, 6, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(more), 1);
    // With MF_POPUP the ID argument carries the popup's handle, and Help becomes the owner.
    // Deleting that item then destroys the popup, so its count turns to -1.
    ASSERT_TRUE(AppendMenu(help, MF_POPUP, more, "More"));
    EXPECT_EQ(GetSubMenu(help, GetMenuItemCount(help) - 1), more);
    ASSERT_TRUE(DeleteMenu(help, GetMenuItemCount(help) - 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(more), -1);
    // Deleted through the bar although it lies in Edit, where 202 moves up to position 0.
    ASSERT_TRUE(DeleteMenu(bar, 201, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemID(edit, 0), 202);
    EXPECT_FALSE(DeleteMenu(bar, 201, MF_BYCOMMAND));
    // An MF_POPUP item is refused when its handle names no menu.
    EXPECT_FALSE(AppendMenu(help, MF_POPUP, 0x1234, "not a menu"));
}

TEST_F(Menus, DestroyMenuTakesThePopupsWithIt) {
    // Both popup handles are fetched first, since a destroyed bar can no longer be asked for them.
    HMENU edit = GetSubMenu(bar, 1);
    HMENU more = GetSubMenu(edit, 6);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetMenuItemCount(edit), -1);
    EXPECT_EQ(GetMenuItemCount(more), -1);
    EXPECT_FALSE(DestroyMenu(bar));
    // Keeps TearDown from passing the destroyed handle to DestroyMenu again.
    bar = 0;
}

TEST_F(Menus, TheJsonDumpHasTextsChecksAndPopups) {
    CheckMenuItem(bar, 3000, MF_BYCOMMAND | MF_CHECKED);
    std::string json = w16menu::menuJson(bar);
    // A popup item has the ID -1, and its children appear twice, under popup and again under
    // items.
    EXPECT_NE(json.find("{\"separator\":false,\"text\":\"File(&F)\",\"id\":-1,\"checked\":false,"
                        "\"grayed\":false,\"popup\":[{\"separator\":false,\"text\":\"Exit(&X)\","
                        "\"id\":109,\"checked\":false,\"grayed\":false}],"
                        "\"items\":[{\"separator\":false,\"text\":\"Exit(&X)\","
                        "\"id\":109,\"checked\":false,\"grayed\":false}]}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"text\":\"\xe4\xb8\x80\xe8\x88\xac\",\"id\":3000,\"checked\":true"),
              std::string::npos)
        << "Big5 becomes UTF-8: " << json;
    // The tab before the shortcut is written as the two characters \t, as JSON strings may not
    // hold a raw tab.
    EXPECT_NE(json.find("\"text\":\"Cut(&T)\\tCtrl+X\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"id\":205,\"checked\":false,\"grayed\":true"), std::string::npos);
    // A separator carries no text, ID or state in the dump.
    EXPECT_NE(json.find("{\"separator\":true}"), std::string::npos);
    EXPECT_NE(json.find("\"text\":\"More(&M)\",\"id\":-1,\"checked\":false,\"grayed\":false,"
                        "\"popup\":[{\"separator\":false,\"text\":\"Order(&O)\",\"id\":305"),
              std::string::npos);
    EXPECT_EQ(w16menu::menuJson(0), "[]");
}

TEST_F(Menus, TheSystemMenuHasTheStandardCommands) {
    HWND w = kit::spyWindow();
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, 0);
    EXPECT_EQ(GetSystemMenu(w, FALSE), sys);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(sys); ++i) ids.push_back(GetMenuItemID(sys, i));
    // Seven commands and two separators, which show as 0, make the nine items counted after the
    // revert.
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0,
                                      SC_CLOSE, 0, SC_TASKLIST}));
    char text[32];
    GetMenuString(sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tAlt+F4");
    GetMenuString(sys, SC_TASKLIST, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "S&witch To...\tCtrl+Esc");
    DeleteMenu(sys, SC_SIZE, MF_BYCOMMAND);
    // Reverting returns 0 rather than a handle, so the restored menu has to be fetched with a
    // second call. Without the revert the count would be 8, as SC_SIZE was deleted.
    EXPECT_EQ(GetSystemMenu(w, TRUE), 0);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(w, FALSE)), 9) << "revert gives the standard one";
}

TEST_F(Menus, SetMenuMakesRoomForTheBarAndGetMenuFindsIt) {
    HWND w = kit::spyWindow(nullptr, 400, 300);
    RECT before, after;
    GetClientRect(w, &before);
    EXPECT_EQ(GetMenu(w), 0);
    ASSERT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, 19) << "one line of 18 pixels and the line below";
    EXPECT_EQ(after.right, before.right);
    // Taking the bar off gives the client area its 19 pixels back and leaves the menu itself for
    // TearDown to destroy.
    ASSERT_TRUE(SetMenu(w, 0));
    GetClientRect(w, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_FALSE(SetMenu(w, 0x1234));
}

TEST_F(Menus, ANarrowWindowWrapsItsBarOntoMoreLines) {
    HWND wide = kit::spyWindow("TVTOOLMENU", 500, 300);
    HWND narrow = kit::spyWindow("TVTOOLMENU", 150, 300);
    RECT a, b;
    GetClientRect(wide, &a);
    GetClientRect(narrow, &b);
    // Both windows are 300 high, so what the client area lacks is frame, caption and bar. The
    // frame and caption cancel out in the subtraction, leaving just the extra bar lines, at 18
    // pixels each.
    int oneLine = 300 - a.bottom, more = 300 - b.bottom;
    EXPECT_GE(more - oneLine, 18) << "a second line of items";
    // The menu of a class goes with the window: destroying it frees the menu.
    HMENU m = GetMenu(narrow);
    ASSERT_NE(m, 0);
    DestroyWindow(narrow);
    EXPECT_EQ(GetMenuItemCount(m), -1);
}

}  // namespace
