# The form's refusals: a field of view out of range, a letter that does not
# belong in a Y/N field, and the right mouse button ending the form.
key Space
key 5
key 1
# 181 fills Field and is refused with the range message
type 181
snap refused
key Space
key Backspace
key Backspace
# 180 is accepted and moves on to South Limit
type 80
key Tab
# X in Coordinate Grid: the error beep, and the field keeps its letter
type X
snap grid
mouse rbutton
snap back
key 5
key 6
