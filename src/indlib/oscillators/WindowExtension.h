// Included (without include guard) inside the two code paths of a kernel file, like
// FixedDivisor.h.
//
// extendWindow grows a trailing window downwards until it holds p entries or the input is used
// up. When the window lacks exactly one entry (the usual row) that entry is added to the Double
// sums directly; when it lacks more (the first rows, or after missing rows) the entries are
// summed in extended precision and the sums rounded back to Double once.
//
//   next(entry)   reads the next entry downward: 0 when none is left, 1 for an entry that belongs
//                 to the window, -1 for one to pass over (a missing value)
//   add(sums, e)  adds an entry's terms to sums of either precision (Sums or Wide)
//
// Wide is the extended-precision form of Sums; each converts from the other.

template <class Wide, class Entry, class Sums, class Next, class Add>
[[gnu::always_inline]] inline void extendWindow(Sums& sums, int& count, int p, Next&& next, Add&& add)
{
    Entry e;
    int got;
    if (count == p - 1) {
        while ((got = next(e)) != 0) {
            if (got > 0) {
                add(sums, e);
                ++count;
                return;
            }
        }
        return;
    }
    Wide wide(sums);
    while (count < p && (got = next(e)) != 0) {
        if (got > 0) {
            add(wide, e);
            ++count;
        }
    }
    sums = Sums(wide);
}
