# The star quiz from the main menu to its score window, run with --seed 7:
# with the magnitude limit 2 it asks Alkaid and then Deneb.
key Enter
key 2
snap limit
type 2
key Enter
type Alkai
key Enter
snap refused
type alkaid
key Enter
snap right
key Space
type Vega
key Enter
snap wrong
key Esc
snap score
key Enter
key 6
