// The pages' value fields (a CNumEdit shown and stepped through its CNumSpin): the one way a page
// shows a value the model stores.
#pragma once

class CNumEdit;
class CNumSpin;

namespace zorbel::pages {

// Shows `value` in the field. A value outside the spin's range (the box or a file sent it) shows
// clamped and marked, so the field never keeps an earlier text and a step starts from the value
// shown; a value inside it shows unmarked.
void ShowStoredValue(CNumSpin& spin, CNumEdit& edit, int value);

}  // namespace zorbel::pages
