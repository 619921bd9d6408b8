#pragma once

namespace pm {

// The window's pictures (the question area, its background, the copies the
// labels show) are several megabytes each, and the start makes a dozen of
// them. Taken from fresh memory a page of 4 KB at a time, they cost the
// start thousands of page faults. Called first thing in main(): large
// blocks are taken from the heap rather than mapped one by one, and the
// heap's first stretch is reserved at once and asked to be backed by the
// system's large pages (2 MB) where it offers them ("madvise" mode of
// transparent huge pages). Memory is still only taken as it is touched.
// Returns whether the large pages were asked for; without them (no such
// pages, or the heap is not where it is looked for) nothing else changes.
bool UseLargePagesForTheHeap();

}  // namespace pm
