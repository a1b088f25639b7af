// What text costs on the screen: a full 640x480 redraw of system-font text (80 columns of mixed
// ASCII and Big5 in 30 lines), a line of an 18-pixel TrueType font, and measuring. The glyph
// cache is warm after the first iteration; "first use" starts each iteration with a font never
// drawn before. Run by hand (bin/bench_gdi_text); never part of the test run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "gdi/gdi_internal.h"
#include "host/host.h"

namespace {

// 40 Big5 characters' worth of text a line: ASCII words and Chinese (中文字典 英漢).
std::string lineOfText() {
    std::string s;
    while (s.size() < 80) s += "Tarvolex \xa4\xa4\xa4\xe5\xa6\x72\xa8\xe5 \xad\x5e\xba\x7e ";
    return s.substr(0, 80);
}

HDC screenDC() {
    w16host::Surface& s = w16host::screen();
    return w16gdi::createScreenDC({0, 0}, {{0, 0, s.width, s.height}});
}

void FullScreenSystemFont(benchmark::State& state) {
    HDC dc = screenDC();
    std::string line = lineOfText();
    RECT all{0, 0, 640, 480};
    for (auto _ : state) {
        FillRect(dc, &all, w16gdi::sysColorBrush(COLOR_WINDOW));
        for (int row = 0; row < 30; ++row) TextOut(dc, 0, row * 16, line.data(), (int)line.size());
    }
    state.SetItemsProcessed(state.iterations() * 30 * (int64_t)line.size());
    w16gdi::destroyDC(dc);
}
BENCHMARK(FullScreenSystemFont)->Unit(benchmark::kMicrosecond);

void TrueTypeLine(benchmark::State& state) {
    HDC dc = screenDC();
    LOGFONT lf{};
    lf.lfHeight = 18;
    lf.lfWidth = 9;
    lf.lfWeight = FW_NORMAL;
    strcpy(lf.lfFaceName, "arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    std::string line = lineOfText();
    for (auto _ : state) TextOut(dc, 10, 10, line.data(), (int)line.size());
    SelectObject(dc, old);
    DeleteObject(font);
    w16gdi::destroyDC(dc);
}
BENCHMARK(TrueTypeLine)->Unit(benchmark::kMicrosecond);

// A font of a size not drawn before, each iteration: matching, realising and rendering glyphs.
void TrueTypeLineFirstUse(benchmark::State& state) {
    HDC dc = screenDC();
    std::string line = lineOfText();
    int height = 8;
    for (auto _ : state) {
        LOGFONT lf{};
        lf.lfHeight = height++;
        if (height > 300) height = 8;
        strcpy(lf.lfFaceName, "arial");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TextOut(dc, 10, 10, line.data(), (int)line.size());
        SelectObject(dc, old);
        DeleteObject(font);
    }
    w16gdi::destroyDC(dc);
}
BENCHMARK(TrueTypeLineFirstUse)->Unit(benchmark::kMicrosecond)->Iterations(200);

void MeasureSystemFont(benchmark::State& state) {
    HDC dc = screenDC();
    std::string line = lineOfText();
    for (auto _ : state) benchmark::DoNotOptimize(GetTextExtent(dc, line.data(), (int)line.size()));
    w16gdi::destroyDC(dc);
}
BENCHMARK(MeasureSystemFont);

}  // namespace

BENCHMARK_MAIN();
