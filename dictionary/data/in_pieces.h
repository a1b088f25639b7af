// Work over a range of rows cut into pieces, one thread a piece.
#pragma once

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

// work(begin, end, t) over count rows cut into threads pieces, piece t on thread t (0 the
// caller's). A piece no thread could be started for is done by the caller.
template <typename Work>
void inPieces(unsigned threads, uint32_t count, const Work& work) {
    std::vector<std::thread> helpers;
    const uint32_t piece = (uint32_t)((count + (uint64_t)threads - 1) / threads);
    unsigned t = 1;
    try {
        for (; t < threads; t++)
            helpers.emplace_back([&work, t, piece, count] {
                work(std::min(count, t * piece), std::min(count, (t + 1) * piece), t);
            });
    } catch (const std::system_error&) {
    }
    work(0, std::min(count, piece), 0u);
    for (; t < threads; t++) work(std::min(count, t * piece), std::min(count, (t + 1) * piece), t);
    for (std::thread& helper : helpers) helper.join();
}
