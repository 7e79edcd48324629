key Esc
key 1
key F1
