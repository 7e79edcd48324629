# A letter the Coordinate Grid field refuses, typed in the constellation
# quiz's form: the error beep sounds unless the quiet switch is given.
key Enter
key 5
key 1
key Tab Tab X
snap refused
key Esc
key 5
key 6
