// What the presenter costs a frame: the screen (or a caret-sized part of it) changed, presented
// and shown at once. With W16_PRESENTER=screen and DISPLAY set (an Xvfb display, say) that is the
// texture upload, the scaled copy and the swap of the SDL window; with W16_PRESENTER=seamless
// the same for the host window of one top-level window of 640x480 at the screen's corner, as
// the dictionary's table is, the rest of the screen belonging to no window; headless it is
// nothing, since the screen lives in memory only. Run by hand, once each way
// (bench/README.md); never part of the test run.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/host_internal.h"

namespace {

// A frame of the given part of the screen, as the window system makes one once it has drawn:
// that part marked changed, presented, and shown at once (the presenter otherwise holds frames
// back to one each 15 ms). What is drawn does not matter to the presenter.
void frame(const RECT& r) {
    w16host::markDirty(r);
    w16host::present();
    if (w16host::hasDisplay()) w16host::sdl::flush(true);
}

void describe() {
    static bool done = false;
    if (done) return;
    done = true;
    bool sdl = w16host::hasDisplay();
    benchmark::AddCustomContext("presenter", !sdl ? "headless" : w16host::seamless() ? "seamless" : "screen");
    if (!sdl) return;
    benchmark::AddCustomContext("video driver", SDL_GetCurrentVideoDriver());
    if (SDL_Window* window = SDL_GetWindowFromID(1))
        if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(renderer, &info) == 0)
                benchmark::AddCustomContext("renderer", info.name);
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            benchmark::AddCustomContext("window", std::to_string(w) + "x" + std::to_string(h));
        }
}

void FullScreenFrame(benchmark::State& state) {
    w16host::Surface& s = w16host::screen();
    RECT all = {0, 0, s.width, s.height};
    for (auto _ : state) frame(all);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FullScreenFrame)->Unit(benchmark::kMicrosecond);

void CaretFrame(benchmark::State& state) {
    RECT caret = {100, 100, 102, 116};
    for (auto _ : state) frame(caret);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CaretFrame)->Unit(benchmark::kMicrosecond);

// What "from clipboard" waits for before it searches: the host clipboard read with no program
// owning it (Arg 0: the X server's word alone), against xclip owning it (Arg 1: asked for the
// text and waited on), in the same run.
void HostClipboard(benchmark::State& state) {
    if (!w16host::hasDisplay() || strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        state.SkipWithError("needs an X display");
        return;
    }
    // Nobody owns the clipboard once it is taken from its owner (xclip then ends).
    auto disown = [] {
        if (Display* d = XOpenDisplay(nullptr)) {
            XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), None, CurrentTime);
            XCloseDisplay(d);
        }
    };
    bool owned = state.range(0) != 0;
    disown();
    if (owned && system("printf apple | xclip -selection clipboard -i >/dev/null 2>&1") != 0) {
        state.SkipWithError("xclip could not own the clipboard");
        return;
    }
    std::string text;
    for (auto _ : state) {
        w16host::getHostClipboard(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(owned ? "xclip owns it: \"" + text + "\"" : "no owner");
    disown();
}
BENCHMARK(HostClipboard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (w16host::seamless()) {
        // One window for the seamless presenter to show, shown once before the timing.
        w16host::setTopWindowsSource([] {
            w16host::TopWindow t;
            t.id = 1;
            t.rect = {0, 0, 640, 480};
            t.title = "bench";
            t.active = t.caption = true;
            return std::vector<w16host::TopWindow>{t};
        });
        frame({0, 0, 640, 480});
    }
    describe();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
