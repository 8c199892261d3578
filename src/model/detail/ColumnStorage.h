#pragma once
// What the columns of the data cluster share about their row storage.

namespace corv::modeldetail {

// Tells the user that the rows of a column could not be allocated (error 7, out of memory):
// OK button, no icon, the program's message-box title.
void showAllocationFailure();

} // namespace corv::modeldetail
