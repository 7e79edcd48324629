# The constellation quiz from the main menu to its score window, run with
# --seed 7, which asks Del and then Cep.
key Enter
key 1
type xyz
key Enter
snap refused
type del
key Enter
snap right
key Space
key Enter
snap wrong
key Esc
snap score
key Enter
snap menu
key 6
