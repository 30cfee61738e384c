#pragma once

// The panels the product form lays over itself for a stored product: the timeline and the
// fiscal data (the add-on groups panel belongs to the food library).

#include "products/ufiscalprod.h"
#include "products/ulinhaprod.h"
