# The Messier quiz's plotting options edited in the configuration form and
# saved: only the third record of CONFIG.DAT is rewritten.
key Space
# main menu: Configuration, then the Messier quiz's form
key 5
key 3
snap form
type 45
key Tab
# -20 fills South Limit and moves on by itself
type -20
# Coordinate Grid n, Const Bounds 1, Const Lines a, Const Labels n, Star Labels n
type n1ann
# Messier Objects keeps its letter; Messier Labels y, and on to Field
key Tab
type y
snap edited
key Esc
snap back
key 5
key 6
