# The chart browser from the main menu and back: M31, an entry that names
# nothing (the chart stays), Andromeda, then Escape at the pause.
key Enter
key 4
snap first
type 31
key Enter
snap m31
key Space
type 111
key Enter
snap nothing
key Space
type and
key Enter
snap and
key Esc
snap menu
key 6
