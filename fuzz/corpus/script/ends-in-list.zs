key Esc
key 1
snap q
key F1
snap list
