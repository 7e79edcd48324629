# Run with the quiet switch: a refused letter makes no sound.
key Space
key 5
key 2
key Tab
key Tab
type X
snap grid
key Esc
key 5
key 6
