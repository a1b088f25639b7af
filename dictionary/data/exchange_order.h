// The order in which sortRange's exchange passes leave a range, equal texts included, computed
// without making the passes: for ranges too long for a quadratic sort.
#pragma once

#include <cstdint>

#include "data/entry_table.h"

// Ranges at least this long take the computed route.
constexpr uint32_t exchangeOrderFrom = 32;

// Puts rows first..last of entries in the order that the exchange sort by texts[column] gives.
void orderAsExchangeSort(Entry* entries, uint32_t first, uint32_t last, int column);
