# The Messier quiz on numbers and types from the main menu to its score
# window, run with --seed 7, which draws M40 and then M30. Escape after the
# second number ends the run before its type question.
key Enter
key 3
snap choice
key Enter
type $28
key Enter
snap number
key Space
type dbl
key Enter
snap type
key Space
type 102
key Enter
snap refused
type 31
key Enter
snap wrong
key Esc
snap score
key Enter
key 6
