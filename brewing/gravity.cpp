// Alcohol by volume from two gravities (see gravity.h).
#include "brewing/gravity.h"

#include "storage/text.h"

namespace diduv {

double AlcoholPercent(double starting_gravity, double ending_gravity) {
  return RoundHalfAway((starting_gravity - ending_gravity) * 1290.0, 0) / 10.0;
}

}  // namespace diduv
