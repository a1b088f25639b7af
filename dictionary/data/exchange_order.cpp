// Why this gives the exchange sort's order. Pass i of the sort carries the smallest row of the
// rest to row i along a chain of ever smaller rows, each chain row moving to the place of the
// next one. The result is ascending; what needs working out is the order of equal texts.
//
// Take one text value v. The rows with v keep their order among themselves once every smaller
// row is placed (from then on the first of them is taken each pass). Before that, each pass
// places one smaller row, and following the passes through shows what that does to the v rows,
// in the range's order at the start:
//   - a v row waits until the first smaller row after it has come up; then it joins the back of
//     a queue;
//   - each smaller row, as it comes up (after the waiting v rows before it have joined), moves
//     the front of the queue to its back.
// At the end the v rows stand as the queue holds them, then the rows still waiting.
// So each value costs a count of smaller rows between its own rows (a Fenwick tree over the
// range's rows) and a few queue turns, and the whole range about n log n.
#include "data/exchange_order.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

namespace {

int compareBytes(const char* a, const char* b) {
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    while (*x && *x == *y) x++, y++;
    return (int)*x - (int)*y;
}

// Counts of marked rows before a row.
class RowCounts {
public:
    explicit RowCounts(uint32_t n) : tree_(n + 1, 0) {}
    void mark(uint32_t row) {
        for (uint32_t i = row + 1; i < tree_.size(); i += i & (0 - i)) tree_[i]++;
    }
    uint32_t before(uint32_t row) const {   // marked rows in 0 .. row - 1
        uint32_t sum = 0;
        for (uint32_t i = row; i > 0; i -= i & (0 - i)) sum += tree_[i];
        return sum;
    }

private:
    std::vector<uint32_t> tree_;
};

// The queue turned by count smaller rows, after the waiting rows have joined it.
void turn(std::deque<uint32_t>& queue, std::vector<uint32_t>& waiting, uint32_t count) {
    if (count == 0) return;
    queue.insert(queue.end(), waiting.begin(), waiting.end());
    waiting.clear();
    if (queue.empty()) return;
    size_t steps = count % queue.size();
    if (steps <= queue.size() / 2) {
        for (; steps > 0; steps--) {
            queue.push_back(queue.front());
            queue.pop_front();
        }
    } else {
        for (steps = queue.size() - steps; steps > 0; steps--) {
            queue.push_front(queue.back());
            queue.pop_back();
        }
    }
}

}  // namespace

void orderAsExchangeSort(Entry* entries, uint32_t first, uint32_t last, int column) {
    if (last <= first) return;
    const uint32_t n = last - first + 1;
    Entry* rows = entries + first;

    // The value of each row: its rank among the distinct texts.
    std::vector<uint32_t> byText(n);
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(), [&](uint32_t a, uint32_t b) {
        return compareBytes(rows[a].texts[column], rows[b].texts[column]) < 0;
    });
    std::vector<uint32_t> value(n);
    uint32_t values = 0;
    for (uint32_t k = 0; k < n; k++) {
        if (k > 0 && compareBytes(rows[byText[k - 1]].texts[column],
                                  rows[byText[k]].texts[column]) != 0)
            values++;
        value[byText[k]] = values;
    }
    values++;

    // The rows of each value, in range order.
    std::vector<uint32_t> start(values + 1, 0), rowsOf(n);
    for (uint32_t r = 0; r < n; r++) start[value[r] + 1]++;
    for (uint32_t v = 0; v < values; v++) start[v + 1] += start[v];
    {
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (uint32_t r = 0; r < n; r++) rowsOf[next[value[r]]++] = r;
    }

    std::vector<uint32_t> order;   // rows of the range, in their final order
    order.reserve(n);
    RowCounts smaller(n);
    std::deque<uint32_t> queue;
    std::vector<uint32_t> waiting;
    for (uint32_t v = 0; v < values; v++) {
        if (v > 0)
            for (uint32_t k = start[v - 1]; k < start[v]; k++) smaller.mark(rowsOf[k]);
        queue.clear();
        waiting.clear();
        uint32_t from = 0;   // smaller rows before this row are counted already
        for (uint32_t k = start[v]; k < start[v + 1]; k++) {
            uint32_t row = rowsOf[k];
            turn(queue, waiting, smaller.before(row) - smaller.before(from));
            waiting.push_back(row);
            from = row + 1;
        }
        turn(queue, waiting, smaller.before(n) - smaller.before(from));
        order.insert(order.end(), queue.begin(), queue.end());
        order.insert(order.end(), waiting.begin(), waiting.end());
    }

    std::vector<Entry> placed(n);
    for (uint32_t k = 0; k < n; k++) placed[k] = rows[order[k]];
    std::copy(placed.begin(), placed.end(), rows);
}
