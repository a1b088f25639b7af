// The host input method's composition in an edit control, with real host input: shown at the
// caret and never part of the text, replaced as it changes, gone on commit, on cancel and when
// the focus moves; and a table of what a person types (compositions, commits, keys) against the
// field's text afterwards.
#include "fixture.h"
#include "user/core/core_internal.h"

namespace ctltest {
namespace {

class EditComposition : public FocusedEditTest {
protected:
    // As SDL gives it: the whole composition, its cursor and selected run in characters.
    void compose(const std::string& utf8, int cursor = -1, int selected = 0) {
        w16host::Event e{w16host::EventKind::Composition};
        e.text = utf8;
        e.cursor = cursor >= 0 ? cursor : (int)utf8.size();   // past the end: at its end
        e.selected = selected;
        w16host::pushEvent(e);
        pump();
    }
    std::string shown() { return w16host::big5ToUtf8(w16user::compositionShownBy(edit)); }
    int widthOf(const std::string& big5) {
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, (HFONT)SendMessage(edit, WM_GETFONT, 0, 0) ?: GetStockObject(SYSTEM_FONT));
        int w = LOWORD(GetTextExtent(dc, big5.data(), (int)big5.size()));
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        return w;
    }
    POINT caret() {
        POINT p{};
        GetCaretPos(&p);
        return p;
    }
    int lineHeight() {
        HDC dc = GetDC(edit);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(edit, dc);
        return tm.tmHeight;
    }
};

TEST_F(EditComposition, ShownAtTheCaretUnderlinedAndNeverInTheText) {
    type("ab");
    POINT start = caret();
    compose("中文");   // 中文
    EXPECT_EQ(shown(), "中文");
    EXPECT_EQ(text(edit), "ab") << "the composition is not the edit's text";
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 2);
    // The caret stays where the composition starts (the input method's candidates go there),
    // the composition's own cursor is drawn at its end, and an underline below it.
    const int w = widthOf("\xa4\xa4\xa4\xe5");
    EXPECT_EQ(caret().x, start.x);
    EXPECT_EQ(count(edit, RECT{start.x + w, start.y, start.x + w + 1, start.y + lineHeight()}, kBlack),
              lineHeight()) << "no cursor at the composition's end";
    int underline = -1;
    for (int y = start.y; y < start.y + lineHeight(); ++y)
        if (count(edit, RECT{start.x, y, start.x + w, y + 1}, kBlack) == w) underline = y;
    EXPECT_GE(underline, start.y) << "no underline under the composition";

    // The run its candidates are for is highlighted, and the cursor at its start.
    compose("中文", 1, 1);
    EXPECT_EQ(caret().x, start.x);
    EXPECT_GT(count(edit, RECT{start.x, start.y, start.x + w, start.y + 20}, kNavy), 0);

    // Committed: the text, with nothing drawn beside it.
    type("中文");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(text(edit), "ab\xa4\xa4\xa4\xe5");
    EXPECT_EQ(caret().x, start.x + w);
    EXPECT_EQ(count(edit, RECT{start.x, start.y, start.x + w, start.y + 20}, kNavy), 0);
    if (underline >= 0) {
        EXPECT_LT(count(edit, RECT{start.x, underline, start.x + w, underline + 1}, kBlack), w);
    }
}

TEST_F(EditComposition, CancelledOrLeftItGoesAndTheTextStays) {
    type("ab");
    compose("ping");
    EXPECT_EQ(shown(), "ping");
    POINT at = caret();
    compose("");   // Escape in the input method
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(text(edit), "ab");
    EXPECT_EQ(caret().x, at.x) << "the caret at the text's end all along";

    compose("ping");
    HWND other = make("edit", "", WS_BORDER, 10, 50, 200, 24, 101);
    SetFocus(other);
    pump();
    EXPECT_EQ(shown(), "") << "the focus moved on: the old edit shows it no longer";
    EXPECT_EQ(w16host::big5ToUtf8(w16user::compositionShownBy(other)), "");
    EXPECT_EQ(text(edit), "ab");

    // A read-only edit takes no typing, so it shows no composition either.
    SendMessage(other, EM_SETREADONLY, TRUE, 0);
    compose("ping");
    EXPECT_EQ(w16host::big5ToUtf8(w16user::compositionShownBy(other)), "");
}

TEST_F(EditComposition, WhatIsTypedAgainstTheTextItLeaves) {
    struct Step {
        char kind;             // c: a composition, t: a commit, k: a key
        const char* text;
        int vk;
    };
    struct Case {
        std::vector<Step> steps;
        const char* text;      // the edit's text afterwards, UTF-8
        int beeps;
        const char* why;
    } cases[] = {
        {{{'c', "苹"}, {'c', "苹果"}, {'t', "苹果"}}, "蘋果", 0, "Simplified committed, Traditional taken"},
        {{{'c', "以后"}, {'t', "以后"}}, "以後", 0, "by the phrase"},
        {{{'t', "台北"}}, "台北", 0, "Traditional writing's own, as typed"},
        {{{'t', "蘋果后"}}, "蘋果后", 0, "a Traditional writer's text, as typed"},
        {{{'c', "ping"}, {'c', ""}}, "", 0, "cancelled: nothing"},
        {{{'c', "ping"}, {'k', nullptr, VK_LEFT}, {'t', "平"}}, "平", 0,
         "a key the input method let through does not commit"},
        {{{'t', "\xf0\xa0\x80\x80"}}, "", 1, "no Big5 form: refused with a beep, the field as it was"},
        {{{'t', "\xf0\xa0\x80\x80蘋果"}}, "蘋果", 1, "the rest is kept"},
        {{{'t', "a\xf0\x9f\x98\x80" "b"}}, "ab", 1, "no ASCII stands in for the emoji"},
        {{{'t', "早"}, {'c', "an"}, {'k', nullptr, VK_BACK}, {'c', ""}}, "", 0,
         "a key the input method let through acts on the text, not on the composition"},
    };
    for (const Case& c : cases) {
        SetWindowText(edit, "");
        int beeps = w16host::beepCount();
        for (const Step& s : c.steps) {
            if (s.kind == 'c') compose(s.text);
            else if (s.kind == 't') type(s.text);
            else key(s.vk);
        }
        EXPECT_EQ(w16host::big5ToUtf8(text(edit)), c.text) << c.why;
        EXPECT_EQ(w16host::beepCount() - beeps, c.beeps) << c.why;
        EXPECT_EQ(shown(), "") << c.why;
        compose("");
    }
}

}  // namespace
}  // namespace ctltest
