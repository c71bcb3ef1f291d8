// The number of bottle labels proposed for a batch: one per 12-ounce bottle the batch fills after
// half a gallon is lost to the trub and the yeast.
#pragma once

#include <cstdint>
#include <string_view>

namespace diduv {

// Round((g - 0.5) x 128 / 12) with halves away from zero, where g is the batch in US gallons
// (quantity converted by its unit: "imp gal" x 1.2009, "liters" x 0.2642, anything else as it
// is), 128 the fluid ounces of a US gallon and 12 the ounces of a bottle. 5 gallons give 48,
// 5 imperial gallons 59. A batch under half a gallon gives a negative count and a large one more
// than 99; the label dialog's number field refuses both. The count is held within 32 bits.
int32_t ProposedLabelCount(double quantity, std::string_view unit);

}  // namespace diduv
