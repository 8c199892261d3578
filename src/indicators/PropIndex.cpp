#include "indicators/PropIndex.h"

namespace corv::QORTEX1 {

int16_t PropIndex(float version, int16_t RndNum, int16_t ub, int16_t index)
{
    if (version < 2.0f)
        return int16_t(index - 1);
    const int n = int(ub) - 4;
    if (n <= 0 || index < 5 || index > ub)
        return index;
    // The shuffle: the fields turn round the elements 5..ub by the key, and run backwards for
    // odd keys. Saved files depend on it: never change it.
    const int key = RndNum < 0 ? 0 : int(RndNum);
    int pos = (int(index) - 5 + key) % n;
    if (key % 2 == 1)
        pos = n - 1 - pos;
    return int16_t(5 + pos);
}

} // namespace corv::QORTEX1
